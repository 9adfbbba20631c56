/*
 * Converts pointer positions to world points through a camera looked up once in Start; without
 * that camera, a press or drag throws.
 */
#include "controls/ControlCatapult.h"

#include <stdexcept>

#include "platform/Camera.h"
#include "platform/Object.h"

namespace sumfall {

void ControlCatapult::Start() {
    platform::Object* cam = Find("MainCamera");
    camera = cam ? cam->GetComponent<platform::Camera>() : nullptr;
}

void ControlCatapult::Follow(const platform::PointerEvent& e) {
    if (!camera) throw std::runtime_error("ControlCatapult: no camera on an object named \"MainCamera\"");
    inputDirection = camera->ScreenToWorld({e.position.x, e.position.y, 0.0f});
}

}  // namespace sumfall
