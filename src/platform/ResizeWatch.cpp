#include "platform/ResizeWatch.h"

#include <iterator>

namespace sumfall::platform {

void ResizeWatch::Mark(DrawList& list) {
    ++frame_;
    for (DrawCommand& c : list.commands) {
        const bool text = c.kind == DrawCommand::Kind::Text;
        if (!c.source ||
            (!text && (c.kind != DrawCommand::Kind::Sprite || c.sprite.rfind(DrawCommand::GLYPH_PREFIX, 0) == 0)))
            continue;
        // A text by its font size alone: its box may change with its words, and it is kept per text anyway.
        const float w = text ? c.fontPx : c.rect.w, h = text ? 0.0f : c.rect.h;
        auto [it, first] = (text ? seenText_ : seen_).try_emplace(c.source);
        Seen& s = it->second;
        if (!first && s.frame == frame_) continue;  // an object's second sprite this frame: its first one decides
        if (!first && (s.w != w || s.h != h)) s.lastChange = frame_;
        s.w = w;
        s.h = h;
        s.frame = frame_;
        c.resizing = frame_ - s.lastChange < HOLD_FRAMES;
    }
    // Objects not drawn this frame are forgotten: one that comes back (or a new one at the same address) starts
    // afresh.
    for (auto* seen : {&seen_, &seenText_})
        for (auto it = seen->begin(); it != seen->end();)
            it = it->second.frame == frame_ ? std::next(it) : seen->erase(it);
}

}  // namespace sumfall::platform
