#include "controls/ControlSplashAction.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"

namespace sumfall {

void ControlSplashAction::OnPointerDown(const platform::PointerEvent&) { SetScale(PRESSED_SCALE); }

void ControlSplashAction::OnPointerUp(const platform::PointerEvent&) { SetScale(1.0f); }

void ControlSplashAction::SetScale(float s) {
    if (auto* image = gameObject().GetComponentInParent<platform::Image>())
        image->gameObject().SetLocalScale({s, s, s});
}

void ControlSplashAction::PrepareSwell() {
    // Swelled while held, and back at its size (still drawn as resized) after the release.
    if (auto* image = gameObject().GetComponentInParent<platform::Image>())
        engine().PrepareResized(image->gameObject(), {PRESSED_SCALE, 1.0f});
}

}  // namespace sumfall
