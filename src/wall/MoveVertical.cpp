/*
 * Start turns the corners of the camera's view into world bounds once, and every physics step then
 * tests the object against them before moving it. A view that changes after Start leaves the
 * bounds as they were.
 */
#include "wall/MoveVertical.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Object.h"

#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall {

void MoveVertical::Start() {
    const platform::Camera* camera = engine().MainCamera();
    if (!camera) throw std::runtime_error("MoveVertical needs the main camera");
    const platform::Vec3 bottomLeft = camera->ViewportToWorld({0.0f, 0.0f, 0.0f});
    const platform::Vec3 topRight = camera->ViewportToWorld({1.0f, 1.0f, 0.0f});
    min = {bottomLeft.x, bottomLeft.y};
    max = {topRight.x, topRight.y};
}

void MoveVertical::FixedUpdate() {
    if (field && field->State().isPaused) return;
    platform::Object& self = gameObject();
    platform::Vec3 p = self.position();
    // Doubling the bounds gives a margin only while the world origin lies inside the view: with
    // edges at -5 and 5, the object goes beyond -10 or 10.
    if (p.x > 2.0f * max.x || p.x < 2.0f * min.x) Destroy(&self);
    if (p.y > 2.0f * max.y || p.y < 2.0f * min.y) Destroy(&self);
    p.y += speed * static_cast<float>(direction);
    self.SetPosition(p);
}

}  // namespace sumfall
