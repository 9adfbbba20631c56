#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace sumfall::platform {

class Object;

// One thing to draw, already in window pixels (origin top-left, y down), back to front.
struct DrawCommand {
    enum class Kind { Sprite, Fill, Circle, Text };
    Kind kind = Kind::Fill;
    Rect rect;               // x, y: top-left corner in window pixels
    float rotation = 0.0f;   // degrees, clockwise on screen, about the rect's centre
    Color color;             // multiplies the sprite; the fill and text colour
    // Sprite: asset name without extension (assets/sprites/<name>.svg), or "glyph:<utf8>" for that text drawn
    // in the game's bold font, white (tinted by colour), fitted to the rect: the symbol sprites.
    std::string sprite;
    std::string text;        // Text: one line of UTF-8, drawn from rect.x, centred in rect vertically
    float fontPx = 0.0f;     // Text: font size in pixels
    const Object* source = nullptr;  // the object that drew it (tests ask)
};

struct DrawList {
    Color clear = Color::Hex(0x000000);
    Rect viewport;  // the game's area inside the window (bars outside it)
    std::vector<DrawCommand> commands;
};

}  // namespace sumfall::platform
