#include "platform/ResizeWatch.h"

#include <iterator>

namespace sumfall::platform {

void ResizeWatch::Mark(DrawList& list) {
    ++frame_;
    for (DrawCommand& c : list.commands) {
        if (c.kind != DrawCommand::Kind::Sprite || !c.source || c.sprite.rfind(DrawCommand::GLYPH_PREFIX, 0) == 0)
            continue;
        auto [it, first] = seen_.try_emplace(c.source);
        Seen& s = it->second;
        if (!first && s.frame == frame_) continue;  // an object's second sprite this frame: its first one decides
        if (!first && (s.w != c.rect.w || s.h != c.rect.h)) s.lastChange = frame_;
        s.w = c.rect.w;
        s.h = c.rect.h;
        s.frame = frame_;
        c.resizing = frame_ - s.lastChange < HOLD_FRAMES;
    }
    // Objects not drawn this frame are forgotten: one that comes back (or a new one at the same address) starts
    // afresh.
    for (auto it = seen_.begin(); it != seen_.end();) it = it->second.frame == frame_ ? std::next(it) : seen_.erase(it);
}

}  // namespace sumfall::platform
