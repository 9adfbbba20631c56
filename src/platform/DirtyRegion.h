#pragma once

#include <functional>
#include <vector>

#include "platform/DrawList.h"
#include "platform/TextMetrics.h"

namespace sumfall::platform {

// Which part of the window a frame changes, from the draw list painted last and the new one, so a backend that
// keeps its picture between frames (the browser's Canvas 2D, which rasterises on the page's only thread)
// repaints that part alone. A pixel outside the part is covered by the same commands, in the same order, in both
// lists, so repainting it would give it the colour it has.
class DirtyRegion {
public:
    // The window is cut into squares of this size; a changed command dirties every square it may touch. Small, so
    // a row of the wall that moved a pixel dirties that row and not the rows a few pixels beside it.
    static constexpr int TILE = 4;
    // Beyond this share of the window changed, one whole repaint is cheaper than clipping to the part.
    static constexpr float MOST = 0.6f;

    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
        friend bool operator==(Area, Area) = default;
    };
    struct Part {
        bool whole = true;          // repaint everything (the other fields are then empty)
        std::vector<Area> areas;    // whole tiles, clipped to the window, not overlapping
        std::vector<Rect> reaches;  // per command of the new list: where it may put paint
    };
    // Where a command may put paint, in window pixels (text reaches past its rect, a turned sprite round it).
    using Reach = std::function<Rect(const DrawCommand&)>;

    // The part of a width x height window that turns `before` into `after`.
    static Part Between(const DrawList& before, const DrawList& after, int width, int height, const Reach& reach);
    // The same from each list's reaches, a rect per command (as Unhidden gives them).
    static Part Between(const DrawList& before, const std::vector<Rect>& beforeReach, const DrawList& after,
                        const std::vector<Rect>& afterReach, int width, int height);

    // A fill of full alpha, unturned: the whole pixels inside it take its colour whatever was drawn under them.
    static bool Opaque(const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Fill && c.rotation == 0.0f && c.color.a >= 1.0f && c.rect.w > 0 &&
               c.rect.h > 0;
    }
    // Drops the commands that a later opaque fill hides wholly (the wall's rows sliding under the HUD's panel):
    // they change no pixel. Gives, per command kept, where its paint can still show: its reach less what a later
    // opaque fill covers across the reach's whole width or height. A command that must not be cut keeps its
    // whole reach.
    static std::vector<Rect> Unhidden(DrawList& list, const Reach& reach);

    // Canvas 2D anti-aliases a path's edges a little differently where a clip cuts it (circles, turned fills and
    // sprites): such a command that reaches an area lies in it whole.
    static bool Uncut(const DrawCommand& c) { return c.kind == DrawCommand::Kind::Circle || c.rotation != 0.0f; }
    // Whether paint within reach may fall in the area.
    static bool Touches(const Rect& reach, const Area& a) {
        return reach.x < static_cast<float>(a.x + a.w) && reach.x + reach.w > static_cast<float>(a.x) &&
               reach.y < static_cast<float>(a.y + a.h) && reach.y + reach.h > static_cast<float>(a.y);
    }

private:
    template <class T>
    static Part Finish(const T& tiles, const DrawList& after, const std::vector<Rect>& afterReach, int width,
                       int height);
    static void KeepWhole(Part& part, const DrawList& after, int width, int height);
    static void JoinClose(std::vector<Area>& areas);

public:
    // The box round a rect grown by pad on each side and turned by degrees about its centre.
    static Rect Turned(Rect r, float pad, float degrees);
    // Where a command on whole pixels (PixelSnap) may put paint on a Canvas 2D that copies each sprite from a
    // raster of its own size: texts by their measured line, with room for the ink past it.
    static Rect CanvasReach(const DrawCommand& c, TextMetrics& metrics);
};

}  // namespace sumfall::platform
