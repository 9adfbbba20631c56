#include "platform/TriggerBody.h"

#include <cmath>

#include "platform/Object.h"

namespace sumfall::platform {

Rect TriggerBody::WorldBox() const {
    const Object& o = gameObject();
    const Vec3 s = o.lossyScale();
    const Vec3 c = o.TransformPoint({offset.x, offset.y, 0});
    const float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
    return {c.x - w / 2.0f, c.y - h / 2.0f, w, h};
}

}  // namespace sumfall::platform
