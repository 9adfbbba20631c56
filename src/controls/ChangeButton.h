#pragma once

#include "platform/Component.h"

namespace sumfall {

// Legacy on-screen change button: a press raises a change request that stays until Changed() acknowledges
// it; the button sinks 10 units while held and plays its own sound on each accepted press.
class ChangeButton : public platform::Component {
public:
    static constexpr float SINK = 10.0f;

    void Awake() override { touched = false; }
    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    [[nodiscard]] bool CanChange() const { return canChange; }
    void Changed() { canChange = false; }

private:
    int pointerID = 0;
    bool touched = false;
    bool canChange = false;
};

}  // namespace sumfall
