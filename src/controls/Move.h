#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace sumfall {

class ControlCatapult;
class PlayField;

// On the launcher: stands it on the target column nearest to the drag point, every physics step.
class Move : public platform::Component {
public:
    static constexpr float COLUMN_PITCH = 0.7f;

    // The stage whose pause holds the launcher, handed in by the screen's builder; without one it never holds.
    PlayField* field = nullptr;

    void Start() override;
    void FixedUpdate() override;

    // The column x nearest to a world x: a multiple of the pitch, a tie going to the even multiple.
    [[nodiscard]] static float ColumnX(float worldX);

private:
    platform::Vec2 min;
    platform::Vec2 max;
    platform::ComponentRef<ControlCatapult> controlCatapult;
};

}  // namespace sumfall
