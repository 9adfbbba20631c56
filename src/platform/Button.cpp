#include "platform/Button.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TriggerBody.h"

namespace sumfall::platform {

void Button::Click() {
    if (!interactable) return;
    // Each bound operation runs on its own, so one that throws does not stop the rest.
    auto listeners = onClick;
    for (auto& fn : listeners) engine().Guard(this, "onClick", fn);
}

void Button::OnPointerDown(const PointerEvent&) {
    if (interactable) ++pressed_;
}

void Button::OnPointerUp(const PointerEvent& e) {
    if (pressed_ == 0) return;
    --pressed_;
    bool over = true;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) over = rt->ScreenRect().Contains(e.position);
    // A button hidden or disabled under the finger, or a press cancelled by the window losing the focus,
    // lets go without a click.
    if (over && !e.cancelled && IsActiveAndEnabled()) Click();
}

}  // namespace sumfall::platform
