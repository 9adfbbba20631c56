/*
 * The first finger down owns the button: while it holds, presses and releases of other fingers are
 * ignored, so the sink is not applied twice.
 */
#include "controls/FireButton.h"

#include "controls/LegacyButtonSink.h"

namespace sumfall {

void FireButton::OnPointerDown(const platform::PointerEvent& e) {
    if (touched) return;
    touched = true;
    canFire = true;
    pointerID = e.pointerId;
    SinkLegacyButton(gameObject(), -SINK);
}

void FireButton::OnPointerUp(const platform::PointerEvent& e) {
    if (e.pointerId != pointerID) return;
    touched = false;
    canFire = false;
    SinkLegacyButton(gameObject(), SINK);
}

}  // namespace sumfall
