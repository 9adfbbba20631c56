#include "platform/DirtyRegion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace sumfall::platform {

namespace {

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Equal for commands that look the same (DrawCommand::SameLook); only a first sieve.
std::size_t LookHash(const DrawCommand& c) {
    std::size_t h = static_cast<std::size_t>(c.kind);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (const float f :
         {c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.rotation, c.color.r, c.color.g, c.color.b, c.color.a, c.fontPx})
        mix(Bits(f));
    mix(std::hash<std::string>{}(c.sprite));
    mix(std::hash<std::string>{}(c.text));
    mix(c.resizing ? 1 : 0);
    return h;
}

// One tile map a thread keeps, all zero between uses: a frame's map is cleared where it was marked rather than
// made anew (65,000 tiles at a phone's size, each frame).
struct TileScratch {
    std::vector<std::uint8_t> bytes;
    bool inUse = false;
};
TileScratch& Scratch() {
    thread_local TileScratch s;
    return s;
}

class Tiles {
public:
    Tiles(int width, int height)
        : width_(width),
          height_(height),
          cols_((width + DirtyRegion::TILE - 1) / DirtyRegion::TILE),
          rows_((height + DirtyRegion::TILE - 1) / DirtyRegion::TILE),
          tiles_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_)),
          rowFrom_(static_cast<std::size_t>(rows_), cols_),
          rowTo_(static_cast<std::size_t>(rows_), 0) {
        TileScratch& s = Scratch();
        shared_ = !s.inUse;
        std::vector<std::uint8_t>& d = shared_ ? s.bytes : own_;
        if (d.size() < tiles_) d.assign(tiles_, 0);
        dirty_ = d.data();
        if (shared_) s.inUse = true;
    }
    ~Tiles() {
        if (!shared_) return;
        for (int y = 0; y < rows_; ++y) {
            const int from = rowFrom_[static_cast<std::size_t>(y)], to = rowTo_[static_cast<std::size_t>(y)];
            if (to > from) std::memset(&dirty_[Index(from, y)], 0, static_cast<std::size_t>(to - from));
        }
        Scratch().inUse = false;
    }
    Tiles(const Tiles&) = delete;
    Tiles& operator=(const Tiles&) = delete;

    // The tiles a box touches, clipped to the window; false when it misses the window.
    bool Span(Rect r, int& c0, int& r0, int& c1, int& r1) const {
        if (!(r.w > 0) || !(r.h > 0)) return false;
        const float x0 = std::max(0.0f, r.x), y0 = std::max(0.0f, r.y);
        const float x1 = std::min(static_cast<float>(width_), r.x + r.w);
        const float y1 = std::min(static_cast<float>(height_), r.y + r.h);
        if (!(x0 < x1) || !(y0 < y1)) return false;
        c0 = static_cast<int>(x0) / DirtyRegion::TILE;
        r0 = static_cast<int>(y0) / DirtyRegion::TILE;
        c1 = std::min(cols_ - 1, static_cast<int>(std::ceil(x1)) / DirtyRegion::TILE);
        r1 = std::min(rows_ - 1, static_cast<int>(std::ceil(y1)) / DirtyRegion::TILE);
        return true;
    }
    void Mark(Rect r) {
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        if (!Span(r, c0, r0, c1, r1)) return;
        for (int y = r0; y <= r1; ++y) {
            rowFrom_[static_cast<std::size_t>(y)] = std::min(rowFrom_[static_cast<std::size_t>(y)], c0);
            rowTo_[static_cast<std::size_t>(y)] = std::max(rowTo_[static_cast<std::size_t>(y)], c1 + 1);
            std::uint8_t* d = &dirty_[Index(c0, y)];
            const auto n = static_cast<std::size_t>(c1) - static_cast<std::size_t>(c0) + 1;
            count_ += n - Ones(d, n);
            std::memset(d, 1, n);
        }
    }
    [[nodiscard]] float Share() const { return static_cast<float>(count_) / static_cast<float>(tiles_); }

    // Runs of dirty tiles a row, joined with the run of the same columns in the row above.
    [[nodiscard]] std::vector<DirtyRegion::Area> Areas() const {
        std::vector<DirtyRegion::Area> out;
        std::vector<std::size_t> open, next;  // areas that end on the row above, and on this one
        const int t = DirtyRegion::TILE;
        for (int y = 0; y < rows_; ++y) {
            // Only the columns between a row's first and last dirty tile are looked at.
            const int to = rowTo_[static_cast<std::size_t>(y)];
            if (to == 0 && open.empty()) continue;
            next.clear();
            for (int x = rowFrom_[static_cast<std::size_t>(y)]; x < to;) {
                if (!dirty_[Index(x, y)]) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < to && dirty_[Index(end, y)]) ++end;
                const int ax = x * t, aw = std::min(width_, end * t) - ax;
                const int ay = y * t, ah = std::min(height_, (y + 1) * t) - ay;
                const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                    return out[i].x == ax && out[i].w == aw && out[i].y + out[i].h == ay;
                });
                if (above != open.end()) {
                    out[*above].h += ah;
                    next.push_back(*above);
                } else {
                    out.push_back({ax, ay, aw, ah});
                    next.push_back(out.size() - 1);
                }
                x = end;
            }
            open.swap(next);
        }
        return out;
    }

private:
    // The marked tiles among n, eight at a time (a tile is 0 or 1).
    static std::size_t Ones(const std::uint8_t* d, std::size_t n) {
        std::size_t ones = 0, i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, d + i, sizeof w);
            ones += static_cast<std::size_t>(std::popcount(w));
        }
        for (; i < n; ++i) ones += d[i];
        return ones;
    }
    [[nodiscard]] std::size_t Index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
    }
    int width_, height_, cols_, rows_;
    std::size_t tiles_;
    std::vector<std::uint8_t> own_;  // when the thread's map is taken
    bool shared_ = false;
    std::uint8_t* dirty_ = nullptr;     // a byte a tile: marking is the hot loop
    std::vector<int> rowFrom_, rowTo_;  // per row of tiles: the dirty columns lie in [from, to)
    std::size_t count_ = 0;
};

using Area = DirtyRegion::Area;

Area Join(Area a, Area b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Area{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool Overlap(Area a, Area b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

// The box grown over every area it overlaps (those leave the list), and again over what it then overlaps; the box
// joins the list.
void JoinOverlapping(Area box, std::vector<Area>& areas) {
    for (bool more = true; more;) {
        more = false;
        for (std::size_t k = 0; k < areas.size(); ++k)
            if (Overlap(box, areas[k])) {
                box = Join(box, areas[k]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
                more = true;
                break;
            }
    }
    areas.push_back(box);
}

}  // namespace

// Joins areas whose box round them is not much bigger than they are: fewer areas to clip to, and a command that
// reaches two of them drawn once. Boxes that then overlap are joined too.
void DirtyRegion::JoinClose(std::vector<Area>& areas) {
    const auto size = [](Area a) { return static_cast<long>(a.w) * a.h; };
    // A few tiles' worth of waste is always worth one clip fewer.
    constexpr long SLACK = 16L * TILE * TILE;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !joined; ++j) {
                const long parts = size(areas[i]) + size(areas[j]);
                const Area box = Join(areas[i], areas[j]);
                if (size(box) > parts + parts / 4 + SLACK) continue;
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                JoinOverlapping(box, areas);
                joined = true;
            }
    }
}

// Grows and joins areas until every command that must not be cut (Uncut) and reaches an area lies in one whole;
// joined areas become their bounding box, and boxes that then overlap are joined too.
void DirtyRegion::KeepWhole(Part& part, const DrawList& after, int width, int height) {
    const auto snapped = [&](Rect r) {
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x / TILE)) * TILE);
        const int y0 = std::max(0, static_cast<int>(std::floor(r.y / TILE)) * TILE);
        const int x1 = std::min(width, static_cast<int>(std::ceil((r.x + r.w) / TILE)) * TILE);
        const int y1 = std::min(height, static_cast<int>(std::ceil((r.y + r.h) / TILE)) * TILE);
        return Area{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    };
    const auto contains = [](Area a, Area b) {
        return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
    };
    // The few commands that must not be cut, found once: the loop below starts over after each join.
    std::vector<std::size_t> uncut;
    for (std::size_t i = 0; i < after.commands.size(); ++i)
        if (Uncut(after.commands[i])) uncut.push_back(i);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t u = 0; u < uncut.size() && !changed; ++u) {
            const std::size_t i = uncut[u];
            const Area need = snapped(part.reaches[i]);
            if (need.w == 0 || need.h == 0) continue;
            std::vector<std::size_t> touched;
            for (std::size_t k = 0; k < part.areas.size(); ++k)
                if (Touches(part.reaches[i], part.areas[k])) touched.push_back(k);
            if (touched.empty() || (touched.size() == 1 && contains(part.areas[touched[0]], need))) continue;
            Area grown = need;
            for (const std::size_t k : touched) grown = Join(grown, part.areas[k]);
            std::vector<Area> rest;
            for (std::size_t k = 0; k < part.areas.size(); ++k)
                if (std::find(touched.begin(), touched.end(), k) == touched.end()) rest.push_back(part.areas[k]);
            JoinOverlapping(grown, rest);
            part.areas = std::move(rest);
            changed = true;
        }
    }
    long covered = 0;
    for (const Area& a : part.areas) covered += static_cast<long>(a.w) * a.h;
    if (static_cast<float>(covered) > MOST * static_cast<float>(width) * static_cast<float>(height)) {
        part.whole = true;
        part.areas.clear();
        part.reaches.clear();
    }
}

Rect DirtyRegion::Turned(Rect r, float pad, float degrees) {
    r = {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
    if (degrees == 0.0f) return r;
    const float a = degrees * DEG_TO_RAD;
    const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    const float w = r.w * c + r.h * s, h = r.w * s + r.h * c;
    return {r.x + r.w / 2 - w / 2, r.y + r.h / 2 - h / 2, w, h};
}

Rect DirtyRegion::CanvasReach(const DrawCommand& c, TextMetrics& metrics) {
    // A pixel more round everything for anti-aliased edges; text by its measured width and line box, with room
    // for the ink past them.
    switch (c.kind) {
        case DrawCommand::Kind::Text: {
            const float width = metrics.LineWidth(c.text, c.fontPx), line = metrics.LineHeight(c.fontPx);
            const float left = c.rect.x;
            const float right = std::max(c.rect.x + width, c.rect.x + c.rect.w);
            const float top = std::min(c.rect.y, c.rect.y + (c.rect.h - line) / 2);
            const float bottom = std::max(c.rect.y + c.rect.h, c.rect.y + (c.rect.h + line) / 2);
            // Turned about the rect's centre: the box is made symmetric about it first.
            const float cx = c.rect.x + c.rect.w / 2, cy = c.rect.y + c.rect.h / 2;
            const float hw = std::max(cx - left, right - cx), hh = std::max(cy - top, bottom - cy);
            return Turned({cx - hw, cy - hh, 2 * hw, 2 * hh}, 2.0f + c.fontPx * 0.3f, c.rotation);
        }
        case DrawCommand::Kind::Sprite:
            if (c.sprite.rfind(DrawCommand::GLYPH_PREFIX, 0) == 0)
                return Turned(c.rect, 2.0f + c.rect.h * 0.15f, c.rotation);
            [[fallthrough]];
        case DrawCommand::Kind::Fill:
            // Unturned, on whole pixels (PixelSnap) and, for a sprite, copied from a raster of its own size: the
            // paint stays inside the rect.
            if (c.rotation == 0.0f) return c.rect;
            break;
        case DrawCommand::Kind::Circle:
            break;
    }
    return Turned(c.rect, 2.0f, c.rotation);
}

namespace {

std::vector<Rect> Reaches(const DrawList& list, const DirtyRegion::Reach& reach) {
    std::vector<Rect> out;
    out.reserve(list.commands.size());
    for (const DrawCommand& c : list.commands) out.push_back(reach(c));
    return out;
}

// The whole pixels inside an opaque fill.
Rect Inner(const Rect& r) {
    const float x0 = std::ceil(r.x), y0 = std::ceil(r.y);
    const float x1 = std::floor(r.x + r.w), y1 = std::floor(r.y + r.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The reach less the cover, where what is left is one rect; false when the cover takes it all.
bool Uncovered(Rect& r, const Rect& cover) {
    const float rx1 = r.x + r.w, ry1 = r.y + r.h, cx1 = cover.x + cover.w, cy1 = cover.y + cover.h;
    const bool acrossX = cover.x <= r.x && cx1 >= rx1, acrossY = cover.y <= r.y && cy1 >= ry1;
    if (acrossX && acrossY) return false;
    if (acrossX) {
        if (cover.y <= r.y && cy1 > r.y)
            r = {r.x, cy1, r.w, ry1 - cy1};
        else if (cover.y < ry1 && cy1 >= ry1)
            r = {r.x, r.y, r.w, cover.y - r.y};
    } else if (acrossY) {
        if (cover.x <= r.x && cx1 > r.x)
            r = {cx1, r.y, rx1 - cx1, r.h};
        else if (cover.x < rx1 && cx1 >= rx1)
            r = {r.x, r.y, cover.x - r.x, r.h};
    }
    return true;
}

bool Covers(const Rect& cover, const Rect& r) {
    return cover.x <= r.x && cover.y <= r.y && cover.x + cover.w >= r.x + r.w && cover.y + cover.h >= r.y + r.h;
}

}  // namespace

std::vector<Rect> DirtyRegion::Unhidden(DrawList& list, const Reach& reach) {
    std::vector<Rect> reaches = Reaches(list, reach);
    // The opaque fills, the last first: each hides what was drawn before it.
    std::vector<std::pair<std::size_t, Rect>> covers;
    for (std::size_t i = list.commands.size(); i-- > 0;)
        if (Opaque(list.commands[i])) {
            const Rect inner = Inner(list.commands[i].rect);
            if (inner.w > 0 && inner.h > 0) covers.emplace_back(i, inner);
        }
    if (covers.empty()) return reaches;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        Rect r = reaches[i];
        bool shows = true;
        const bool cut = !Uncut(list.commands[i]);
        for (const auto& [at, cover] : covers) {
            if (at <= i) break;
            if (cut ? !Uncovered(r, cover) : Covers(cover, r)) {
                shows = false;
                break;
            }
        }
        if (!shows) continue;
        if (kept != i) list.commands[kept] = std::move(list.commands[i]);
        reaches[kept++] = r;
    }
    list.commands.resize(kept);
    reaches.resize(kept);
    return reaches;
}

DirtyRegion::Part DirtyRegion::Between(const DrawList& before, const DrawList& after, int width, int height,
                                       const Reach& reach) {
    return Between(before, Reaches(before, reach), after, Reaches(after, reach), width, height);
}

DirtyRegion::Part DirtyRegion::Between(const DrawList& before, const std::vector<Rect>& beforeReach,
                                       const DrawList& after, const std::vector<Rect>& afterReach, int width,
                                       int height) {
    Part part;
    if (width <= 0 || height <= 0 || !(before.clear == after.clear) || !(before.viewport == after.viewport))
        return part;

    Tiles tiles(width, height);
    if (before.commands.size() == after.commands.size()) {
        // The same number of commands, as most frames have: held against each other place by place. A pixel that
        // no differing pair reaches is covered by the same commands in the same order in both lists.
        for (std::size_t i = 0; i < after.commands.size(); ++i)
            if (!before.commands[i].SameLook(after.commands[i])) {
                tiles.Mark(beforeReach[i]);
                tiles.Mark(afterReach[i]);
            }
        return Finish(tiles, after, afterReach, width, height);
    }
    // Each new command is matched with the first unmatched old one that looks the same; what is left over on
    // either side changed. A matched command whose old one came after another matched one's has moved in the
    // order: it is repainted too, so wherever two commands swapped, the later one covers the swap.
    std::unordered_map<std::size_t, std::vector<std::size_t>> olds;
    for (std::size_t j = before.commands.size(); j-- > 0;) olds[LookHash(before.commands[j])].push_back(j);
    std::vector<bool> oldMatched(before.commands.size(), false);
    std::size_t latest = 0;
    bool any = false;
    for (std::size_t i = 0; i < after.commands.size(); ++i) {
        const DrawCommand& c = after.commands[i];
        bool matched = false;
        if (auto it = olds.find(LookHash(c)); it != olds.end()) {
            auto& list = it->second;  // unmatched old indices, the first last
            for (std::size_t k = list.size(); k-- > 0;) {
                const std::size_t j = list[k];
                if (!before.commands[j].SameLook(c)) continue;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                oldMatched[j] = true;
                matched = !any || j > latest;
                if (!any || j > latest) latest = j;
                any = true;
                break;
            }
        }
        if (!matched) tiles.Mark(afterReach[i]);
    }
    for (std::size_t j = 0; j < before.commands.size(); ++j)
        if (!oldMatched[j]) tiles.Mark(beforeReach[j]);
    return Finish(tiles, after, afterReach, width, height);
}

template <class T>
DirtyRegion::Part DirtyRegion::Finish(const T& tiles, const DrawList& after, const std::vector<Rect>& afterReach,
                                      int width, int height) {
    Part part;
    part.whole = tiles.Share() > MOST;
    if (part.whole) return part;
    part.areas = tiles.Areas();
    if (part.areas.empty()) return part;
    JoinClose(part.areas);
    part.reaches = afterReach;
    KeepWhole(part, after, width, height);
    return part;
}

}  // namespace sumfall::platform
