#pragma once

#include "platform/Math.h"

namespace sumfall::platform {

// A pointer (finger or mouse) as the game sees it: screen pixels with the origin at the bottom-left of the
// game's viewport.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    // A release that ends a press without the finger being lifted there (the window lost the focus): what
    // a press holds is let go, but nothing is clicked.
    bool cancelled = false;
};

}  // namespace sumfall::platform
