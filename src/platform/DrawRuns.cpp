/*
 * Splits a draw list into runs of plain sprites and gives each run's look a number under which the
 * backend can keep a picture. Find cuts the list with Keepable. Get hashes a run relative to its
 * corner, confirms a matching hash field by field, and otherwise makes an entry, replacing the
 * least recently used one when full. Numbers that lose their entry gather until TakeForgotten
 * hands them over.
 */
#include "platform/DrawRuns.h"

#include <algorithm>
#include <cmath>

namespace sumfall::platform {

namespace {

// Infinity passes, since floor leaves it as it is; NaN fails, being unequal to itself.
bool Whole(float v) { return std::floor(v) == v; }

class Fnv {
public:
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    void Add(float v) { Add(&v, sizeof v); }
    [[nodiscard]] std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// Source and group are cleared because SameMoved ignores both: the same sprites under another
// group number find the same picture.
DrawCommand Moved(const DrawCommand& c, IVec2 corner) {
    DrawCommand m = c;
    m.rect.x -= static_cast<float>(corner.x);
    m.rect.y -= static_cast<float>(corner.y);
    m.source = nullptr;
    m.group = 0;
    return m;
}

bool SameMoved(const DrawCommand& kept, const DrawCommand& c, IVec2 corner) {
    return kept.rect.x == c.rect.x - static_cast<float>(corner.x) &&
           kept.rect.y == c.rect.y - static_cast<float>(corner.y) && kept.rect.w == c.rect.w &&
           kept.rect.h == c.rect.h && kept.kind == c.kind && kept.rotation == c.rotation && kept.color == c.color &&
           kept.resizing == c.resizing && kept.fontPx == c.fontPx && kept.sprite == c.sprite && kept.text == c.text;
}

}  // namespace

bool DrawRuns::Keepable(const DrawCommand& c) {
    return c.group != 0 && c.kind == DrawCommand::Kind::Sprite && c.rotation == 0.0f && !c.resizing &&
           c.color.a > 0.0f && c.rect.w > 0.0f && c.rect.h > 0.0f && Whole(c.rect.x) && Whole(c.rect.y) &&
           Whole(c.rect.w) && Whole(c.rect.h);
}

void DrawRuns::Find(const DrawList& list, std::vector<DrawRun>& out) {
    out.clear();
    const auto& cs = list.commands;
    for (std::size_t i = 0; i < cs.size();) {
        if (!Keepable(cs[i])) {
            ++i;
            continue;
        }
        // Commands of groups 7 7 7 7 7 3 3, all keepable, give the single run [0, 5): the two of
        // group 3 are fewer than MIN_COMMANDS.
        std::size_t j = i + 1;
        while (j < cs.size() && cs[j].group == cs[i].group && Keepable(cs[j])) ++j;
        if (j - i >= MIN_COMMANDS) out.push_back({i, j});
        i = j;
    }
}

bool RunPictures::Matches(const Entry& e, const DrawList& list, const DrawRun& run, IVec2 corner) {
    if (e.looks.size() != run.end - run.begin) return false;
    for (std::size_t i = run.begin; i < run.end; ++i)
        if (!SameMoved(e.looks[i - run.begin], list.commands[i], corner)) return false;
    return true;
}

RunPictures::Use RunPictures::Get(const DrawList& list, const DrawRun& run, IVec2 corner) {
    Fnv f;
    for (std::size_t i = run.begin; i < run.end; ++i) {
        const DrawCommand& c = list.commands[i];
        f.Add(c.rect.x - static_cast<float>(corner.x));
        f.Add(c.rect.y - static_cast<float>(corner.y));
        f.Add(c.rect.w);
        f.Add(c.rect.h);
        f.Add(c.color.r);
        f.Add(c.color.g);
        f.Add(c.color.b);
        f.Add(c.color.a);
        f.Add(c.sprite.data(), c.sprite.size());
        // The key leaves out kind, rotation, font and text. Matches compares those too, so looks
        // that share a key are still told apart.
        f.Add(static_cast<float>(c.sprite.size()));
    }
    const std::uint64_t key = f.value();
    ++uses_;
    for (Entry& e : entries_)
        if (e.key == key && Matches(e, list, run, corner)) {
            e.used = uses_;
            return {e.id, false};
        }
    Entry e;
    e.key = key;
    e.id = nextId_++;
    e.used = uses_;
    e.looks.reserve(run.end - run.begin);
    for (std::size_t i = run.begin; i < run.end; ++i) e.looks.push_back(Moved(list.commands[i], corner));
    if (entries_.size() >= MAX) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.used < b.used; });
        // The old number must be noted before the entry is overwritten; after the move, oldest->id
        // is already the new one.
        forgotten_.push_back(oldest->id);
        *oldest = std::move(e);
        return {oldest->id, true};
    }
    entries_.push_back(std::move(e));
    return {entries_.back().id, true};
}

void RunPictures::Drop(int id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    // An unknown number is ignored, so dropping one twice does not queue it for freeing twice.
    if (it == entries_.end()) return;
    forgotten_.push_back(id);
    entries_.erase(it);
}

std::vector<int> RunPictures::TakeForgotten() {
    std::vector<int> out;
    // The swap empties the member, so each queued number is handed over once.
    out.swap(forgotten_);
    return out;
}

}  // namespace sumfall::platform
