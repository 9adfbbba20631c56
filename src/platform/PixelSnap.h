#pragma once

#include "platform/DrawList.h"

namespace sumfall::platform {

// A draw list moved onto whole window pixels, for a backend that keeps its picture between frames and repaints
// only what changed (the browser's Canvas 2D). The wall creeps down a fraction of a pixel each frame, at a
// different fraction for each row: drawn where it is, every row changes every frame and the whole wall is
// painted again, each sprite resampled at its fractional place. On whole pixels a row changes only in the frame
// it crosses a pixel, its sprites are copied rather than resampled, and a frame where nothing crossed one is not
// painted at all. Colours go to the 1/255 steps the canvas keeps, so a slow fade changes the picture only when a
// pixel would.
struct PixelSnap {
    // Unturned commands: the position to the nearest pixel; a sprite's or text's size to whole pixels (every
    // cell of a row stays the same size), a fill's edges each to the nearest pixel (fills that meet still meet).
    // A circle's centre to the nearest pixel, its radius to half pixels. Turned commands keep their rect.
    static void Apply(DrawList& list);
    static void Apply(DrawCommand& c);
    // std::round's answer, without the library call it is in the browser build.
    static float Round(float v);
};

}  // namespace sumfall::platform
