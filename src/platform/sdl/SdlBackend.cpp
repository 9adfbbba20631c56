#include "platform/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/Services.h"
#include "platform/sdl/GpuPainter.h"
#include "platform/sdl/SoftwarePainter.h"

namespace sumfall::platform {

namespace {

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

SdlBackend::SdlBackend(const Settings& settings)
    : reference_(settings.reference),
      // The reference drawing is the software painter with nothing cached.
      window_({settings.width, settings.height, settings.fullscreen, settings.reference}),
      fonts_(std::make_unique<FontCache>(settings.fontFile.empty() ? settings.assetDir + "/" + FONT_FILE
                                                                   : settings.fontFile)),
      metrics_(std::make_unique<SdlTextMetrics>(*fonts_)),
      pictures_({settings.assetDir + "/" + SPRITE_DIR,
                 {settings.sprites.entries, settings.sprites.bytes},
                 {settings.texts.entries, settings.texts.bytes},
                 {settings.circles.entries, settings.circles.bytes},
                 window_.Software(),
                 settings.reference},
                window_, *fonts_),
      pacer_(window_.Vsync()) {
    // The painter, chosen once with the renderer.
    if (window_.Software())
        painter_ = std::make_unique<SoftwarePainter>(window_, pictures_);
    else
        painter_ = std::make_unique<GpuPainter>(window_, pictures_);
    lastMode_ = pacer_.mode();
    RefreshSizes();
    audio_ = std::make_unique<SdlAudio>();
    Services::Get().log().Info("Window open: renderer " + RendererName() + ", sound " + (SoundOn() ? "on" : "off") +
                               (reference_ ? ", reference drawing (nothing cached, every frame drawn whole)" : ""));
    frameStart_ = Painter::Now();
}

SdlBackend::~SdlBackend() = default;

SDL_Surface* SdlBackend::WindowPixels() const {
    return PartialRedraw() ? SDL_GetWindowSurface(window_.Window()) : nullptr;
}

long SdlBackend::LastRedrawnPixels() const { return painter_->LastRedrawnPixels(); }

void SdlBackend::RefreshSizes() {
    const IVec2 points = window_.PointSize();
    int dw = 0, dh = 0;
    if (SDL_GetRendererOutputSize(window_.Renderer(), &dw, &dh) != 0) {
        dw = points.x;
        dh = points.y;
    }
    input_.SetDrawableSize(std::max(1, dw), std::max(1, dh));
    input_.SetScale(points.x > 0 ? static_cast<float>(dw) / static_cast<float>(points.x) : 1.0f,
                    points.y > 0 ? static_cast<float>(dh) / static_cast<float>(points.y) : 1.0f);
}

IVec2 SdlBackend::WindowSize() const { return window_.OutputSize(); }

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    bool redraw = false;
    const Uint32 mine = SDL_GetWindowID(window_.Window());
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.windowID != mine) continue;  // another window's (tests open two)
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSizes();
            // The window's pixels were lost (resized) or not shown (hidden, covered, minimised): the engine
            // draws nothing while its picture stays the same, so the last frame is drawn whole here.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                redraw = true;
        }
        if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
            // The textures died with the device; they are made again as they are drawn.
            pictures_.Clear();
            redraw = true;
        }
        input_.Translate(e, out);
    }
    if (redraw) RedrawWhole();
}

void SdlBackend::RedrawWhole() {
    painter_->Invalidate();
    if (!rendered_) return;
    const DrawList again = last_;
    Render(again);
}

void SdlBackend::PlaySound(const std::string& clip, float volume) {
    if (audio_) audio_->Play(clip, volume);
}

void SdlBackend::Render(const DrawList& list) {
    // Pictures a frame found stay alive until the next frame.
    pictures_.NextFrame();
    last_ = list;
    rendered_ = true;
    const Painter::Shown shown = painter_->Paint(list);
    if (!shown.sent) return;
    presentSeconds_ = shown.seconds;
    workSeconds_ = shown.start - frameStart_;
    presented_ = true;
}

// ---------------------------------------------------------------- screenshots and pacing

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Log& log = Services::Get().log();
    SDL_Renderer* r = window_.Renderer();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) {
        log.Error(SdlError("No screenshot: the window has no size"));
        return false;
    }
    if (!rendered_) log.Warning("No frame was drawn yet; the screenshot shows an empty window");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log.Error(SdlError("No screenshot: out of memory"));
        return false;
    }
    // The frame is drawn again off screen, so the picture does not depend on what the window still shows.
    SDL_Texture* target = SDL_RenderTargetSupported(r)
                              ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                              : nullptr;
    if (target) SDL_SetRenderTarget(r, target);
    painter_->DrawAgain(last_);
    // Read before any present: afterwards the back buffer's content is undefined.
    const int read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
    if (target) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_DestroyTexture(target);
    }
    bool ok = read == 0;
    if (!ok) log.Error(SdlError("No screenshot: the pixels could not be read"));
    // The picture is made in memory and written here, every byte checked: the image library does not report a
    // write that fails (a full disk, /dev/full), so it would claim a picture that is not there.
    std::vector<unsigned char> png;
    if (ok) {
        SDL_RWops* memory = SDL_AllocRW();
        if (!memory) {
            log.Error(SdlError("No screenshot: out of memory"));
            ok = false;
        } else {
            memory->type = SDL_RWOPS_UNKNOWN;
            memory->hidden.unknown.data1 = &png;
            memory->size = [](SDL_RWops*) -> Sint64 { return -1; };
            memory->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
                // Only where it stands can be asked: the encoder writes straight through.
                const auto* bytes = static_cast<const std::vector<unsigned char>*>(rw->hidden.unknown.data1);
                return offset == 0 && whence != RW_SEEK_SET ? static_cast<Sint64>(bytes->size()) : -1;
            };
            memory->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
            memory->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
                auto* bytes = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
                const auto* from = static_cast<const unsigned char*>(data);
                bytes->insert(bytes->end(), from, from + size * count);
                return count;
            };
            memory->close = [](SDL_RWops* rw) -> int {
                SDL_FreeRW(rw);
                return 0;
            };
            if (IMG_SavePNG_RW(surface, memory, 1) != 0 || png.empty()) {
                log.Error(std::string("No screenshot: the picture could not be made: ") + IMG_GetError());
                ok = false;
            }
        }
    }
    SDL_FreeSurface(surface);
    if (!ok) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log.Error("No screenshot: cannot create " + path + ": " + std::strerror(errno));
        return false;
    }
    bool failed = std::fwrite(png.data(), 1, png.size(), file) != png.size() || std::fflush(file) != 0;
    int error = failed ? errno : 0;
    if (std::fclose(file) != 0) {
        if (!failed) error = errno;
        failed = true;
    }
    if (!failed) return true;
    log.Error("No screenshot: cannot write " + path + ": " + std::strerror(error != 0 ? error : EIO));
    // A torn picture is worth nothing; what stands behind a link (a device) is left alone.
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular)
        std::filesystem::remove(path, ec);
    return false;
}

void SdlBackend::PaceFrame() {
    const double now = Painter::Now();
    // A frame that sent nothing worked all the way to here.
    if (!presented_) {
        workSeconds_ = now - frameStart_;
        presentSeconds_ = 0.0;
    }
    const double sleep = pacer_.EndFrame(now, presented_, workSeconds_, presentSeconds_);
    presented_ = false;
    if (pacer_.mode() != lastMode_) {
        lastMode_ = pacer_.mode();
        const char* how = lastMode_ == FramePacer::Mode::Vsync   ? "the display's vsync"
                          : lastMode_ == FramePacer::Mode::Sleep ? "sleeping between frames"
                                                                 : "measuring";
        Services::Get().log().Info(std::string("Frame pacing: ") + how);
    }
    if (sleep >= 0.001) {
        // Idle, a touch or a key ends the wait at once, so the slower rate is never felt.
        if (pacer_.Idle())
            SDL_WaitEventTimeout(nullptr, static_cast<int>(sleep * 1000.0));
        else
            SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
    }
    frameStart_ = Painter::Now();
}

}  // namespace sumfall::platform
