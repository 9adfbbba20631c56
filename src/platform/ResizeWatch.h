#pragma once

#include <unordered_map>

#include "platform/DrawList.h"

namespace sumfall::platform {

// Marks the sprites whose drawn size changed lately (DrawCommand::resizing), frame after frame. The browser
// rasterises each size a sprite is drawn at, and a bar shrinking a pixel at a time or a bubble growing in asks
// for a new raster every frame, each costing a slow phone milliseconds; a marked sprite is drawn scaled from a
// size kept for it instead, until its size has stood still for HOLD_FRAMES. Texts too, by their font size: a
// text kept rasterised is drawn directly while its size changes (a digit popping in on its button). A sprite or
// text is known by the object that draws it; a first appearance is not a change.
class ResizeWatch {
public:
    static constexpr int HOLD_FRAMES = 20;

    // Call once a frame with that frame's list, after it is moved onto whole pixels.
    void Mark(DrawList& list);

private:
    struct Seen {
        float w = 0;
        float h = 0;
        int lastChange = -HOLD_FRAMES;
        int frame = 0;
    };
    std::unordered_map<const Object*, Seen> seen_;
    std::unordered_map<const Object*, Seen> seenText_;
    int frame_ = 0;
};

}  // namespace sumfall::platform
