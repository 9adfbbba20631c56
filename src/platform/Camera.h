#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace sumfall::platform {

// Orthographic camera centred on its object's position (the game keeps it at the world origin).
// Its visible width in world units is fixed; the height follows the aspect of the game's viewport.
class Camera : public Component {
public:
    // Fits the 15 target columns (x from -4.9 to 4.9, cells 0.7 wide) with a margin of half a cell.
    static constexpr float VISIBLE_WIDTH = 11.2f;

    // The game's night blue, behind everything drawn and wherever the background picture does not reach.
    static constexpr unsigned BACKGROUND_RGB = 0x0B1330;

    Color backgroundColor = Color::Hex(BACKGROUND_RGB);

    [[nodiscard]] float VisibleHeight() const;
    // Viewport: (0, 0) bottom-left, (1, 1) top-right. Screen: pixels, origin bottom-left of the viewport.
    [[nodiscard]] Vec3 ViewportToWorld(Vec3 v) const;
    [[nodiscard]] Vec3 WorldToViewport(Vec3 w) const;
    [[nodiscard]] Vec3 WorldToScreen(Vec3 w) const;
    [[nodiscard]] Vec3 ScreenToWorld(Vec3 s) const;
    // WorldToScreen with the camera's part worked out once, for a frame's hundreds of points.
    struct Projection {
        Vec3 eye;
        float ppu, halfW, halfH;
        [[nodiscard]] Vec3 operator()(Vec3 w) const {
            return {(w.x - eye.x) * ppu + halfW, (w.y - eye.y) * ppu + halfH, w.z};
        }
    };
    [[nodiscard]] Projection ToScreen() const;
    // Pixels per world unit.
    [[nodiscard]] float PixelsPerUnit() const;
};

}  // namespace sumfall::platform
