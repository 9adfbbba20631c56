#include "platform/Button.h"

#include <algorithm>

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

bool Button::LooksPressed() const {
    return interactable && std::any_of(holds_.begin(), holds_.end(), [](const Hold& h) { return h.over; });
}

bool Button::IsOver(const PointerEvent& e) const {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    return !rt || rt->ScreenRect().Contains(e.position);
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (interactable) holds_.push_back({e.pointerId, true});
}

void Button::OnDrag(const PointerEvent& e) {
    for (Hold& h : holds_)
        if (h.pointerId == e.pointerId) h.over = IsOver(e);
}

void Button::OnPointerUp(const PointerEvent& e) {
    const auto held =
        std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.pointerId == e.pointerId; });
    if (held == holds_.end()) return;
    holds_.erase(held);
    // A button hidden or disabled under the finger, or a press cancelled by the window losing the focus,
    // lets go without a click.
    if (IsOver(e) && !e.cancelled && IsActiveAndEnabled()) Click();
}

}  // namespace sumfall::platform
