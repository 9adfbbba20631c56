#pragma once

#include "platform/Key.h"

namespace sumfall::platform {

// What a backend hands the engine each frame. Positions are window pixels with the origin top-left.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost, FocusGained, Resized, Quit };
    Type type = Type::Quit;
    int pointerId = 0;
    float x = 0.0f;
    float y = 0.0f;
    Key key = Key::Other;
    int width = 0;
    int height = 0;
};

}  // namespace sumfall::platform
