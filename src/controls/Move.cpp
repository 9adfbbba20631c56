#include "controls/Move.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Object.h"

#include "controls/ControlCatapult.h"
#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall {

void Move::Start() {
    if (platform::Camera* cam = engine().MainCamera()) {
        const platform::Vec3 lo = cam->ViewportToWorld({0, 0, 0});
        const platform::Vec3 hi = cam->ViewportToWorld({1, 1, 0});
        min = {lo.x, lo.y};
        max = {hi.x, hi.y};
    }
    if (platform::Object* surface = Find("ControlCatapult")) controlCatapult = surface->GetComponent<ControlCatapult>();
}

float Move::ColumnX(float worldX) {
    const float q = worldX / COLUMN_PITCH;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return std::nearbyint(q) * COLUMN_PITCH;
}

void Move::FixedUpdate() {
    if (field && field->State().isPaused) return;
    if (!controlCatapult) return;
    const platform::Vec3 p = controlCatapult->inputDirection;
    if (p == platform::Vec3{}) return;
    const float x = ColumnX(p.x);
    // A column on or past the screen's edge is never taken; the launcher keeps its column.
    if (!(min.x < x && x < max.x)) return;
    const platform::Vec3 at = gameObject().position();
    gameObject().SetPosition({x, at.y, at.z});
}

}  // namespace sumfall
