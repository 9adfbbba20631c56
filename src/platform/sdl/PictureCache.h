#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "platform/DrawList.h"
#include "platform/sdl/TextureCache.h"

namespace sumfall::platform {

class FontCache;
class SdlWindow;

// The pictures draw commands are made of (sprites from SVG, text and symbol glyphs in the game's font,
// circles, tinted copies), each made once and kept under one key: what it shows, its size and its tint.
// Bypassed, every picture is made afresh for the command that asks and dropped once it is drawn (the reference
// drawing). For the software painter pictures are kept as pixels in the window's layout; for the GPU painter
// as textures.
class PictureCache {
public:
    // The budgets of the three kinds: a screen draws from a few sprites, many texts and many circles.
    struct Limits {
        std::size_t entries;
        std::size_t bytes;
    };
    struct Settings {
        std::string spriteDir;  // holds <name>.svg
        Limits sprites;
        Limits texts;
        Limits circles;
        bool software = false;  // kept for the software painter
        bool bypass = false;    // nothing kept: the reference drawing
    };
    PictureCache(const Settings& settings, const SdlWindow& window, FontCache& fonts);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // What a command comes to on screen: a picture copied to dst (tinted by mod when modulate, turned about
    // centre when there is one), a fill or shape drawn directly, or nothing.
    struct Resolved {
        enum class How { Nothing, Copy, Direct };
        How how = How::Nothing;
        const TextureCache::Entry* entry = nullptr;
        TextureCache* cache = nullptr;  // where the entry's texture is kept; null: a fresh picture
        bool modulate = false;
        SDL_Color mod{255, 255, 255, 255};
        SDL_FRect dst{0, 0, 0, 0};
        float rotation = 0.0f;
        SDL_FPoint centre{0, 0};
        bool hasCentre = false;
    };
    [[nodiscard]] Resolved Resolve(const DrawCommand& c);
    // A line of text in white at px; null when it cannot be rendered.
    [[nodiscard]] const TextureCache::Entry* Text(const std::string& text, int px);

    // Pictures a frame found stay until the next frame.
    void NextFrame();
    // The renderer's textures died with its device: everything is made again as it is drawn.
    void Clear();
    // Counts pictures dropped so far: everything found earlier is still kept while this stays the same.
    [[nodiscard]] std::uint64_t Evictions() const;
    // Frees the fresh pictures made since the last call (bypassed: what the command just drawn used).
    void DropFresh();
    [[nodiscard]] bool Bypassed() const { return bypass_; }

private:
    // The key rule: a picture is what it shows (kind and source), its size in pixels and its tint.
    struct Key {
        char kind;           // 's' sprite rasterised, 'z' sprite stretched, 't' text, 'c' circle
        std::string source;  // sprite name, text, or a circle's radius
        int w;               // text: the font's pixel size
        int h;
    };
    [[nodiscard]] static std::string Name(const Key& key, SDL_Color tint = {255, 255, 255, 255});

    // An SVG file read once; rasterised again for every size it is drawn at.
    struct SvgSource {
        std::string bytes;
        int width = 0;  // intrinsic size, for the aspect
        int height = 0;
        bool ok = false;
    };
    const SvgSource& Svg(const std::string& name);
    static SDL_Surface* Rasterise(const SvgSource& src, int w, int h);
    // Text in white at px, in the layout the renderer blends fastest; null when it cannot be rendered.
    SDL_Surface* WhiteText(const std::string& text, int px);
    void ToWindowLayout(SDL_Surface*& surface, bool opaque);

    bool ResolveCircle(const DrawCommand& c, float r, Resolved& out);
    Resolved ResolveSprite(const DrawCommand& c);
    Resolved ResolveText(const DrawCommand& c);
    Resolved ResolveGlyph(const DrawCommand& c);
    // Sets out to draw base tinted by col: with SDL's colour modulation, or (software) from a copy of its pixels
    // made once per tint.
    void Tint(Resolved& out, TextureCache& cache, const Key& baseKey, const TextureCache::Entry& base, SDL_Color col);

    // Every picture goes through these: the cache, or (bypassed) nothing found and a picture kept only until
    // the command that made it is drawn.
    const TextureCache::Entry* Find(TextureCache& cache, const std::string& name);
    const TextureCache::Entry& Keep(TextureCache& cache, const std::string& name, SDL_Texture* texture, int width,
                                    int height, bool opaque = false, SDL_Surface* pixels = nullptr);
    // Takes the surface: kept as pixels (software) or made into a texture; null when there is nothing to keep.
    const TextureCache::Entry* Store(TextureCache& cache, const std::string& name, SDL_Surface* surface, bool opaque);
    TextureCache* CacheFor(TextureCache& cache) { return bypass_ ? nullptr : &cache; }
    void ReportOnce(const std::string& what, const std::string& message);

    static constexpr const char* GLYPH_PREFIX = DrawCommand::GLYPH_PREFIX;

    const SdlWindow& window_;
    FontCache& fonts_;
    std::string spriteDir_;
    bool software_;
    bool bypass_;
    TextureCache sprites_;
    TextureCache texts_;
    TextureCache circles_;
    std::deque<TextureCache::Entry> fresh_;
    std::map<std::string, SvgSource> svgs_;
    std::set<std::string> reported_;
};

}  // namespace sumfall::platform
