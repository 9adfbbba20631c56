#pragma once

#include <string>

#include "platform/Component.h"

namespace sumfall::platform {

// A user-interface picture filling its object's rect: a sprite, or a flat colour when no sprite is set.
class Image : public Component {
public:
    std::string sprite;
    Color color;
    // Takes pointer presses (so nothing beneath it gets them).
    bool raycastTarget = true;
    // Keeps the sprite's aspect inside the rect (square sprites stay square).
    bool preserveAspect = false;
};

}  // namespace sumfall::platform
