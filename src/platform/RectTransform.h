#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace sumfall::platform {

// Layout of a user-interface object in canvas units, relative to its parent's rect: anchors (fractions of
// the parent), pivot (fraction of its own size), the pivot's offset from the anchors, and the size beyond
// the anchors' span. The object's local scale scales it about its pivot, children included.
class RectTransform : public Component {
public:
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    // Pins the rect to one edge of its parent at a distance from it, with the given size across that edge.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors stretched over the whole parent, with insets from each edge.
    void Stretch(float left = 0, float right = 0, float top = 0, float bottom = 0);
    // Anchored at one point of the parent, with a size and an offset.
    void Place(Vec2 anchor, Vec2 size, Vec2 offset = {}, Vec2 pivotAt = {0.5f, 0.5f});

    // Own rect in the parent's local canvas units (lower-left corner and size, before this object's scale).
    [[nodiscard]] Rect RectInParent() const;
    // On-screen rect in pixels (origin bottom-left of the viewport), after every scale above it.
    [[nodiscard]] Rect ScreenRect() const;
    // The pivot's position in screen pixels; setting it moves the anchored position to match.
    [[nodiscard]] Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 pixels);
    // Pixels per canvas unit at this object, after every scale above it.
    [[nodiscard]] Vec2 PixelScale() const;
};

}  // namespace sumfall::platform
