#pragma once

#include <unordered_map>

#include "platform/DrawList.h"

namespace sumfall::platform {

// Marks the sprites whose drawn size changed lately (DrawCommand::resizing), frame after frame. The browser
// rasterises each size a sprite is drawn at, and a bar shrinking a pixel at a time or a bubble growing in asks
// for a new raster every frame, each costing a slow phone milliseconds; a marked sprite is drawn scaled from a
// size kept for it instead, until its size has stood still for HOLD_FRAMES. A text is marked the same way when its
// size or its words changed lately: the browser keeps a raster of each text that stands still, and one that
// grows or counts up every frame would ask for a new one each time. A sprite or a text is known by the object that
// draws it; a first appearance is not a change.
class ResizeWatch {
public:
    static constexpr int HOLD_FRAMES = 20;

    // Call once a frame with that frame's list, after it is moved onto whole pixels.
    void Mark(DrawList& list);

private:
    struct Seen {
        float w = 0;
        float h = 0;
        std::size_t words = 0;  // a text's, hashed
        int lastChange = -HOLD_FRAMES;
        int frame = 0;
    };
    // Whether the command changed since the object's last one, and its mark.
    void See(std::unordered_map<const Object*, Seen>& seen, DrawCommand& c, float w, float h, std::size_t words);
    std::unordered_map<const Object*, Seen> seen_;       // sprites
    std::unordered_map<const Object*, Seen> seenTexts_;  // texts (an object may draw one of each)
    int frame_ = 0;
};

}  // namespace sumfall::platform
