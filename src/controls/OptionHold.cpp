#include "controls/OptionHold.h"

#include "field/PlayField.h"

namespace sumfall {

void OptionHold::OnPointerDown(const platform::PointerEvent&) {
    if (!field) return;
    ++held;
    field->HoldOptions(true);
}

void OptionHold::OnPointerUp(const platform::PointerEvent&) {
    // Only a press this control counted is let go, so the field's count never goes wrong.
    if (!field || held == 0) return;
    --held;
    field->HoldOptions(false);
}

}  // namespace sumfall
