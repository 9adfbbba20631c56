#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace sumfall {

class PlayField;

// Moves its object straight up or down by a fixed distance every physics step; stops while the game is
// paused and removes the object once it is far outside the screen.
class MoveVertical : public platform::Component {
public:
    // World units per physics step.
    float speed = 0.2f;
    // 1 moves up, -1 moves down.
    int direction = -1;
    // The stage whose pause stops it, handed in by the screen's builder; without one it never stops.
    PlayField* field = nullptr;

    void Start() override;
    void FixedUpdate() override;

private:
    platform::Vec2 min;
    platform::Vec2 max;
};

}  // namespace sumfall
