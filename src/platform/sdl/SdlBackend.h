#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlTextMetrics.h"
#include "platform/sdl/SdlWindow.h"

namespace sumfall::platform {

// The players' backend: the window (SdlWindow), the pictures commands are drawn with (PictureCache), the painter
// chosen with the renderer (GpuPainter or SoftwarePainter), input, sound, screenshots and frame pacing.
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
    void PaceFrame() override;

    [[nodiscard]] const std::string& RendererName() const { return window_.RendererName(); }
    // True when frames are drawn into the window's own pixels and only the changed parts are redrawn and sent
    // (the software painter).
    [[nodiscard]] bool PartialRedraw() const { return window_.Software(); }
    // Window pixels redrawn by the last Render (0 when nothing changed on screen).
    [[nodiscard]] long LastRedrawnPixels() const;
    [[nodiscard]] FramePacer::Mode PacingMode() const { return pacer_.mode(); }
    [[nodiscard]] bool Reference() const { return reference_; }
    [[nodiscard]] SDL_Window* Window() const { return window_.Window(); }
    // The window's own pixels, which hold what it shows when frames are drawn into them (PartialRedraw);
    // null otherwise.
    [[nodiscard]] SDL_Surface* WindowPixels() const;
    [[nodiscard]] bool SoundOn() const { return audio_ && audio_->IsOpen(); }

    // Inside the asset folder: the sprites, and the font where the folder brings its own copy.
    static constexpr const char* SPRITE_DIR = "sprites";
    static constexpr const char* FONT_FILE = "fonts/DejaVuSans-Bold.ttf";

private:
    // The last frame drawn again over the whole window, for a window whose pixels were lost or not shown.
    void RedrawWhole();
    void RefreshSizes();

    bool reference_;
    SdlWindow window_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<SdlTextMetrics> metrics_;
    // After the window, so its pictures go before the renderer does.
    PictureCache pictures_;
    std::unique_ptr<Painter> painter_;
    SdlInput input_;
    std::unique_ptr<SdlAudio> audio_;

    DrawList last_;
    bool rendered_ = false;
    FramePacer pacer_;
    FramePacer::Mode lastMode_ = FramePacer::Mode::Probing;
    bool presented_ = false;
    double frameStart_ = 0.0;
    double workSeconds_ = 0.0;
    double presentSeconds_ = 0.0;
};

}  // namespace sumfall::platform
