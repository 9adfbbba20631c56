#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall::testing {

// A play field for a component tested without the game screen: the game state is the real one, the launcher is
// whatever the test sets, a lost life and a blocked shot are counted, and pause and continue set the game's pause; the
// rest does nothing.
class FakePlayField : public PlayField {
public:
    platform::Object* launcher = nullptr;
    int livesLost = 0;
    int shotsBlocked = 0;
    float optionsTopY = std::numeric_limits<float>::lowest();  // no options: nothing ends early

    [[nodiscard]] Game& State() const override { return Game::GetInstance(); }
    [[nodiscard]] platform::Object* Launcher() const override { return launcher; }
    [[nodiscard]] bool IsShieldUp() const override { return false; }
    [[nodiscard]] std::int32_t InvaderLifeLeft() const override { return 1; }
    [[nodiscard]] std::vector<char16_t> HiddenSymbolsOfLowestRow() const override { return {}; }
    [[nodiscard]] float OptionsTopY() const override { return optionsTopY; }
    [[nodiscard]] bool IsOver() const override { return false; }
    [[nodiscard]] float FreezeSecondsLeft() const override { return -1.0f; }
    void GenerateRandomSymbols(const std::vector<char16_t>&) override {}
    void HoldOptions(bool) override {}
    void AddPoints(std::int32_t) override {}
    void minusPlayerLife() override { ++livesLost; }
    void ShotBlocked() override { ++shotsBlocked; }
    void SlowWallFall() override {}
    void GameOver() override {}
    void Pause() override { State().isPaused = true; }
    void Continue() override { State().isPaused = false; }
};

}  // namespace sumfall::testing
