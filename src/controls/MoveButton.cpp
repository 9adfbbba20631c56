/*
 * Start records the knob's rest position, each drag measures the finger against it to set the
 * direction and move the knob, and release puts both back. KnobX and SetKnobX hide whether the
 * knob is placed by a RectTransform or by its world position.
 */
#include "controls/MoveButton.h"

#include <cstdio>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"

namespace sumfall {

void MoveButton::Start() {
    inputControllerImg = gameObject().GetComponentInChildren<platform::Image>();
    inputDirection = {0, 0};
    startPoint = KnobX();
}

float MoveButton::KnobX() const {
    if (!inputControllerImg) return 0.0f;
    platform::Object& knob = inputControllerImg->gameObject();
    if (auto* rt = knob.GetComponent<platform::RectTransform>()) return rt->ScreenPosition().x;
    return knob.position().x;
}

// Callers check inputControllerImg first, as it is used here unchecked. Only x changes; the knob
// keeps its height.
void MoveButton::SetKnobX(float x) {
    platform::Object& knob = inputControllerImg->gameObject();
    if (auto* rt = knob.GetComponent<platform::RectTransform>()) {
        rt->SetScreenPosition({x, rt->ScreenPosition().y});
        return;
    }
    const platform::Vec3 p = knob.position();
    knob.SetPosition({x, p.y, 0.0f});
}

void MoveButton::OnDrag(const platform::PointerEvent& e) {
    if (!inputControllerImg) return;
    auto* rt = inputControllerImg->gameObject().GetComponent<platform::RectTransform>();
    const float h = rt ? rt->ScreenRect().w / 2.0f : 0.0f;
    const float p = e.position.x;
    // As a stream prints floats (six significant digits); no stream, so the browser build carries no locale code.
    char line[96];
    std::snprintf(line, sizeof line, "%g | %g | %g", static_cast<double>(startPoint + h),
                  static_cast<double>(startPoint + 100.0f), static_cast<double>(p));
    platform::Services::Get().log().Info(line);

    // The knob goes back to rest unless the finger is within h of the rest point.
    float knobX = startPoint;
    if (startPoint - h <= p && p <= startPoint + h) {
        // With startPoint 200 and h 50, the centred band is 190 to 210: p at 205 moves the knob
        // but reports 0, p at 225 reports 0.5 and p at 250 reports 1.
        inputDirection = {0, 0};
        knobX = p;
        // Within a fifth of the half width of the rest point the slider reads as centred.
        if (p >= startPoint + h / 5.0f || p <= startPoint - h / 5.0f)
            inputDirection = {(p - startPoint) * (1.0f / h), 0};
    }
    SetKnobX(knobX);
}

void MoveButton::OnPointerUp(const platform::PointerEvent&) {
    inputDirection = {0, 0};
    if (inputControllerImg) SetKnobX(startPoint);
}

}  // namespace sumfall
