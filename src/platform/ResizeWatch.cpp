#include "platform/ResizeWatch.h"

#include <functional>
#include <iterator>
#include <string>

namespace sumfall::platform {

void ResizeWatch::See(std::unordered_map<const Object*, Seen>& seen, DrawCommand& c, float w, float h,
                      std::size_t words) {
    auto [it, first] = seen.try_emplace(c.source);
    Seen& s = it->second;
    if (!first && s.frame == frame_) return;  // an object's second sprite this frame: its first one decides
    if (!first && (s.w != w || s.h != h || s.words != words)) s.lastChange = frame_;
    s.w = w;
    s.h = h;
    s.words = words;
    s.frame = frame_;
    c.resizing = frame_ - s.lastChange < HOLD_FRAMES;
}

void ResizeWatch::Mark(DrawList& list) {
    ++frame_;
    for (DrawCommand& c : list.commands) {
        if (!c.source) continue;
        if (c.kind == DrawCommand::Kind::Text)
            See(seenTexts_, c, c.fontPx, 0, std::hash<std::string>{}(c.text));
        else if (c.kind == DrawCommand::Kind::Sprite && c.sprite.rfind(DrawCommand::GLYPH_PREFIX, 0) != 0)
            See(seen_, c, c.rect.w, c.rect.h, 0);
    }
    // Objects not drawn this frame are forgotten: one that comes back (or a new one at the same address) starts
    // afresh.
    for (auto* seen : {&seen_, &seenTexts_})
        for (auto it = seen->begin(); it != seen->end();)
            it = it->second.frame == frame_ ? std::next(it) : seen->erase(it);
}

}  // namespace sumfall::platform
