#pragma once

#include "platform/Object.h"
#include "platform/RectTransform.h"

namespace sumfall {

// Moves a legacy button down (negative) or up by canvas units; a world object moves in world units.
inline void SinkLegacyButton(platform::Object& o, float dy) {
    if (auto* rt = o.GetComponent<platform::RectTransform>()) {
        rt->anchoredPosition.y += dy;
        return;
    }
    const platform::Vec3 p = o.position();
    o.SetPosition({p.x, p.y + dy, 0.0f});
}

}  // namespace sumfall
