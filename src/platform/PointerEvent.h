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
};

}  // namespace sumfall::platform
