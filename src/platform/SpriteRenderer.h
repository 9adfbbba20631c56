#pragma once

#include <string>

#include "platform/Renderer.h"

namespace sumfall::platform {

// A named sprite from assets/, centred on the object, size in world units times the object's world scale.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color;
    Vec2 size{1.0f, 1.0f};
};

}  // namespace sumfall::platform
