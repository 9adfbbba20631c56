#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/Backend.h"

namespace sumfall::platform {

// The game's window and the SDL renderer drawing into it, chosen once: the GPU's when there is one that does
// not rasterise on the CPU, SDL's software renderer otherwise (or when asked for). Throws std::runtime_error
// when either cannot be had.
class SdlWindow {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        bool software = false;  // the software renderer whatever the machine has
    };
    explicit SdlWindow(const Settings& settings);

    [[nodiscard]] SDL_Window* Window() const { return window_.get(); }
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_.get(); }
    [[nodiscard]] const std::string& RendererName() const { return rendererName_; }
    // SDL's software renderer: it draws into the window's own pixels, which keep the last frame.
    [[nodiscard]] bool Software() const { return software_; }
    // Whether the renderer waits for the display's vsync when presenting.
    [[nodiscard]] bool Vsync() const { return vsync_; }
    [[nodiscard]] int MaxTextureSide() const { return maxTextureSide_; }
    // The drawable size in pixels (the window's size in points when the renderer cannot say).
    [[nodiscard]] IVec2 OutputSize() const;
    // The window's size in points.
    [[nodiscard]] IVec2 PointSize() const;
    [[nodiscard]] Uint32 PixelFormat() const { return SDL_GetWindowPixelFormat(window_.get()); }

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
    void CreateRenderer(bool software);

    SubsystemGuard subsystem_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::string rendererName_;
    bool software_ = false;
    bool vsync_ = false;
    int maxTextureSide_ = 4096;
};

}  // namespace sumfall::platform
