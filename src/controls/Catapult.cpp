/*
 * Runs the launcher's shield: activation starts a countdown and sets a flag, and Update steps the
 * bubble's scale up or down by that flag and clears it once the time is up.
 */
#include "controls/Catapult.h"

#include "platform/AudioSource.h"
#include "platform/Object.h"

#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall {

void Catapult::Awake() {
    if (!shield) shield = gameObject().Find("Shield");
}

void Catapult::ActivateShield() {
    // Set, not added: activating again with 4 seconds left gives 10, not 14.
    counter = SHIELD_SECONDS;
    isShieldEnabled = true;
    PlaySound("shield_up");
}

void Catapult::DeactivateShield() {
    isShieldEnabled = false;
    PlaySound("shield_down");
}

void Catapult::PlaySound(const char* clip) {
    if (auto* source = gameObject().GetComponent<platform::AudioSource>()) source->PlayClip(clip);
}

void Catapult::SetShieldScale(float s) {
    if (shield) shield->SetLocalScale({s, s, s});
}

void Catapult::Update() {
    const float s = scaleVal;
    // The bubble grows and shrinks by a tenth per frame, not per second.
    if (isShieldEnabled) {
        if (s < maxScale) {
            SetShieldScale(s);
            scaleVal += SCALE_STEP;
        }
    } else if (s > 0.0f) {
        SetShieldScale(s);
        scaleVal -= SCALE_STEP;
    } else {
        if (!Paused()) counter -= DeltaTime();
        return;
    }
    // Tested before the subtraction below, so a counter that reaches zero in this frame drops the
    // shield in the next Update.
    if (isShieldEnabled && counter <= 0.0f) {
        DeactivateShield();
        return;
    }
    if (!Paused()) counter -= DeltaTime();
}

// With no field set, the clock runs on as if unpaused.
bool Catapult::Paused() const { return field && field->State().isPaused; }

}  // namespace sumfall
