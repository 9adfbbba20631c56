#pragma once

#include <string>

#include "platform/Math.h"

namespace sumfall::platform {

// A picture in the world as a sprite renderer draws it, unturned: for looks prepared before anything draws them
// (Engine::PrepareWorld).
struct WorldSprite {
    std::string sprite;
    Vec2 size;      // world units
    Vec3 position;  // its centre
};

}  // namespace sumfall::platform
