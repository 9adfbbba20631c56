#pragma once

#include <cstdint>
#include <vector>

#include "equations/RowCell.h"

namespace sumfall {

namespace platform {
class Object;
}
class Game;

// What the wall, its cells and skulls, and the controls may ask of the stage in play. The game screen's builder
// hands it to them when it builds them (Scene is the one implementation), so they never look the stage's
// controller up by name, and the controller may include them without a cycle.
class PlayField {
public:
    virtual ~PlayField() = default;

    // The game's state: stage, score, lives, abilities, pause.
    [[nodiscard]] virtual Game& State() const = 0;
    // The launcher; null before the stage starts.
    [[nodiscard]] virtual platform::Object* Launcher() const = 0;
    [[nodiscard]] virtual bool IsShieldUp() const = 0;
    // The invader's life left: the wall adds rows while there is some.
    [[nodiscard]] virtual std::int32_t InvaderLifeLeft() const = 0;
    // The hidden symbols of the wall's lowest row; empty without a wall.
    [[nodiscard]] virtual std::vector<char16_t> HiddenSymbolsOfLowestRow() const = 0;
    // World height of the option buttons' top edge: the canvas draws them over the world, so anything lower is
    // hidden behind them.
    [[nodiscard]] virtual float OptionsTopY() const = 0;
    // Won or lost: the stage ends by itself.
    [[nodiscard]] virtual bool IsOver() const = 0;

    // Seconds of the time freeze left, 0 in its last step; negative while the wall falls at its usual speed.
    [[nodiscard]] virtual float FreezeSecondsLeft() const = 0;

    // Deals the five options again for these hidden symbols (blanks when the wall has no rows).
    virtual void GenerateRandomSymbols(const std::vector<char16_t>& hiddenSymbols) = 0;
    // An option button taken (true) or let go (false): while any is held the options are not dealt again, and
    // the last deal asked for meanwhile comes as soon as the last one is let go.
    virtual void HoldOptions(bool held) = 0;
    // Pays for a solved cell: score, a reward at each band, the invader's life, the floating "+N".
    virtual void AddPoints(std::int32_t points) = 0;
    virtual void minusPlayerLife() = 0;
    // A bullet was stopped by a cell of the lowest row without a "?" (no life is lost): tells the player why.
    virtual void ShotBlocked() = 0;
    virtual void SlowWallFall() = 0;
    virtual void GameOver() = 0;
    virtual void Pause() = 0;
    virtual void Continue() = 0;

    // A shot reached a hidden cell: right (now revealed) or wrong. The shot is the bullet, with the digit it
    // carried, or the universal bullet (which answers nothing; no digit, 0). The learning record listens here.
    virtual void CellAnswered(platform::Object& /*cell*/, platform::Object& /*shot*/, char16_t /*fired*/,
                              bool /*right*/) {}
    // Practice deals its own rows: true with the next row's cells in practice, false in a stage.
    virtual bool NextPracticeRow(std::vector<RowCell>& /*cells*/) { return false; }
};

}  // namespace sumfall
