#pragma once

#include <functional>
#include <vector>

#include "platform/DrawList.h"

namespace sumfall::platform {

// Which part of the window a frame changes, from the draw list painted last and the new one, so a backend that
// keeps its picture between frames (the browser's Canvas 2D, which rasterises on the page's only thread)
// repaints that part alone. A pixel outside the part is covered by the same commands, in the same order, in both
// lists, so repainting it would give it the colour it has.
class DirtyRegion {
public:
    // The window is cut into squares of this size; a changed command dirties every square it may touch.
    static constexpr int TILE = 32;
    // Beyond this share of the window changed, one whole repaint is cheaper than clipping to the part.
    static constexpr float MOST = 0.6f;

    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
        friend bool operator==(Area, Area) = default;
    };
    struct Part {
        bool whole = true;         // repaint everything (the other fields are then empty)
        std::vector<Area> areas;   // whole tiles, clipped to the window, not overlapping
        std::vector<bool> drawn;   // per command of the new list: whether it reaches the areas
    };
    // Where a command may put paint, in window pixels (text reaches past its rect, a turned sprite round it).
    using Reach = std::function<Rect(const DrawCommand&)>;

    // The part of a width x height window that turns `before` into `after`.
    static Part Between(const DrawList& before, const DrawList& after, int width, int height, const Reach& reach);

    // The box round a rect grown by pad on each side and turned by degrees about its centre.
    static Rect Turned(Rect r, float pad, float degrees);
};

}  // namespace sumfall::platform
