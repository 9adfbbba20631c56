#pragma once

#include "platform/Component.h"

namespace sumfall {

// Press feedback: the button's picture swells to 1.2 while held and is back to 1 on release.
class ControlSplashAction : public platform::Component {
public:
    static constexpr float PRESSED_SCALE = 1.2f;

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    // Makes ready, ahead of a press, the swell of what the button shows now (a new digit, once it has popped in):
    // the first press of a stage is answered as quickly as the others.
    void PrepareSwell();

private:
    void SetScale(float s);
};

}  // namespace sumfall
