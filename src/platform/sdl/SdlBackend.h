#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlTextMetrics.h"
#include "platform/sdl/TextureCache.h"

namespace sumfall::platform {

// The players' backend: a window, a 2D renderer, text with DejaVu Sans Bold, sprites from SVG, sound.
// A window, renderer or font that cannot be had throws std::runtime_error saying why.
class SdlBackend : public Backend {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        // Holds sprites/<name>.svg.
        std::string assetDir;
        // The TrueType font the labels are drawn with (DejaVu Sans Bold); empty: assetDir's FONT_FILE.
        std::string fontFile;
        // Every frame drawn whole with every picture made afresh for each command: nothing cached, nothing
        // carried from the last frame. Slow; it is what the usual drawing must look like, pixel for pixel
        // (SUMFALL_RENDER_REFERENCE=1 in the game).
        bool reference = false;
        // The picture caches' budgets (tests shrink them so pictures are dropped and made again often).
        struct CacheLimits {
            std::size_t entries;
            std::size_t bytes;
        };
        // A screen of the game draws from about 4 MB (the background alone is 2.7 MB at 540 px); the rest
        // holds sizes, stretches and fades passing through.
        CacheLimits sprites{160, 5u << 20};
        CacheLimits texts{256, 3u << 19};
        // Circles in their colour; a fading particle makes one for each step of its fade.
        CacheLimits circles{192, 2u << 20};
    };

    explicit SdlBackend(const Settings& settings);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(std::vector<InputEvent>& out) override;
    [[nodiscard]] IVec2 WindowSize() const override;
    void Render(const DrawList& list) override;
    [[nodiscard]] TextMetrics& Metrics() override { return *metrics_; }
    void PlaySound(const std::string& clip, float volume) override;
    [[nodiscard]] bool SaveScreenshot(const std::string& path) override;

    // Called once a frame after the frame is drawn: sleeps to hold about 60 fps unless the display's vsync
    // already holds the loop there.
    void PaceFrame();

    [[nodiscard]] const std::string& RendererName() const { return rendererName_; }
    // True when frames are drawn into the window's own pixels and only the changed parts are redrawn and sent.
    [[nodiscard]] bool PartialRedraw() const { return partial_; }
    // Window pixels redrawn by the last Render (0 when nothing changed on screen).
    [[nodiscard]] long LastRedrawnPixels() const { return lastRedrawn_; }
    [[nodiscard]] FramePacer::Mode PacingMode() const { return pacer_.mode(); }
    [[nodiscard]] bool Reference() const { return reference_; }
    [[nodiscard]] SDL_Window* Window() const { return window_.get(); }
    // The window's own pixels, which hold what it shows when frames are drawn into them (PartialRedraw);
    // null otherwise.
    [[nodiscard]] SDL_Surface* WindowPixels() const;
    [[nodiscard]] bool SoundOn() const { return audio_ && audio_->IsOpen(); }

    // Inside the asset folder: the sprites, and the font where the folder brings its own copy.
    static constexpr const char* SPRITE_DIR = "sprites";
    static constexpr const char* FONT_FILE = "fonts/DejaVuSans-Bold.ttf";

private:
    struct SubsystemGuard {
        SubsystemGuard();
        ~SubsystemGuard();
    };
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    // An SVG file read once; rasterised again for every size it is drawn at.
    struct SvgSource {
        std::string bytes;
        int width = 0;  // intrinsic size, for the aspect
        int height = 0;
        bool ok = false;
    };

    // What a command comes to on screen: a cached picture copied to dst (tinted by mod when modulate, turned
    // about centre when there is one), a fill or shape drawn directly, or nothing.
    struct Resolved {
        enum class How { Nothing, Copy, Direct };
        How how = How::Nothing;
        const TextureCache::Entry* entry = nullptr;
        TextureCache* cache = nullptr;
        bool modulate = false;
        SDL_Color mod{255, 255, 255, 255};
        SDL_FRect dst{0, 0, 0, 0};
        float rotation = 0.0f;
        SDL_FPoint centre{0, 0};
        bool hasCentre = false;
    };

    // A command as the software renderer draws it: whole pixels, and the box of pixels it can touch.
    struct Placed {
        DrawCommand cmd;
        SDL_Rect bounds{0, 0, 0, 0};
        std::uint64_t look = 0;  // hash of what it shows, to compare quickly
        // Worked out the first time a frame draws it, for every damaged area it crosses, and carried on to the
        // next frame's command in the same place when that only moved and no cached picture was dropped.
        Resolved resolved;
        std::uint64_t resolvedIn = 0;
    };

    void CreateRenderer();
    // The last frame drawn again over the whole window, for a window whose pixels were lost or not shown.
    void RedrawWhole();
    void RefreshSizes();
    void Draw(const DrawList& list);
    void RenderPartial(const DrawList& list);
    void Place(const DrawCommand& c, Placed& out);
    void Damage(std::vector<SDL_Rect>& out);
    void DrawCommandNow(const DrawCommand& c);
    void Emit(const DrawCommand& c, const Resolved& r);
    void ToWindowLayout(SDL_Surface*& surface, bool opaque);
    // Sets out to draw base tinted by col: with SDL's colour modulation, or (software renderer) from a copy
    // of its pixels made once per tint.
    void Tint(Resolved& out, TextureCache& cache, const std::string& baseKey, const TextureCache::Entry& base,
              SDL_Color col);
    const TextureCache::Entry* Store(TextureCache& cache, const std::string& key, SDL_Surface* surface, bool opaque);
    // Every picture goes through these two: the cache, or (reference drawing) nothing found and a picture kept
    // only until the command that made it is drawn.
    const TextureCache::Entry* Lookup(TextureCache& cache, const std::string& key);
    const TextureCache::Entry& Keep(TextureCache& cache, const std::string& key, SDL_Texture* texture, int width,
                                    int height, bool opaque = false, SDL_Surface* pixels = nullptr);
    // Where a resolved command finds a texture for its picture: its cache, or none for a fresh one.
    TextureCache* CacheFor(TextureCache& cache) { return reference_ ? nullptr : &cache; }
    void DropFresh();
    // SDL's queued drawing done, before drawing by hand into the same pixels.
    void FlushSdl();
    void Copy(SDL_Texture* texture, const SDL_FRect& dst, float rotation, const SDL_FPoint* centre);
    void DrawFill(const DrawCommand& c);
    void DrawCircle(const DrawCommand& c);
    Resolved Resolve(const DrawCommand& c);
    bool ResolveCircleTexture(const DrawCommand& c, float r, Resolved& out);
    Resolved ResolveSprite(const DrawCommand& c);
    Resolved ResolveText(const DrawCommand& c);
    Resolved ResolveGlyph(const DrawCommand& c);
    const TextureCache::Entry* TextTexture(const std::string& text, int px);
    static std::string TextKey(const std::string& text, int px);
    // Text in white at px, in the layout the renderer blends fastest; null when it cannot be rendered.
    SDL_Surface* WhiteText(const std::string& text, int px);
    static constexpr const char* GLYPH_PREFIX = "glyph:";
    const SvgSource& Svg(const std::string& name);
    static SDL_Surface* Rasterise(const SvgSource& src, int w, int h);
    void ReportOnce(const std::string& what, const std::string& message);
    [[nodiscard]] static double Now();

    std::string assetDir_;
    SubsystemGuard subsystem_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::string rendererName_;
    int maxTextureSide_ = 4096;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<SdlTextMetrics> metrics_;
    // Declared after the renderer so their textures go before it does; bounded so a long session keeps a
    // steady footprint.
    TextureCache sprites_;
    TextureCache texts_;
    TextureCache circles_;
    // Reference drawing: the pictures of the command being drawn.
    std::deque<TextureCache::Entry> fresh_;
    bool reference_ = false;
    std::map<std::string, SvgSource> svgs_;
    std::set<std::string> reported_;
    SdlInput input_;
    std::unique_ptr<SdlAudio> audio_;

    DrawList last_;
    bool rendered_ = false;
    bool partial_ = false;
    bool fullNext_ = true;  // the window's pixels are not known to hold the last frame
    std::vector<Placed> placed_, placedBefore_;
    std::uint64_t frameNumber_ = 0;
    std::uint64_t evictionsAtEnd_ = 0;  // pictures dropped from the caches by the end of the last frame
    [[nodiscard]] std::uint64_t Evictions() const {
        return sprites_.evictions() + texts_.evictions() + circles_.evictions();
    }
    void CarryResolved();
    // While a partial frame is drawn: the window's pixels when SoftBlit can draw into them, and the area drawn.
    SDL_Surface* canvas_ = nullptr;
    SDL_Rect clip_{0, 0, 0, 0};
    bool sdlPending_ = false;
    std::vector<std::uint8_t> tiles_;
    std::vector<SDL_Rect> damage_;
    long lastRedrawn_ = 0;
    Rect placedViewport_;
    Color placedClear_;
    FramePacer pacer_{false};
    FramePacer::Mode lastMode_ = FramePacer::Mode::Probing;
    bool presented_ = false;
    double frameStart_ = 0.0;
    double workSeconds_ = 0.0;
    double presentSeconds_ = 0.0;
};

}  // namespace sumfall::platform
