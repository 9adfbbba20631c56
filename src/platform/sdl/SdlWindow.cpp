#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/Services.h"

namespace sumfall::platform {

namespace {

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Without a render device the GL drivers fall back to a CPU rasteriser that costs far more than SDL's own
// software renderer, so that one is chosen from the start.
bool HasGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// The GL renderer's context is current right after it is created; a CPU rasteriser names itself.
bool GlRunsOnTheCpu() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* raw = getString(0x1F01);  // GL_RENDERER
    if (!raw) return false;
    const std::string name = reinterpret_cast<const char*>(raw);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

}  // namespace

SdlWindow::SubsystemGuard::SubsystemGuard() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(SdlError("Cannot start the video system"));
}

SdlWindow::SubsystemGuard::~SubsystemGuard() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

SdlWindow::SdlWindow(const Settings& settings) {
    // Sprites are rasterised at their drawn size, but rotation and sub-pixel sizes still resample them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("Sumfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                   settings.height, flags));
    if (!window_) throw std::runtime_error(SdlError("Cannot open the window"));
    SDL_SetWindowMinimumSize(window_.get(), 200, 200);
    CreateRenderer(settings.software);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

void SdlWindow::CreateRenderer(bool software) {
    // SDL_RENDER_DRIVER in the environment overrides all of this inside SDL itself.
    const bool chosenOutside = EnvSet("SDL_RENDER_DRIVER");
    auto useSoftware = [] {
        // The window's own pixels, not a GL texture standing in for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    };
    if (!chosenOutside && (software || !HasGpuDevice())) {
        useSoftware();
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        SDL_RendererInfo probe;
        if (renderer_ && !chosenOutside && SDL_GetRendererInfo(renderer_.get(), &probe) == 0 && probe.name &&
            std::strncmp(probe.name, "opengl", 6) == 0 && GlRunsOnTheCpu()) {
            Services::Get().log().Info("The GL driver rasterises on the CPU; using the software renderer");
            renderer_.reset();
            useSoftware();
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw std::runtime_error(SdlError("Cannot create a renderer"));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        if (info.max_texture_width > 0 && info.max_texture_height > 0)
            maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
        // The software renderer reports vsync and ignores it.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && rendererName_ != "software";
    }
    software_ = rendererName_ == "software";
}

IVec2 SdlWindow::OutputSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) SDL_GetWindowSize(window_.get(), &w, &h);
    return {w, h};
}

IVec2 SdlWindow::PointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {w, h};
}

}  // namespace sumfall::platform
