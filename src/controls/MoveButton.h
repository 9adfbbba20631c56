#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace sumfall::platform {
class Image;
}

namespace sumfall {

// Legacy on-screen slider: its knob follows the finger within half its width of the rest point and reports a
// direction from -1 to 1 (0 within a fifth of that half). Positions are the game's screen pixels. Nothing in
// the game reads it; the launcher follows the drag surface.
class MoveButton : public platform::Component {
public:
    // x from -1 to 1, y always 0; (0, 0) at rest.
    platform::Vec2 inputDirection;

    void Start() override;
    void OnPointerDown(const platform::PointerEvent& e) override { OnDrag(e); }
    void OnDrag(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }

private:
    [[nodiscard]] float KnobX() const;
    void SetKnobX(float x);

    platform::ComponentRef<platform::Image> inputControllerImg;
    float startPoint = 0.0f;
};

}  // namespace sumfall
