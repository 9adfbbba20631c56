/*
 * Times a note's hold and fade with shownFor. Show resets it to 0, Update moves it on and hides
 * the object at the end, and Apply turns Strength into the alpha of both parts.
 */
#include "menus/Toast.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/TextLabel.h"

namespace sumfall {

void Toast::Awake() { shownFor = holdSeconds + FADE_SECONDS; }

void Toast::Show(const std::string& text) {
    // The colours set in the screen data are the full strength the fade starts from.
    if (!captured) {
        // Read once only: a second Show during a fade would otherwise take the faded alpha as full
        // strength.
        if (back) backAlpha = back->color.a;
        if (label) labelAlpha = label->color.a;
        captured = true;
    }
    if (label) label->text = text;
    shownFor = 0.0f;
    Apply();
    gameObject().SetActive(true);
}

void Toast::Update() {
    shownFor += DeltaTime();
    Apply();
    if (shownFor >= holdSeconds + FADE_SECONDS) gameObject().SetActive(false);
}

float Toast::Strength() const {
    if (shownFor <= holdSeconds) return 1.0f;
    // With the default times, 1.5 seconds gives 1 - 0.3 / 0.6 = 0.5.
    return std::clamp(1.0f - (shownFor - holdSeconds) / FADE_SECONDS, 0.0f, 1.0f);
}

void Toast::Apply() {
    const float k = Strength();
    if (back) back->color.a = backAlpha * k;
    if (label) label->color.a = labelAlpha * k;
}

}  // namespace sumfall
