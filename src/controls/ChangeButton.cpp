/*
 * Follows one finger at a time: while it holds the button, further presses are ignored, and only
 * its own release lifts the button and allows the next press.
 */
#include "controls/ChangeButton.h"

#include "platform/AudioSource.h"

#include "controls/LegacyButtonSink.h"

namespace sumfall {

void ChangeButton::OnPointerDown(const platform::PointerEvent& e) {
    if (touched) return;
    if (auto* sound = gameObject().GetComponent<platform::AudioSource>()) sound->Play();
    touched = true;
    canChange = true;
    pointerID = e.pointerId;
    SinkLegacyButton(gameObject(), -SINK);
}

void ChangeButton::OnPointerUp(const platform::PointerEvent& e) {
    // The request stays raised until Changed() takes it.
    if (e.pointerId != pointerID) return;
    touched = false;
    SinkLegacyButton(gameObject(), SINK);
}

}  // namespace sumfall
