#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/Template.h"

#include "wall/RowGenerator.h"

namespace sumfall {

namespace platform {
class Camera;
class SpriteRenderer;
}  // namespace platform
class Face;
class PlayField;
class TargetsRow;
class MoveVertical;

// The stack of target rows falling toward the launcher: adds rows as they leave its trigger zone while the
// invader has life, removes the solved lowest row, pays for reveals, ends the stage at the loss line (in
// practice it stops there instead, until the lowest row is solved), slows the fall on request and drops skulls.
class Wall : public platform::Component {
public:
    static constexpr float fallSpeed = 0.0035f;
    static constexpr float QUICK_ENTRY_SPEED = 0.1f;
    static constexpr float SLOWDOWN_FACTOR = 5.0f;
    static constexpr float QUICK_ENTRY_HEIGHT = 0.7f;
    static constexpr float LOSS_HEIGHT = 0.33f;
    // A reveal pays points on a straight line through its row's height: these at QUICK_ENTRY_HEIGHT, none at
    // LOSS_HEIGHT, rounded to a whole point. The earlier the answer, the more it is worth.
    static constexpr float REVEAL_POINTS_AT_ENTRY = 100.0f;
    static constexpr float ROW_PITCH = 0.7f;
    static constexpr float SLOWDOWN_SECONDS = 10.0f;
    // A row's cells fill its pitch: half of it above and below the row's centre is the row's extent.
    static constexpr float ROW_HALF_HEIGHT = ROW_PITCH * 0.5f;

    platform::Template target;
    platform::ObjectRef catapult;
    platform::Template targetsRow;
    platform::Template skull;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;
    bool isSlowdown = false;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerExit(platform::Object& other) override;

    void Add(const std::vector<platform::Object*>& argTargetsRow);
    void RemoveRow();
    void SlowdownFall();
    void ContinueFall();
    // Seconds of the slow fall left, 0 in its last step; -1 while the wall falls at its usual speed.
    [[nodiscard]] float SlowdownSecondsLeft() const { return isSlowdown ? std::max(counter, 0.0f) : -1.0f; }
    // False once the last row is gone (the stage is won); a wall that has not started yet counts as having rows.
    [[nodiscard]] bool HasRows() const;
    [[nodiscard]] std::vector<char16_t> GetRowUndisplayedSymbols() const;
    // The rows, lowest first; empty before the wall starts.
    [[nodiscard]] std::vector<platform::Object*> Rows() const;
    // The lowest row still there; null without one. Asked every step, so it builds no list.
    [[nodiscard]] platform::Object* LowestRow() const;

private:
    void GenerateSkullBirthInterval();
    // Only the lowest row takes shots: it alone is flagged and shows its mark.
    void MarkLowestRow();
    // The loss line's height in the world.
    [[nodiscard]] float LossLineY() const;

    // A row and the components the wall drives on it every step, found once (they live as long as the row).
    struct Row {
        platform::ObjectRef object;
        TargetsRow* targets = nullptr;  // only when on the row itself; null: looked up each time
        MoveVertical* mover = nullptr;
        platform::ComponentRef<platform::SpriteRenderer> mark;  // the child "Mark"'s band, when the row has one
    };
    // Absent until the wall starts.
    std::unique_ptr<std::vector<Row>> rows;
    std::unique_ptr<RowGenerator> generator;
    platform::Camera* camera = nullptr;
    Face* face = nullptr;
    float counter = 0.0f;
    float skullBirthInterval = 0.0f;
};

}  // namespace sumfall
