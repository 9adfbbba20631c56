#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sumfall::platform {

class Object;

// One thing to draw, already in window pixels (origin top-left, y down), back to front.
struct DrawCommand {
    enum class Kind { Sprite, Fill, Circle, Text };
    // A sprite named so is that text in the game's font (below).
    static constexpr const char* GLYPH_PREFIX = "glyph:";
    Kind kind = Kind::Fill;
    Rect rect;              // x, y: top-left corner in window pixels
    float rotation = 0.0f;  // degrees, clockwise on screen, about the rect's centre
    Color color;            // multiplies the sprite; the fill and text colour
    // Sprite: asset name without extension (assets/sprites/<name>.svg), or "glyph:<utf8>" for that text drawn
    // in the game's bold font, white (tinted by colour), fitted to the rect: the symbol sprites.
    std::string sprite;
    std::string text;                // Text: one line of UTF-8, drawn from rect.x, centred in rect vertically
    float fontPx = 0.0f;             // Text: font size in pixels
    const Object* source = nullptr;  // the object that drew it (tests ask)
    // The id of the nearest object drawn together (Object::SetDrawnTogether) that it was drawn under, 0 for
    // none: a backend may keep a run of these as one picture (DrawRuns). Not part of the look.
    std::uint64_t group = 0;
    // Sprite: its size changed in the last few frames (ResizeWatch), so a backend that rasterises a picture per
    // size may draw it scaled from a size it keeps. Text: its font size changed lately, so a backend that keeps
    // texts rasterised draws it directly.
    bool resizing = false;

    // Same picture (the source is not part of it).
    [[nodiscard]] bool SameLook(const DrawCommand& o) const {
        return kind == o.kind && rect == o.rect && rotation == o.rotation && color == o.color && sprite == o.sprite &&
               text == o.text && fontPx == o.fontPx && resizing == o.resizing;
    }
};

struct DrawList {
    Color clear = Color::Hex(0x000000);
    Rect viewport;  // the game's area inside the window (bars outside it)
    std::vector<DrawCommand> commands;

    [[nodiscard]] bool SameLook(const DrawList& o) const {
        if (!(clear == o.clear) || !(viewport == o.viewport) || commands.size() != o.commands.size()) return false;
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (!commands[i].SameLook(o.commands[i])) return false;
        return true;
    }
};

}  // namespace sumfall::platform
