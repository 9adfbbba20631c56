#include "platform/TriggerBody.h"

#include <cmath>

#include "platform/Object.h"

namespace sumfall::platform {

Rect TriggerBody::WorldBox() const {
    // One look at the pose for both scale and centre (what lossyScale and TransformPoint would each give).
    const Object::WorldPose pose = gameObject().World();
    const Vec3 s = pose.scale;
    const Vec3 c = Object::TransformPoint(pose, {offset.x, offset.y, 0});
    const float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
    return {c.x - w / 2.0f, c.y - h / 2.0f, w, h};
}

}  // namespace sumfall::platform
