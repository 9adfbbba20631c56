/*
 * Turns anchors, pivot, offset and size delta into rects and screen pixels. A map (origin, scale,
 * size) starts at the nearest canvas and is refined by one object per level down to the one asked
 * about; the screen queries read their answer from it. Nothing is cached, so each query walks the
 * ancestors again and sees field changes at once.
 */
#include "platform/RectTransform.h"

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/UILayout.h"

namespace sumfall::platform {

namespace {
// With a parent 200 wide, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset, the width is
// 180, the pivot lands at 100 and the left edge at 10.
Rect RectWithin(const RectTransform& rt, Vec2 parentSize) {
    const Vec2 size{(rt.anchorMax.x - rt.anchorMin.x) * parentSize.x + rt.sizeDelta.x,
                    (rt.anchorMax.y - rt.anchorMin.y) * parentSize.y + rt.sizeDelta.y};
    const Vec2 aMin{rt.anchorMin.x * parentSize.x, rt.anchorMin.y * parentSize.y};
    const Vec2 aMax{rt.anchorMax.x * parentSize.x, rt.anchorMax.y * parentSize.y};
    const Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * rt.pivot.x + rt.anchoredPosition.x,
                       aMin.y + (aMax.y - aMin.y) * rt.pivot.y + rt.anchoredPosition.y};
    return {pivotAt.x - rt.pivot.x * size.x, pivotAt.y - rt.pivot.y * size.y, size.x, size.y};
}
}  // namespace

UIMap CanvasMap(const Object& canvas) {
    const Engine& e = canvas.engine();
    const float s = e.CanvasScale();
    return {{0.0f, 0.0f}, {s, s}, e.CanvasSize()};
}

UIMap ChildMap(const UIMap& parent, const Object& child) {
    const auto* rt = child.GetComponent<RectTransform>();
    // Without a layout of its own the child passes its parent's map on unchanged, its local scale
    // ignored.
    if (!rt) return parent;
    const Rect r = RectWithin(*rt, parent.size);
    const Vec3 k3 = child.localScale();
    const Vec2 k{k3.x, k3.y};
    const Vec2 pl{rt->pivot.x * r.w, rt->pivot.y * r.h};
    // A point q of the child lands at r.xy + pl + k * (q - pl) in the parent.
    const Vec2 inParent{r.x + pl.x - k.x * pl.x, r.y + pl.y - k.y * pl.y};
    // The size stays unscaled because the scale travels separately; multiplying it in here would
    // count it twice.
    return {{parent.origin.x + parent.scale.x * inParent.x, parent.origin.y + parent.scale.y * inParent.y},
            {parent.scale.x * k.x, parent.scale.y * k.y},
            {r.w, r.h}};
}

// Returns false, leaving out untouched, when neither the object nor an ancestor has a Canvas.
bool ComputeUIMap(const Object& o, UIMap& out) {
    // Down from the canvas, parent before child, by recursion rather than a list made for every question.
    if (o.GetComponent<Canvas>()) {
        out = CanvasMap(o);
        return true;
    }
    UIMap parent;
    if (!o.parent() || !ComputeUIMap(*o.parent(), parent)) return false;
    out = ChildMap(parent, o);
    return true;
}

// Reads the pivot, so set that first. Right edge, inset 10, size 40, pivot 0.5 gives an offset of
// -30: the rect ends 10 short of the parent's right edge. The other axis is left alone.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    if (horizontal) {
        anchorMin.x = anchorMax.x = anchor;
        sizeDelta.x = size;
        anchoredPosition.x = fromEnd ? -inset - size * (1.0f - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = anchor;
        sizeDelta.y = size;
        anchoredPosition.y = fromEnd ? -inset - size * (1.0f - pivot.y) : inset + size * pivot.y;
    }
}

void RectTransform::Stretch(float left, float right, float top, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Left 10 and right 30 in a parent 200 wide give width 160 and offset -10, so the rect spans
    // 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) / 2.0f, (bottom - top) / 2.0f};
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 offset, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = size;
    anchoredPosition = offset;
}

Rect RectTransform::RectInParent() const {
    UIMap parent;
    const Object* p = gameObject().parent();
    // Off a canvas the parent counts as zero-sized, leaving sizeDelta alone as the size.
    if (!p || !ComputeUIMap(*p, parent)) return RectWithin(*this, {0, 0});
    return RectWithin(*this, parent.size);
}

Rect RectTransform::ScreenRect() const {
    UIMap m;
    if (!ComputeUIMap(gameObject(), m)) return {};
    return {m.origin.x, m.origin.y, m.scale.x * m.size.x, m.scale.y * m.size.y};
}

Vec2 RectTransform::PixelScale() const {
    UIMap m;
    if (!ComputeUIMap(gameObject(), m)) return {1, 1};
    return m.scale;
}

Vec2 RectTransform::ScreenPosition() const {
    UIMap m;
    if (!ComputeUIMap(gameObject(), m)) return {};
    return {m.origin.x + m.scale.x * pivot.x * m.size.x, m.origin.y + m.scale.y * pivot.y * m.size.y};
}

void RectTransform::SetScreenPosition(Vec2 pixels) {
    const Object* p = gameObject().parent();
    UIMap parent;
    if (!p || !ComputeUIMap(*p, parent) || parent.scale.x == 0.0f || parent.scale.y == 0.0f) return;
    const Vec2 now = ScreenPosition();
    // Divides by the parent's scale only, since the object's own scale leaves its pivot in place:
    // at scale 2, moving 10 pixels adds 5 units.
    anchoredPosition.x += (pixels.x - now.x) / parent.scale.x;
    anchoredPosition.y += (pixels.y - now.y) / parent.scale.y;
}

}  // namespace sumfall::platform
