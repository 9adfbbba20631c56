#include "controls/FreezeFrost.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Object.h"

#include "field/PlayField.h"

namespace sumfall {

void FreezeFrost::Start() {
    if (tint) tintAlpha = tint->color.a;
    Update();
}

void FreezeFrost::Show(bool on) {
    if (on == shown) return;
    shown = on;
    if (tint) tint->gameObject().SetActive(on);
    for (platform::Object* strip : strips) strip->SetActive(on);
}

void FreezeFrost::Update() {
    const float left = field ? field->FreezeSecondsLeft() : -1.0f;
    strength = left >= 0.0f ? std::max(THAWED_STRENGTH, std::min(left / THAW_SECONDS, 1.0f)) : 0.0f;
    Show(strength > 0.0f);
    // Only the flat tint fades: a fading picture would be a new picture at every step.
    if (tint) tint->color.a = tintAlpha * strength;
}

}  // namespace sumfall
