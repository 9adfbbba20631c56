#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace sumfall::platform {

// The overlay on which user-interface objects are laid out: 1080 canvas units wide, as tall as the
// viewport's aspect makes it (1920 at 9:16), scaled to the window.
class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    [[nodiscard]] Vec2 Size() const;
    [[nodiscard]] float ScaleFactor() const;  // pixels per canvas unit
};

}  // namespace sumfall::platform
