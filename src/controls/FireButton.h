#pragma once

#include "platform/Component.h"

namespace sumfall {

// Legacy on-screen fire button: reports whether a finger holds it, and sinks 10 units while held. Nothing
// in the game reads it; the option buttons fire.
class FireButton : public platform::Component {
public:
    static constexpr float SINK = 10.0f;

    void Awake() override { touched = false; }
    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    [[nodiscard]] bool CanFire() const { return canFire; }

private:
    int pointerID = 0;
    bool touched = false;
    bool canFire = false;
};

}  // namespace sumfall
