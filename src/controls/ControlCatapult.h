#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace sumfall::platform {
class Camera;
}

namespace sumfall {

// The drag surface over the play area: turns presses and drags into a world point that the launcher follows.
class ControlCatapult : public platform::Component {
public:
    // The last pointer position in world units; (0, 0, 0) until the first press. The keyboard writes it too.
    platform::Vec3 inputDirection;

    void Start() override;
    void OnPointerDown(const platform::PointerEvent& e) override { Follow(e); }
    void OnDrag(const platform::PointerEvent& e) override { Follow(e); }
    [[nodiscard]] bool HandlesPointer() const override { return true; }

private:
    void Follow(const platform::PointerEvent& e);
    platform::Camera* camera = nullptr;
};

}  // namespace sumfall
