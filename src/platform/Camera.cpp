/*
 * Converts points between world units, pixels and viewport fractions, reading the engine's screen
 * size and the object's position on each call, so a resize or move needs no update here.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace sumfall::platform {

float Camera::PixelsPerUnit() const {
    // The fallback of 1 for a zero width keeps the divisions by this scale finite.
    const float w = engine().ScreenWidth();
    return w > 0 ? w / VISIBLE_WIDTH : 1.0f;
}

float Camera::VisibleHeight() const { return engine().ScreenHeight() / PixelsPerUnit(); }

Camera::Projection Camera::ToScreen() const {
    return {gameObject().position(), PixelsPerUnit(), engine().ScreenWidth() / 2.0f, engine().ScreenHeight() / 2.0f};
}

Vec3 Camera::WorldToScreen(Vec3 w) const { return ToScreen()(w); }

Vec3 Camera::ScreenToWorld(Vec3 s) const {
    const Vec3 c = gameObject().position();
    const float ppu = PixelsPerUnit();
    // Inverse of Projection: on a screen 1120 pixels wide the scale is 100, so x = 660 lies one
    // unit right of the eye.
    return {(s.x - engine().ScreenWidth() / 2.0f) / ppu + c.x, (s.y - engine().ScreenHeight() / 2.0f) / ppu + c.y, s.z};
}

Vec3 Camera::WorldToViewport(Vec3 w) const {
    const Vec3 s = WorldToScreen(w);
    return {s.x / engine().ScreenWidth(), s.y / engine().ScreenHeight(), w.z};
}

Vec3 Camera::ViewportToWorld(Vec3 v) const {
    return ScreenToWorld({v.x * engine().ScreenWidth(), v.y * engine().ScreenHeight(), v.z});
}

}  // namespace sumfall::platform
