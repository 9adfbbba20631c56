/*
 * Turns a draw list into SDL renderer calls: the bars, the viewport's background, then the
 * commands in list order, so later ones cover earlier ones. Each command is resolved by the
 * picture cache and then emitted as a texture copy, a directly drawn shape or nothing. SDL may
 * only queue this work, so pending_ remembers that there is some for Flush to carry out.
 */
#include "platform/sdl/GpuPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SdlWindow.h"

namespace sumfall::platform {

namespace {

// The bars beside a landscape window's game: the game's own background, a shade darker.
Color Darker(Color c) { return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1.0f}; }

// With y pointing down, a positive angle turns clockwise on screen: at 90 degrees a point right of
// the centre lands below it. SDL_RenderCopyExF turns the same way, so fills and pictures agree.
SDL_FPoint Rotate(SDL_FPoint p, SDL_FPoint centre, float cosA, float sinA) {
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * cosA - dy * sinA, centre.y + dx * sinA + dy * cosA};
}

}  // namespace

Painter::Shown GpuPainter::Paint(const DrawList& list) {
    DrawWhole(list);
    Shown shown;
    shown.sent = true;
    // The clock starts after the drawing calls, so the time covers the present alone, including
    // any wait for the display.
    shown.start = Now();
    SDL_RenderPresent(window_.Renderer());
    shown.seconds = Now() - shown.start;
    return shown;
}

void GpuPainter::DrawWhole(const DrawList& list) {
    SDL_Renderer* r = window_.Renderer();
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Color bars = ToSdl(Darker(list.clear));
    SDL_SetRenderDrawColor(r, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(r);
    const Rect& v = list.viewport;
    // With an empty viewport no clip is set, and the commands are drawn straight over the bar
    // colour.
    if (v.w > 0 && v.h > 0) {
        const SDL_Color bg = ToSdl(list.clear);
        SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
        const SDL_FRect area{v.x, v.y, v.w, v.h};
        SDL_RenderFillRectF(r, &area);
        // Nothing of the game spills into the bars.
        const SDL_Rect clip{static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)),
                            static_cast<int>(std::ceil(v.w)), static_cast<int>(std::ceil(v.h))};
        SDL_RenderSetClipRect(r, &clip);
    }
    for (const DrawCommand& c : list.commands) {
        Emit(c, pictures_.Resolve(c));
        // Has to follow Emit, which still reads the resolved picture.
        pictures_.DropFresh();
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void GpuPainter::Emit(const DrawCommand& c, const PictureCache::Resolved& r) {
    using How = PictureCache::Resolved::How;
    SDL_Renderer* renderer = window_.Renderer();
    switch (r.how) {
        case How::Nothing:
            return;
        case How::Copy: {
            if (!r.entry) return;
            const TextureCache::Entry& e = *r.entry;
            SDL_Texture* t = r.cache ? r.cache->TextureOf(e, renderer) : e.texture;
            // A fresh picture's texture lasts only for this copy.
            SDL_Texture* once = nullptr;
            if (!t && !r.cache && e.pixels && (once = SDL_CreateTextureFromSurface(renderer, e.pixels)))
                SDL_SetTextureBlendMode(t = once, SDL_BLENDMODE_BLEND);
            if (!t) return;
            // A texture keeps its last tint, so an untinted copy sets white at full alpha to undo
            // what an earlier command left.
            const SDL_Color m = r.modulate ? r.mod : SDL_Color{255, 255, 255, 255};
            // Opaque pictures skip blending unless the tint fades them. The mode also stays on the
            // texture, so it is chosen anew for each copy; otherwise a faded draw after a solid
            // one would come out solid.
            if (e.opaque) SDL_SetTextureBlendMode(t, m.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, m.r, m.g, m.b);
            SDL_SetTextureAlphaMod(t, m.a);
            Copy(t, r.dst, r.rotation, r.hasCentre ? &r.centre : nullptr);
            pending_ = true;
            if (once) SDL_DestroyTexture(once);  // after SDL has drawn what it queued with it
            return;
        }
        case How::Direct:
            if (c.kind == DrawCommand::Kind::Fill)
                DrawFill(c);
            else
                DrawCircle(c);
            pending_ = true;
            return;
    }
}

void GpuPainter::Flush(bool always) {
    // Only Emit and Queued raise pending_. The clear and background fill in DrawWhole do not, so a
    // caller that needs those done without any command passes always.
    if (!pending_ && !always) return;
    SDL_RenderFlush(window_.Renderer());
    pending_ = false;
}

void GpuPainter::Copy(SDL_Texture* texture, const SDL_FRect& dst, float rotation, const SDL_FPoint* centre) {
    // The software renderer turns every "Ex" copy into a rotation through scratch surfaces, even by 0 degrees.
    if (rotation == 0.0f)
        SDL_RenderCopyF(window_.Renderer(), texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(window_.Renderer(), texture, nullptr, &dst, rotation, centre, SDL_FLIP_NONE);
}

void GpuPainter::DrawFill(const DrawCommand& c) {
    if (c.rect.w <= 0 || c.rect.h <= 0 || c.color.a <= 0) return;
    SDL_Renderer* renderer = window_.Renderer();
    const SDL_Color col = ToSdl(c.color);
    if (c.rotation == 0.0f) {
        SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
        const SDL_FRect rect{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
        SDL_RenderFillRectF(renderer, &rect);
        return;
    }
    const SDL_FPoint centre{c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2};
    const float a = c.rotation * DEG_TO_RAD, cosA = std::cos(a), sinA = std::sin(a);
    const SDL_FPoint corners[4] = {{c.rect.x, c.rect.y},
                                   {c.rect.x + c.rect.w, c.rect.y},
                                   {c.rect.x + c.rect.w, c.rect.y + c.rect.h},
                                   {c.rect.x, c.rect.y + c.rect.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {Rotate(corners[i], centre, cosA, sinA), col, {0, 0}};
    // The corners run round the rectangle, so these two triangles share the diagonal from corner 0
    // to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
}

void GpuPainter::DrawCircle(const DrawCommand& c) {
    // The circle fits the shorter side and sits in the middle: a 100 by 60 rect gives radius 30.
    const float r = std::min(c.rect.w, c.rect.h) / 2.0f;
    if (r <= 0.0f || c.color.a <= 0) return;
    const SDL_FPoint centre{c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2};
    // Enough segments that a chord never sags by a quarter pixel, and a one-pixel rim fading out so the edge
    // is smooth without multisampling.
    const int n = std::clamp(static_cast<int>(std::ceil(3.1416f * std::sqrt(2.0f * r))) + 8, 12, 256);
    // As an example of the count above, a radius of 50 gives ceil(31.416) + 8 = 40 segments.
    const SDL_Color solid = ToSdl(c.color);
    // Keeps the same red, green and blue, so the rim changes only in opacity and no other colour
    // bleeds into the edge.
    SDL_Color clear = solid;
    clear.a = 0;
    // The rim straddles the true radius: for r = 10 the colour is solid up to 9.5 and gone at
    // 10.5.
    const float inner = std::max(0.0f, r - 0.5f), outer = r + 0.5f;
    std::vector<SDL_Vertex> v;
    v.reserve(1 + 2 * static_cast<std::size_t>(n));
    // Vertex 0 is the centre. Step i then adds its inner point at 1 + 2i and its outer point at 2
    // + 2i, and the index loop below relies on that order.
    v.push_back({centre, solid, {0, 0}});
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        const float cx = std::cos(a), sy = std::sin(a);
        v.push_back({{centre.x + cx * inner, centre.y + sy * inner}, solid, {0, 0}});
        v.push_back({{centre.x + cx * outer, centre.y + sy * outer}, clear, {0, 0}});
    }
    std::vector<int> idx;
    idx.reserve(static_cast<std::size_t>(n) * 9);
    for (int i = 0; i < n; ++i) {
        const int in0 = 1 + 2 * i, out0 = in0 + 1;
        // The modulo closes the ring: with n = 12 the last segment runs from points 23 and 24 back
        // to 1 and 2.
        const int in1 = 1 + 2 * ((i + 1) % n), out1 = in1 + 1;
        // One triangle is the segment's wedge of the solid disc; the other two make up its piece
        // of the rim.
        idx.insert(idx.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
    }
    SDL_RenderGeometry(window_.Renderer(), nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

}  // namespace sumfall::platform
