#pragma once

#include "platform/Math.h"

namespace sumfall::platform {

class Object;

// Where a user-interface object lands on screen: pixel = origin + scale * p, for p in canvas units measured
// from the object's own lower-left corner; size in canvas units.
struct UIMap {
    Vec2 origin;
    Vec2 scale;
    Vec2 size;
};

// The canvas's own map.
[[nodiscard]] UIMap CanvasMap(const Object& canvas);
// A child's map from its parent's; objects without a RectTransform fill their parent.
[[nodiscard]] UIMap ChildMap(const UIMap& parent, const Object& child);
// Walks up to the canvas; false when the object is not under one.
[[nodiscard]] bool ComputeUIMap(const Object& o, UIMap& out);

}  // namespace sumfall::platform
