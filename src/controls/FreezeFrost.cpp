#include "controls/FreezeFrost.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

#include "field/PlayField.h"
#include "wall/Wall.h"

namespace sumfall {

void FreezeFrost::Cover() {
    const platform::Camera* camera = engine().MainCamera();
    auto* look = gameObject().GetComponent<platform::SpriteRenderer>();
    if (!camera || !look) return;
    // Read every frame: the window may change its shape.
    const platform::Vec3 lo = camera->ViewportToWorld({0.0f, Wall::LOSS_HEIGHT, 0.0f});
    const platform::Vec3 hi = camera->ViewportToWorld({1.0f, 1.0f, 0.0f});
    gameObject().SetPosition({(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, 0.0f});
    look->size = {hi.x - lo.x, hi.y - lo.y};
    look->color.a = strength;
}

void FreezeFrost::Update() {
    const float left = field ? field->FreezeSecondsLeft() : -1.0f;
    strength = left >= 0.0f ? std::max(THAWED_STRENGTH, std::min(left / THAW_SECONDS, 1.0f)) : 0.0f;
    Cover();
}

}  // namespace sumfall
