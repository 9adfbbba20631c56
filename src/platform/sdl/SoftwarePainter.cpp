#include "platform/sdl/SoftwarePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SoftBlit.h"

namespace sumfall::platform {

namespace {

// The bars beside a landscape window's game: the game's own background, a shade darker.
Color Darker(Color c) { return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1.0f}; }

// Whole pixels. Corner and size are rounded apart, so a moving sprite keeps its size (and its cached picture)
// and only changes the frames it crosses a pixel.
Rect Snap(Rect r) { return {std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)}; }

Color Quantised(Color c) {
    const SDL_Color q = ToSdl(c);
    return {q.r / 255.0f, q.g / 255.0f, q.b / 255.0f, q.a / 255.0f};
}

// The box a rect covers once turned about its centre, grown by a pixel for the filtering of a turned copy
// (whole-pixel rects drawn straight stay inside themselves).
SDL_Rect Cover(float x, float y, float w, float h, float rotation) {
    float x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    const int margin = rotation != 0.0f ? 1 : 0;
    if (rotation != 0.0f) {
        const float a = rotation * DEG_TO_RAD, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        const float hw = (w * c + h * s) / 2.0f, hh = (w * s + h * c) / 2.0f;
        const float cx = x + w / 2.0f, cy = y + h / 2.0f;
        x0 = cx - hw;
        x1 = cx + hw;
        y0 = cy - hh;
        y1 = cy + hh;
    }
    const int ix0 = static_cast<int>(std::floor(x0)) - margin, iy0 = static_cast<int>(std::floor(y0)) - margin;
    const int ix1 = static_cast<int>(std::ceil(x1)) + margin, iy1 = static_cast<int>(std::ceil(y1)) + margin;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::uint64_t LookHash(const DrawCommand& c) {
    std::uint64_t h = 1469598103934665603ull;
    const int kind = static_cast<int>(c.kind);
    h = Mix(h, &kind, sizeof kind);
    const float f[] = {c.rect.x,  c.rect.y,  c.rect.w,  c.rect.h,  c.rotation,
                       c.color.r, c.color.g, c.color.b, c.color.a, c.fontPx};
    h = Mix(h, f, sizeof f);
    h = Mix(h, c.sprite.data(), c.sprite.size());
    h = Mix(h, "|", 1);
    return Mix(h, c.text.data(), c.text.size());
}

}  // namespace

void SoftwarePainter::Place(const DrawCommand& c, Placed& out) {
    DrawCommand& p = out.cmd;
    p.kind = c.kind;
    p.rect = Snap(c.rect);
    p.rotation = std::fabs(c.rotation) < 0.01f ? 0.0f : c.rotation;
    p.color = Quantised(c.color);
    p.sprite = c.sprite;
    p.text = c.text;
    p.fontPx = c.kind == DrawCommand::Kind::Text ? static_cast<float>(FontCache::PixelSize(c.fontPx)) : 0.0f;
    p.source = c.source;
    out.bounds = {0, 0, 0, 0};
    if (p.color.a <= 0.0f) {
        out.look = 0;
        return;
    }
    if (p.kind == DrawCommand::Kind::Text) {
        const TextureCache::Entry* e = p.text.empty() ? nullptr : pictures_.Text(p.text, static_cast<int>(p.fontPx));
        if (e && e->usable()) {
            const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
            const float y = p.rect.y + std::floor((p.rect.h - h) / 2.0f);
            // Turned text pivots on its rect's centre: cover the whole circle it can sweep.
            if (p.rotation != 0.0f) {
                const float r = std::hypot(std::max(w, p.rect.w), h);
                out.bounds = Cover(p.rect.x + p.rect.w / 2 - r, y + h / 2 - r, 2 * r, 2 * r, 0.0f);
            } else {
                out.bounds = Cover(p.rect.x, y, w, h, 0.0f);
            }
        }
    } else if (p.rect.w > 0 && p.rect.h > 0) {
        out.bounds = Cover(p.rect.x, p.rect.y, p.rect.w, p.rect.h, p.rotation);
    }
    out.look = LookHash(p);
}

void SoftwarePainter::Damage(std::vector<SDL_Rect>& out) {
    constexpr int TILE = 16;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window_.Renderer(), &w, &h);
    out.clear();
    if (w <= 0 || h <= 0) return;
    const int tx = (w + TILE - 1) / TILE, ty = (h + TILE - 1) / TILE;
    tiles_.assign(static_cast<std::size_t>(tx) * static_cast<std::size_t>(ty), 0);
    bool any = false;
    auto mark = [&](const SDL_Rect& b) {
        if (b.w <= 0 || b.h <= 0) return;
        const int x0 = std::max(0, b.x / TILE), y0 = std::max(0, b.y / TILE);
        const int x1 = std::min(tx - 1, (b.x + b.w - 1) / TILE), y1 = std::min(ty - 1, (b.y + b.h - 1) / TILE);
        if (b.x + b.w <= 0 || b.y + b.h <= 0 || x0 > x1 || y0 > y1) return;
        for (int y = y0; y <= y1; ++y)
            std::memset(&tiles_[static_cast<std::size_t>(y) * tx + x0], 1, static_cast<std::size_t>(x1 - x0) + 1);
        any = true;
    };
    if (fullNext_) {
        mark({0, 0, w, h});
    } else {
        // What both frames show in the same order stays; everything else is redrawn where it was and is.
        auto same = [](const Placed& a, const Placed& b) { return a.look == b.look && a.cmd.SameLook(b.cmd); };
        constexpr std::size_t LOOKAHEAD = 48;
        const std::vector<Placed>& now = placed_;
        const std::vector<Placed>& was = placedBefore_;
        std::size_t i = 0, j = 0;
        while (i < now.size() && j < was.size()) {
            if (same(now[i], was[j])) {
                ++i;
                ++j;
                continue;
            }
            std::size_t k = 1;
            while (k <= LOOKAHEAD && j + k < was.size() && !same(now[i], was[j + k])) ++k;
            if (k <= LOOKAHEAD && j + k < was.size()) {  // commands gone from the old frame
                for (std::size_t q = j; q < j + k; ++q) mark(was[q].bounds);
                j += k;
                continue;
            }
            k = 1;
            while (k <= LOOKAHEAD && i + k < now.size() && !same(now[i + k], was[j])) ++k;
            if (k <= LOOKAHEAD && i + k < now.size()) {  // commands new in this frame
                for (std::size_t q = i; q < i + k; ++q) mark(now[q].bounds);
                i += k;
                continue;
            }
            mark(now[i++].bounds);
            mark(was[j++].bounds);
        }
        for (; i < now.size(); ++i) mark(now[i].bounds);
        for (; j < was.size(); ++j) mark(was[j].bounds);
    }
    if (!any) return;
    // Runs of dirty tiles per tile row, grown downwards while the next row has the same run.
    std::vector<std::size_t> open, next;
    for (int y = 0; y < ty; ++y) {
        next.clear();
        const std::uint8_t* row = &tiles_[static_cast<std::size_t>(y) * tx];
        for (int x = 0; x < tx;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int e = x;
            while (e < tx && row[e]) ++e;
            bool grown = false;
            for (std::size_t idx : open) {
                SDL_Rect& r = out[idx];
                if (r.x == x && r.w == e - x && r.y + r.h == y) {
                    ++r.h;
                    next.push_back(idx);
                    grown = true;
                    break;
                }
            }
            if (!grown) {
                next.push_back(out.size());
                out.push_back({x, y, e - x, 1});
            }
            x = e;
        }
        open.swap(next);
    }
    for (SDL_Rect& r : out) {
        r.x *= TILE;
        r.y *= TILE;
        r.w = std::min(r.w * TILE, w - r.x);
        r.h = std::min(r.h * TILE, h - r.y);
    }
}

Painter::Shown SoftwarePainter::Paint(const DrawList& list) {
    ++frameNumber_;
    painted_ = true;
    const bool reference = pictures_.Bypassed();
    placedBefore_.swap(placed_);
    placed_.resize(list.commands.size());
    for (std::size_t i = 0; i < list.commands.size(); ++i) Place(list.commands[i], placed_[i]);
    const Rect viewport = Snap(list.viewport);
    const Color clear = Quantised(list.clear);
    pictures_.DropFresh();  // what placing text made to learn its size
    if (!(viewport == placedViewport_) || !(clear == placedClear_) || reference) fullNext_ = true;
    placedViewport_ = viewport;
    placedClear_ = clear;
    if (!reference) CarryResolved();
    Damage(damage_);
    fullNext_ = false;
    lastRedrawn_ = 0;
    Shown shown;
    if (damage_.empty()) {  // the window already shows this frame
        evictionsAtEnd_ = pictures_.Evictions();
        return shown;
    }

    SDL_Renderer* r = window_.Renderer();
    const SDL_Color bars = ToSdl(Darker(clear)), bg = ToSdl(clear);
    const SDL_Rect game{static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.w),
                        static_cast<int>(viewport.h)};
    // SDL's software renderer draws into the window's surface too; plain copies and fills are done by hand there.
    canvas_ = SDL_GetWindowSurface(window_.Window());
    if (!SoftBlit::CanDrawInto(canvas_)) canvas_ = nullptr;
    auto fill = [&](const SDL_Rect& area, SDL_Color c) {
        if (canvas_) {
            sdl_.Flush();
            SoftBlit::Fill(canvas_, area, area, (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b);
            return;
        }
        // Opaque fills as plain stores: the blending fill is several times slower per pixel.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(r, &area);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        sdl_.Queued();
    };
    auto resolved = [&](Placed& p) -> const PictureCache::Resolved& {
        // A command crossing several damaged areas is looked up once; what it found stays in the cache for the
        // rest of the frame. The reference drawing makes it again every time.
        if (p.resolvedIn != frameNumber_ || reference) {
            p.resolved = pictures_.Resolve(p.cmd);
            p.resolvedIn = frameNumber_;
        }
        return p.resolved;
    };
    // An opaque picture first and over the whole game (the background) hides the background colour.
    bool backdrop = false;
    if (!placed_.empty() && placed_[0].cmd.kind == DrawCommand::Kind::Sprite && placed_[0].cmd.rotation == 0.0f) {
        const Rect& b = placed_[0].cmd.rect;
        if (b.x <= static_cast<float>(game.x) && b.y <= static_cast<float>(game.y) &&
            b.x + b.w >= static_cast<float>(game.x + game.w) && b.y + b.h >= static_cast<float>(game.y + game.h)) {
            const PictureCache::Resolved& first = resolved(placed_[0]);
            backdrop = first.how == PictureCache::Resolved::How::Copy && first.entry && first.entry->opaque &&
                       (!first.modulate || first.mod.a == 255);
            pictures_.DropFresh();
        }
    }
    for (const SDL_Rect& d : damage_) {
        lastRedrawn_ += static_cast<long>(d.w) * d.h;
        SDL_RenderSetClipRect(r, &d);
        SDL_Rect inside;
        const bool inGame = SDL_IntersectRect(&d, &game, &inside);
        if (!inGame || !SDL_RectEquals(&inside, &d)) fill(d, bars);
        if (inGame && !backdrop) fill(inside, bg);
        if (!inGame) continue;
        SDL_RenderSetClipRect(r, &inside);
        clip_ = inside;
        for (Placed& p : placed_)
            if (SDL_HasIntersection(&p.bounds, &inside)) {
                Emit(p.cmd, resolved(p));
                pictures_.DropFresh();
            }
    }
    SDL_RenderSetClipRect(r, nullptr);
    sdl_.Flush(true);
    canvas_ = nullptr;
    evictionsAtEnd_ = pictures_.Evictions();
    shown.sent = true;
    shown.start = Now();
    SDL_UpdateWindowSurfaceRects(window_.Window(), damage_.data(), static_cast<int>(damage_.size()));
    shown.seconds = Now() - shown.start;
    return shown;
}

// Most commands are where they were or have only moved (the wall falling): what they are drawn with is the
// same as last frame, found again without building a single cache key, as long as no cached picture has
// been dropped since (so every picture last frame found is still there).
void SoftwarePainter::CarryResolved() {
    if (pictures_.Evictions() != evictionsAtEnd_) return;
    const std::size_t common = std::min(placed_.size(), placedBefore_.size());
    for (std::size_t i = 0; i < common; ++i) {
        Placed& now = placed_[i];
        const Placed& was = placedBefore_[i];
        // Nothing to draw may have been a matter of place (off screen): worked out again.
        if (was.resolvedIn + 1 != frameNumber_ || was.resolved.how == PictureCache::Resolved::How::Nothing) continue;
        const DrawCommand &a = now.cmd, &b = was.cmd;
        if (a.kind != b.kind || a.rect.w != b.rect.w || a.rect.h != b.rect.h || a.rotation != b.rotation ||
            !(a.color == b.color) || a.fontPx != b.fontPx || a.sprite != b.sprite || a.text != b.text)
            continue;
        now.resolved = was.resolved;
        // Placed rects are whole pixels, so every position worked out from them moves by the same amount.
        now.resolved.dst.x += a.rect.x - b.rect.x;
        now.resolved.dst.y += a.rect.y - b.rect.y;
        now.resolvedIn = frameNumber_;
        if (now.resolved.entry && now.resolved.cache) now.resolved.cache->Touch(*now.resolved.entry);
    }
}

void SoftwarePainter::Emit(const DrawCommand& c, const PictureCache::Resolved& r) {
    using How = PictureCache::Resolved::How;
    if (canvas_ && r.how == How::Copy && r.entry) {
        const TextureCache::Entry& e = *r.entry;
        // An untransformed copy of pixels in a layout SoftBlit takes: by hand, four pixels at a time.
        if (e.pixels && !r.modulate && r.rotation == 0.0f && r.dst.w == static_cast<float>(e.width) &&
            r.dst.h == static_cast<float>(e.height) && r.dst.x == std::floor(r.dst.x) &&
            r.dst.y == std::floor(r.dst.y) &&
            e.pixels->format->format == (e.opaque ? canvas_->format->format : Uint32{SDL_PIXELFORMAT_ARGB8888})) {
            sdl_.Flush();
            SoftBlit::Copy(canvas_, clip_, e.pixels, static_cast<int>(r.dst.x), static_cast<int>(r.dst.y), e.opaque);
            return;
        }
    }
    if (canvas_ && r.how == How::Direct && c.kind == DrawCommand::Kind::Fill && c.rotation == 0.0f) {
        // Placed rects are whole pixels.
        const SDL_Color col = ToSdl(c.color);
        const SDL_Rect rect{static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), static_cast<int>(c.rect.w),
                            static_cast<int>(c.rect.h)};
        const Uint32 rgb = (Uint32{col.r} << 16) | (Uint32{col.g} << 8) | col.b;
        sdl_.Flush();
        if (col.a == 255)
            SoftBlit::Fill(canvas_, clip_, rect, rgb);
        else
            SoftBlit::BlendFill(canvas_, clip_, rect, rgb, col.a);
        return;
    }
    sdl_.Emit(c, r);
}

void SoftwarePainter::DrawAgain(const DrawList& last) {
    if (!painted_) {
        sdl_.DrawWhole(last);
        return;
    }
    // The placed commands, so the picture is the one in the window.
    DrawList shown;
    shown.clear = placedClear_;
    shown.viewport = placedViewport_;
    for (const Placed& p : placed_) shown.commands.push_back(p.cmd);
    sdl_.DrawWhole(shown);
}

}  // namespace sumfall::platform
