/*
 * Start reads the top of the camera's view once, and each physics step compares the bullet's
 * height with it.
 */
#include "controls/Undershoot.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Object.h"

namespace sumfall {

void Undershoot::Start() {
    if (platform::Camera* cam = engine().MainCamera()) {
        const platform::Vec3 hi = cam->ViewportToWorld({1, 1, 0});
        max = {hi.x, hi.y};
    }
}

void Undershoot::FixedUpdate() {
    const platform::Vec3 p = gameObject().position();
    if (p.y > max.y - 1.0f && !isOversteped) {
        if (explosion) Instantiate(explosion, {p.x, p.y, -0.5f});
        // Keeps another step from spawning a second explosion before the object is gone.
        isOversteped = true;
        Destroy(&gameObject());
    }
}

}  // namespace sumfall
