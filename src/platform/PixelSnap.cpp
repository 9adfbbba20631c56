#include "platform/PixelSnap.h"

#include <algorithm>
#include <cmath>

namespace sumfall::platform {

// A frame snaps a few thousand values, and truncation is a single instruction in the browser build. v less its
// whole part is exact, so halves go away from zero as std::round's do.
float PixelSnap::Round(float v) {
    const float whole = std::trunc(v);
    return std::fabs(v - whole) >= 0.5f ? whole + std::copysign(1.0f, v) : whole;
}

namespace {

float Step255(float v) { return PixelSnap::Round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

// A length that has some size keeps at least a pixel of it.
float Whole(float v) { return v > 0 ? std::max(1.0f, PixelSnap::Round(v)) : v; }

// The far edge of [from, from + size) to the nearest pixel, at least a pixel past the near one's.
float FarEdge(float from, float size, float nearEdge) {
    const float e = PixelSnap::Round(from + size);
    return size > 0 && e <= nearEdge ? nearEdge + 1 : e;
}

}  // namespace

void PixelSnap::Apply(DrawCommand& c) {
    c.color = {Step255(c.color.r), Step255(c.color.g), Step255(c.color.b), Step255(c.color.a)};
    if (c.rotation != 0.0f) return;
    Rect& r = c.rect;
    switch (c.kind) {
        case DrawCommand::Kind::Fill: {
            const float x0 = Round(r.x), y0 = Round(r.y);
            r = {x0, y0, FarEdge(r.x, r.w, x0) - x0, FarEdge(r.y, r.h, y0) - y0};
            break;
        }
        case DrawCommand::Kind::Circle: {
            // The circle is drawn in the rect's shorter side about its centre.
            const float radius = Whole(std::min(r.w, r.h)) / 2.0f;
            const float cx = Round(r.x + r.w / 2), cy = Round(r.y + r.h / 2);
            r = {cx - radius, cy - radius, 2 * radius, 2 * radius};
            break;
        }
        case DrawCommand::Kind::Sprite:
        case DrawCommand::Kind::Text:
            r = {Round(r.x), Round(r.y), Whole(r.w), Whole(r.h)};
            break;
    }
}

void PixelSnap::Apply(DrawList& list) {
    for (DrawCommand& c : list.commands) Apply(c);
}

}  // namespace sumfall::platform
