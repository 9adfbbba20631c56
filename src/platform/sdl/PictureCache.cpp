#include "platform/sdl/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Services.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SdlWindow.h"

namespace sumfall::platform {

namespace {

// Sprite names come from code, but a name is still kept from walking out of the sprite folder.
bool SafeSpriteName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool AllOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
    }
    return true;
}

// The value of an attribute of the root element ("" when absent). A plain scan: std::regex trips GCC 12's
// maybe-uninitialized warning under the sanitizer build.
std::string SvgAttribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const std::size_t endQuote = tag.find(tag[i], i + 1);
        if (endQuote == std::string::npos) return {};
        return tag.substr(i + 1, endQuote - i - 1);
    }
    return {};
}

// Leading number of a text ("24px" gives 24); false when there is none.
bool LeadingNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str();
}

// width and height of an SVG from its root element, so its size is known without rasterising it.
bool SvgSize(const std::string& bytes, int& w, int& h) {
    const std::size_t open = bytes.find("<svg");
    if (open == std::string::npos) return false;
    const std::size_t close = bytes.find('>', open);
    const std::string tag = bytes.substr(open, close == std::string::npos ? std::string::npos : close - open);
    double fw = 0, fh = 0;
    if (LeadingNumber(SvgAttribute(tag, "width"), fw) && LeadingNumber(SvgAttribute(tag, "height"), fh)) {
        w = static_cast<int>(std::lround(fw));
        h = static_cast<int>(std::lround(fh));
    } else {
        std::string box = SvgAttribute(tag, "viewBox");
        for (char& c : box)
            if (c == ',') c = ' ';
        double x = 0, y = 0;
        std::istringstream in(box);
        if (!(in >> x >> y >> fw >> fh)) return false;
        w = static_cast<int>(std::lround(fw));
        h = static_cast<int>(std::lround(fh));
    }
    return w > 0 && h > 0;
}

}  // namespace

PictureCache::PictureCache(const Settings& settings, const SdlWindow& window, FontCache& fonts)
    : window_(window),
      fonts_(fonts),
      spriteDir_(settings.spriteDir),
      software_(settings.software),
      bypass_(settings.bypass),
      sprites_(settings.sprites.entries, settings.sprites.bytes),
      texts_(settings.texts.entries, settings.texts.bytes),
      circles_(settings.circles.entries, settings.circles.bytes) {}

PictureCache::~PictureCache() { DropFresh(); }

std::string PictureCache::Name(const Key& key, SDL_Color tint) {
    // The source last, after fields of fixed form, so no two keys spell the same name. Written out by hand:
    // every text drawn is looked up by name every frame it is placed.
    static constexpr char HEX[] = "0123456789abcdef";
    std::string name;
    name.reserve(32 + key.source.size());
    char number[16];
    name += key.kind;
    name.append(number, std::to_chars(number, number + sizeof number, key.w).ptr);
    name += 'x';
    name.append(number, std::to_chars(number, number + sizeof number, key.h).ptr);
    name += '#';
    for (const Uint8 channel : {tint.r, tint.g, tint.b, tint.a}) {
        name += HEX[channel >> 4];
        name += HEX[channel & 15];
    }
    name += '|';
    name += key.source;
    return name;
}

void PictureCache::NextFrame() {
    sprites_.NextFrame();
    texts_.NextFrame();
    circles_.NextFrame();
}

void PictureCache::Clear() {
    sprites_.Clear();
    texts_.Clear();
    circles_.Clear();
}

std::uint64_t PictureCache::Evictions() const {
    return sprites_.evictions() + texts_.evictions() + circles_.evictions();
}

void PictureCache::ReportOnce(const std::string& what, const std::string& message) {
    if (reported_.insert(what).second) Services::Get().log().Warning(message);
}

PictureCache::Resolved PictureCache::Resolve(const DrawCommand& c) {
    Resolved r;
    switch (c.kind) {
        case DrawCommand::Kind::Fill:
            r.how = Resolved::How::Direct;
            break;
        case DrawCommand::Kind::Circle: {
            const float radius = std::min(c.rect.w, c.rect.h) / 2.0f;
            if (radius <= 0.0f || c.color.a <= 0) break;
            if (!software_ || !ResolveCircle(c, radius, r)) r.how = Resolved::How::Direct;
            break;
        }
        case DrawCommand::Kind::Sprite:
            r = ResolveSprite(c);
            break;
        case DrawCommand::Kind::Text:
            r = ResolveText(c);
            break;
    }
    return r;
}

// The software renderer fills triangles one pixel at a time through its generic path, and again for every
// redrawn part a circle crosses; a picture of the circle in its colour, made once, is a plain blended copy.
// The same rim as the triangles: solid to half a pixel inside the radius, fading out to half a pixel outside.
bool PictureCache::ResolveCircle(const DrawCommand& c, float r, Resolved& out) {
    const int w = static_cast<int>(std::ceil(c.rect.w)), h = static_cast<int>(std::ceil(c.rect.h));
    constexpr int LARGEST = 512;
    if (w <= 0 || h <= 0 || w > LARGEST || h > LARGEST) return false;
    const SDL_Color col = ToSdl(c.color);
    char radius[24];
    std::snprintf(radius, sizeof radius, "%.3f", static_cast<double>(r));
    const std::string key = Name({'c', radius, w, h}, col);
    const TextureCache::Entry* entry = Find(circles_, key);
    if (!entry) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        const float inner = std::max(0.0f, r - 0.5f), outer = r + 0.5f;
        const float cx = c.rect.w / 2.0f, cy = c.rect.h / 2.0f;
        const Uint32 rgb = (Uint32{col.r} << 16) | (Uint32{col.g} << 8) | Uint32{col.b};
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < w; ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                const float cover = std::clamp((outer - d) / (outer - inner), 0.0f, 1.0f);
                const auto a = static_cast<Uint32>(std::lround(cover * static_cast<float>(col.a)));
                row[x] = (a << 24) | rgb;
            }
        }
        entry = &Keep(circles_, key, nullptr, w, h, false, s);
    }
    out.how = Resolved::How::Copy;
    out.entry = entry;
    out.cache = CacheFor(circles_);
    out.dst = {c.rect.x, c.rect.y, static_cast<float>(w), static_cast<float>(h)};
    return true;
}

const PictureCache::SvgSource& PictureCache::Svg(const std::string& name) {
    if (auto it = svgs_.find(name); it != svgs_.end()) return it->second;
    SvgSource& src = svgs_[name];
    if (!SafeSpriteName(name)) return src;
    const std::string path = spriteDir_ + "/" + name + ".svg";
    std::ifstream in(path, std::ios::binary);
    if (!in) return src;
    src.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Rasterising at the file's own size only to learn it costs more than the drawing (the background is
    // 1080 x 2520); the root element says it.
    if (SvgSize(src.bytes, src.width, src.height)) {
        src.ok = true;
        return src;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (s) {
        src.width = s->w;
        src.height = s->h;
        src.ok = s->w > 0 && s->h > 0;
        SDL_FreeSurface(s);
    }
    return src;
}

PictureCache::Resolved PictureCache::ResolveSprite(const DrawCommand& c) {
    Resolved out;
    if (c.rect.w <= 0 || c.rect.h <= 0 || c.color.a <= 0) return out;
    if (c.sprite.rfind(GLYPH_PREFIX, 0) == 0) return ResolveGlyph(c);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(window_.Renderer(), &outW, &outH);
    // Off screen, even turned: nothing to rasterise.
    const float reach = std::max(c.rect.w, c.rect.h);
    if (c.rect.x + c.rect.w + reach < 0 || c.rect.y + c.rect.h + reach < 0 ||
        c.rect.x - reach > static_cast<float>(outW) || c.rect.y - reach > static_cast<float>(outH))
        return out;

    const int maxSide = window_.MaxTextureSide();
    const int needW = std::clamp(static_cast<int>(std::ceil(c.rect.w)), 1, maxSide);
    const int needH = std::clamp(static_cast<int>(std::ceil(c.rect.h)), 1, maxSide);
    const SvgSource& src = Svg(c.sprite);
    if (!src.ok) {
        ReportOnce("sprite:" + c.sprite, "Sprite '" + c.sprite + "' is missing or unreadable (" + spriteDir_ + "/" +
                                             c.sprite + ".svg); it is not drawn");
        return out;
    }
    // nanosvg keeps the aspect and fits the smaller scale; ask for the larger so neither side is short.
    const float scale = std::max(static_cast<float>(needW) / static_cast<float>(src.width),
                                 static_cast<float>(needH) / static_cast<float>(src.height));
    // A hair under, so a sprite drawn at its own aspect comes out at exactly the drawn size and is copied,
    // not scaled, each frame.
    const int rw = std::clamp(static_cast<int>(std::ceil(static_cast<float>(src.width) * scale - 0.01f)), 1, maxSide);
    const int rh = std::clamp(static_cast<int>(std::ceil(static_cast<float>(src.height) * scale - 0.01f)), 1, maxSide);
    // Named after the rasterised size, not the drawn one: a bar stretched to a new width each frame (the life
    // bar draining) is the same picture scaled, not a new SVG to rasterise.
    Key drawnKey{'s', c.sprite, rw, rh};
    const std::string key = Name(drawnKey);
    const TextureCache::Entry* entry = Find(sprites_, key);
    if (!entry) {
        SDL_Surface* surface = Rasterise(src, rw, rh);
        // An opaque picture (the background) in the window's own format is a row copy to draw.
        const bool opaque = surface && software_ && AllOpaque(surface);
        if (surface && software_) ToWindowLayout(surface, opaque);
        entry = Store(sprites_, key, surface, opaque);
        if (!entry) {
            ReportOnce("raster:" + key, "Sprite '" + c.sprite + "' could not be drawn at " + std::to_string(needW) +
                                            "x" + std::to_string(needH) + ": " + SDL_GetError());
            return out;
        }
    }
    if (!entry->usable()) return out;
    // Stretched (a button or bar drawn at another aspect than its SVG's): the software renderer keeps a copy
    // scaled to the drawn size once, instead of scaling the whole picture on every redraw.
    if (software_ && entry->pixels && (entry->width != needW || entry->height != needH) &&
        c.rect.w == static_cast<float>(needW) && c.rect.h == static_cast<float>(needH)) {
        const Key exactKey{'z', c.sprite, needW, needH};
        const std::string exact = Name(exactKey);
        const TextureCache::Entry* scaled = Find(sprites_, exact);
        if (!scaled) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, needW, needH, 32, entry->pixels->format->format);
            if (s && SDL_SoftStretchLinear(entry->pixels, nullptr, s, nullptr) == 0)
                scaled = &Keep(sprites_, exact, nullptr, needW, needH, entry->opaque, s);
            else if (s)
                SDL_FreeSurface(s);
        }
        if (scaled) {
            entry = scaled;
            drawnKey = exactKey;
        }
    }
    out.how = Resolved::How::Copy;
    Tint(out, sprites_, drawnKey, *entry, ToSdl(c.color));
    out.dst = {c.rect.x, c.rect.y, c.rect.w, c.rect.h};
    out.rotation = c.rotation;
    return out;
}

// A line of text rendered white once and tinted when drawn, so a label that fades or changes colour reuses
// its picture; a failure is reported once and remembered.
const TextureCache::Entry* PictureCache::Text(const std::string& text, int px) {
    const std::string key = Name({'t', text, px, 0});
    if (const TextureCache::Entry* entry = Find(texts_, key)) return entry->usable() ? entry : nullptr;
    SDL_Surface* surface = WhiteText(text, px);
    const int w = surface ? surface->w : 0, h = surface ? surface->h : 0;
    const int maxSide = window_.MaxTextureSide();
    if (surface && (w > maxSide || h > maxSide)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    const TextureCache::Entry* entry = Store(texts_, key, surface, false);
    if (!entry) {
        ReportOnce("text:" + key, "Text '" + text + "' at " + std::to_string(px) +
                                      " px could not be drawn: " + (w > maxSide ? "too wide" : SDL_GetError()));
        Keep(texts_, key, nullptr, 0, 0);
    }
    return entry;
}

// The software painter keeps the pixels, drawn by hand (a texture is made of them only if SDL has to draw
// them turned or scaled); the GPU painter gets a texture.
const TextureCache::Entry* PictureCache::Store(TextureCache& cache, const std::string& name, SDL_Surface* surface,
                                               bool opaque) {
    if (!surface) return nullptr;
    if (software_) return &Keep(cache, name, nullptr, surface->w, surface->h, opaque, surface);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(window_.Renderer(), surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &Keep(cache, name, tex, w, h, opaque);
}

const TextureCache::Entry* PictureCache::Find(TextureCache& cache, const std::string& name) {
    return bypass_ ? nullptr : cache.Find(name);
}

const TextureCache::Entry& PictureCache::Keep(TextureCache& cache, const std::string& name, SDL_Texture* texture,
                                              int width, int height, bool opaque, SDL_Surface* pixels) {
    if (!bypass_) return cache.Insert(name, texture, width, height, opaque, pixels);
    TextureCache::Entry& e = fresh_.emplace_back();
    e.texture = texture;
    e.width = width;
    e.height = height;
    e.opaque = opaque;
    e.pixels = pixels;
    return e;
}

void PictureCache::DropFresh() {
    if (fresh_.empty()) return;
    SDL_RenderFlush(window_.Renderer());  // SDL may still hold a copy from one of them queued
    for (TextureCache::Entry& e : fresh_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.pixels) SDL_FreeSurface(e.pixels);
    }
    fresh_.clear();
}

void PictureCache::ToWindowLayout(SDL_Surface*& surface, bool opaque) {
    // SDL's fast blend and copy loops need the source in the window's channel order; nanosvg and SDL_ttf
    // give another, which falls to a per-pixel generic loop several times slower.
    const Uint32 window = window_.PixelFormat();
    if (window != SDL_PIXELFORMAT_RGB888 && window != SDL_PIXELFORMAT_ARGB8888) return;
    const Uint32 want = opaque ? window : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    if (surface->format->format == want) return;
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, want, 0)) {
        SDL_FreeSurface(surface);
        surface = converted;
    }
}

SDL_Surface* PictureCache::WhiteText(const std::string& text, int px) {
    TTF_Font* font = fonts_.At(px);
    SDL_Surface* surface = font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (surface && software_) ToWindowLayout(surface, false);
    return surface;
}

SDL_Surface* PictureCache::Rasterise(const SvgSource& src, int w, int h) {
    SDL_RWops* rwops = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
    SDL_Surface* surface = rwops ? IMG_LoadSizedSVG_RW(rwops, w, h) : nullptr;
    if (rwops) SDL_RWclose(rwops);
    return surface;
}

// A symbol sprite: the glyph from the game's font, as large as fits the rect, centred in it.
PictureCache::Resolved PictureCache::ResolveGlyph(const DrawCommand& c) {
    Resolved out;
    const std::string text = c.sprite.substr(std::char_traits<char>::length(GLYPH_PREFIX));
    if (text.empty()) return out;
    const int px = FontCache::PixelSize(c.rect.h * 0.82f);
    int shownPx = px;
    const TextureCache::Entry* entry = Text(text, px);
    if (!entry || entry->width <= 0 || entry->height <= 0) return out;
    float k = std::min(c.rect.w / static_cast<float>(entry->width), c.rect.h / static_cast<float>(entry->height));
    if (software_ && k != 1.0f) {
        // Drawn at the size that fits, the software renderer copies the glyph instead of scaling it each frame
        // (a digit in a cell came out a pixel short of its rect, and was scaled up by 5 % every time).
        const int fittedPx = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * k)));
        const TextureCache::Entry* fitted = fittedPx == px ? entry : Text(text, fittedPx);
        if (fitted && fitted->width <= c.rect.w && fitted->height <= c.rect.h) {
            entry = fitted;
            shownPx = fittedPx;
            k = 1.0f;
        } else if (k > 1.0f) {
            k = 1.0f;  // as rendered it fits already
        }
    }
    const float w = static_cast<float>(entry->width) * k, h = static_cast<float>(entry->height) * k;
    SDL_FRect dst{c.rect.x + (c.rect.w - w) / 2.0f, c.rect.y + (c.rect.h - h) / 2.0f, w, h};
    if (software_) {
        dst.x = std::floor(dst.x);
        dst.y = std::floor(dst.y);
    }
    out.how = Resolved::How::Copy;
    Tint(out, texts_, {'t', text, shownPx, 0}, *entry, ToSdl(c.color));
    out.dst = dst;
    out.rotation = c.rotation;
    return out;
}

PictureCache::Resolved PictureCache::ResolveText(const DrawCommand& c) {
    Resolved out;
    if (c.text.empty() || c.fontPx <= 0.0f || c.color.a <= 0) return out;
    const int px = FontCache::PixelSize(c.fontPx);
    const TextureCache::Entry* entry = Text(c.text, px);
    if (!entry) return out;
    const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
    out.how = Resolved::How::Copy;
    Tint(out, texts_, {'t', c.text, px, 0}, *entry, ToSdl(c.color));
    out.dst = {c.rect.x, c.rect.y + std::floor((c.rect.h - h) / 2.0f), w, h};
    out.centre = {c.rect.w / 2.0f, h / 2.0f};  // the rect's centre, seen from dst
    out.hasCentre = true;
    out.rotation = c.rotation;
    return out;
}

void PictureCache::Tint(Resolved& out, TextureCache& cache, const Key& baseKey, const TextureCache::Entry& base,
                        SDL_Color col) {
    out.cache = CacheFor(cache);
    out.entry = &base;
    out.modulate = false;
    if (col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255) return;
    // The background is big and rarely tinted; the GPU tints for free.
    if (base.opaque || !software_) {
        out.modulate = true;
        out.mod = col;
        return;
    }
    // A fading label or sprite would need a copy for every step of its fade; 32 steps look the same and keep
    // the copies few enough to stay in the cache.
    if (col.a < 255) col.a = static_cast<Uint8>(std::min(248, (col.a + 4) / 8 * 8));
    // A copy per tint, with the tint in its pixels: it is drawn by the plain blend like any other picture
    // (SDL's modulated copy goes through a per-channel loop several times slower, and rebuilds its blitter
    // whenever a texture's tint changes). Named by the base's key, not its address: an evicted picture's
    // address comes back for another one.
    const std::string key = Name(baseKey, col);
    if (const TextureCache::Entry* v = Find(cache, key)) {
        if (v->usable()) out.entry = v;
        return;
    }
    // Made from the pixels the software painter keeps of every picture.
    SDL_Surface* baked = base.pixels ? SDL_ConvertSurfaceFormat(base.pixels, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!baked) {
        out.modulate = true;
        out.mod = col;
        return;
    }
    for (int y = 0; y < baked->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(baked->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * baked->pitch);
        for (int x = 0; x < baked->w; ++x) {
            const Uint32 p = row[x];
            // As SDL modulates: each channel times the tint's, over 255, rounded down.
            const Uint32 a = ((p >> 24) & 0xFF) * col.a / 255, r = ((p >> 16) & 0xFF) * col.r / 255;
            const Uint32 g = ((p >> 8) & 0xFF) * col.g / 255, b = (p & 0xFF) * col.b / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    out.entry = &Keep(cache, key, nullptr, base.width, base.height, false, baked);
}

}  // namespace sumfall::platform
