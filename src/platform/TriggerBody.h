#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace sumfall::platform {

// Box-shaped trigger: size and offset in the object's local units, scaled by its world scale. A zero-size box
// touches nothing. Overlaps with other trigger bodies are reported as enter and exit contacts.
class TriggerBody : public Component {
public:
    Vec2 size{1.0f, 1.0f};
    Vec2 offset;

    // World-space box (lower-left corner and size).
    [[nodiscard]] Rect WorldBox() const;
};

}  // namespace sumfall::platform
