#include "platform/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/Services.h"
#include "platform/sdl/SoftBlit.h"

namespace sumfall::platform {

namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// The bars beside a landscape window's game: the game's own background, a shade darker.
Color Darker(Color c) { return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1.0f}; }

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Sprite names come from code, but a name is still kept from walking out of the sprite folder.
bool SafeSpriteName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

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

// Whole pixels, as the software renderer draws them. Corner and size are rounded apart, so a moving sprite
// keeps its size (and its cached texture) and only changes the frames it crosses a pixel.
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

bool AllOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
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

SDL_FPoint Rotate(SDL_FPoint p, SDL_FPoint centre, float cosA, float sinA) {
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * cosA - dy * sinA, centre.y + dx * sinA + dy * cosA};
}

}  // namespace

SdlBackend::SubsystemGuard::SubsystemGuard() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(SdlError("Cannot start the video system"));
}

SdlBackend::SubsystemGuard::~SubsystemGuard() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

SdlBackend::SdlBackend(const Settings& settings)
    : assetDir_(settings.assetDir),
      sprites_(settings.sprites.entries, settings.sprites.bytes),
      texts_(settings.texts.entries, settings.texts.bytes),
      circles_(settings.circles.entries, settings.circles.bytes),
      reference_(settings.reference) {
    // Sprites are rasterised at their drawn size, but rotation and sub-pixel sizes still resample them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("Sumfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                   settings.height, flags));
    if (!window_) throw std::runtime_error(SdlError("Cannot open the window"));
    SDL_SetWindowMinimumSize(window_.get(), 200, 200);

    CreateRenderer();
    lastMode_ = pacer_.mode();
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);

    fonts_ = std::make_unique<FontCache>(settings.fontFile.empty() ? assetDir_ + "/" + FONT_FILE : settings.fontFile);
    metrics_ = std::make_unique<SdlTextMetrics>(*fonts_);
    RefreshSizes();
    audio_ = std::make_unique<SdlAudio>();
    Services::Get().log().Info("Window open: renderer " + rendererName_ + ", sound " + (SoundOn() ? "on" : "off") +
                               (reference_ ? ", reference drawing (nothing cached, every frame drawn whole)" : ""));
    frameStart_ = Now();
}

SdlBackend::~SdlBackend() { DropFresh(); }

SDL_Surface* SdlBackend::WindowPixels() const { return partial_ ? SDL_GetWindowSurface(window_.get()) : nullptr; }

void SdlBackend::CreateRenderer() {
    // SDL_RENDER_DRIVER in the environment overrides all of this inside SDL itself.
    const bool chosenOutside = EnvSet("SDL_RENDER_DRIVER");
    auto useSoftware = [] {
        // The window's own pixels, not a GL texture standing in for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    };
    if (!chosenOutside && !HasGpuDevice()) {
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
        pacer_ = FramePacer((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && rendererName_ != "software");
    }
    // The software renderer draws straight into the window's pixels, which keep the last frame: only what
    // changed needs drawing and sending.
    partial_ = rendererName_ == "software";
}

double SdlBackend::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::RefreshSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh) != 0) {
        dw = ww;
        dh = wh;
    }
    input_.SetDrawableSize(std::max(1, dw), std::max(1, dh));
    input_.SetScale(ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f,
                    wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f);
}

IVec2 SdlBackend::WindowSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) SDL_GetWindowSize(window_.get(), &w, &h);
    return {w, h};
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    bool redraw = false;
    const Uint32 mine = SDL_GetWindowID(window_.get());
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
            sprites_.Clear();
            texts_.Clear();
            circles_.Clear();
            redraw = true;
        }
        input_.Translate(e, out);
    }
    if (redraw) RedrawWhole();
}

void SdlBackend::RedrawWhole() {
    fullNext_ = true;
    if (!rendered_) return;
    const DrawList again = last_;
    Render(again);
}

void SdlBackend::PlaySound(const std::string& clip, float volume) {
    if (audio_) audio_->Play(clip, volume);
}

void SdlBackend::ReportOnce(const std::string& what, const std::string& message) {
    if (reported_.insert(what).second) Services::Get().log().Warning(message);
}

// ---------------------------------------------------------------- drawing

void SdlBackend::Render(const DrawList& list) {
    // Textures a frame found stay alive until the next frame.
    ++frameNumber_;
    sprites_.NextFrame();
    texts_.NextFrame();
    circles_.NextFrame();
    last_ = list;
    rendered_ = true;
    if (partial_) {
        RenderPartial(list);
        return;
    }
    Draw(list);
    const double presentStart = Now();
    SDL_RenderPresent(renderer_.get());
    presentSeconds_ = Now() - presentStart;
    workSeconds_ = presentStart - frameStart_;
    presented_ = true;
}

void SdlBackend::Place(const DrawCommand& c, Placed& out) {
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
        const TextureCache::Entry* e = p.text.empty() ? nullptr : TextTexture(p.text, static_cast<int>(p.fontPx));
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

void SdlBackend::Damage(std::vector<SDL_Rect>& out) {
    constexpr int TILE = 16;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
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
            std::memset(&tiles_[static_cast<std::size_t>(y) * tx + x0], 1, static_cast<std::size_t>(x1 - x0 + 1));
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

void SdlBackend::RenderPartial(const DrawList& list) {
    placedBefore_.swap(placed_);
    placed_.resize(list.commands.size());
    for (std::size_t i = 0; i < list.commands.size(); ++i) Place(list.commands[i], placed_[i]);
    const Rect viewport = Snap(list.viewport);
    const Color clear = Quantised(list.clear);
    DropFresh();  // what placing text made to learn its size
    if (!(viewport == placedViewport_) || !(clear == placedClear_) || reference_) fullNext_ = true;
    placedViewport_ = viewport;
    placedClear_ = clear;
    if (!reference_) CarryResolved();
    Damage(damage_);
    fullNext_ = false;
    lastRedrawn_ = 0;
    if (damage_.empty()) {  // the window already shows this frame
        evictionsAtEnd_ = Evictions();
        return;
    }

    SDL_Renderer* r = renderer_.get();
    const SDL_Color bars = ToSdl(Darker(clear)), bg = ToSdl(clear);
    const SDL_Rect game{static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.w),
                        static_cast<int>(viewport.h)};
    // The software renderer draws into the window's surface too; plain copies and fills are done by hand there.
    canvas_ = SDL_GetWindowSurface(window_.get());
    if (!SoftBlit::CanDrawInto(canvas_)) canvas_ = nullptr;
    auto fill = [&](const SDL_Rect& area, SDL_Color c) {
        if (canvas_) {
            FlushSdl();
            SoftBlit::Fill(canvas_, area, area, (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b);
            return;
        }
        // Opaque fills as plain stores: the blending fill is several times slower per pixel.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(r, &area);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        sdlPending_ = true;
    };
    auto resolved = [&](Placed& p) -> const Resolved& {
        // A command crossing several damaged areas is looked up once; what it found stays in the caches for
        // the rest of the frame. Reference drawing makes it again every time.
        if (p.resolvedIn != frameNumber_ || reference_) {
            p.resolved = Resolve(p.cmd);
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
            const Resolved& first = resolved(placed_[0]);
            backdrop = first.how == Resolved::How::Copy && first.entry && first.entry->opaque &&
                       (!first.modulate || first.mod.a == 255);
            DropFresh();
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
                DropFresh();
            }
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderFlush(r);
    sdlPending_ = false;
    canvas_ = nullptr;
    evictionsAtEnd_ = Evictions();
    const double presentStart = Now();
    SDL_UpdateWindowSurfaceRects(window_.get(), damage_.data(), static_cast<int>(damage_.size()));
    presentSeconds_ = Now() - presentStart;
    workSeconds_ = presentStart - frameStart_;
    presented_ = true;
}

// Most commands are where they were or have only moved (the wall falling): what they are drawn with is the
// same as last frame, found again without building a single cache key, as long as no cached picture has
// been dropped since (so every picture last frame found is still there).
void SdlBackend::CarryResolved() {
    if (Evictions() != evictionsAtEnd_) return;
    const std::size_t common = std::min(placed_.size(), placedBefore_.size());
    for (std::size_t i = 0; i < common; ++i) {
        Placed& now = placed_[i];
        const Placed& was = placedBefore_[i];
        // Nothing to draw may have been a matter of place (off screen): worked out again.
        if (was.resolvedIn + 1 != frameNumber_ || was.resolved.how == Resolved::How::Nothing) continue;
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

void SdlBackend::Copy(SDL_Texture* texture, const SDL_FRect& dst, float rotation, const SDL_FPoint* centre) {
    // The software renderer turns every "Ex" copy into a rotation through scratch surfaces, even by 0 degrees.
    if (rotation == 0.0f)
        SDL_RenderCopyF(renderer_.get(), texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_.get(), texture, nullptr, &dst, rotation, centre, SDL_FLIP_NONE);
}

void SdlBackend::ToWindowLayout(SDL_Surface*& surface, bool opaque) {
    // SDL's fast blend and copy loops need the source in the window's channel order; nanosvg and SDL_ttf
    // give another, which falls to a per-pixel generic loop several times slower.
    const Uint32 window = SDL_GetWindowPixelFormat(window_.get());
    if (window != SDL_PIXELFORMAT_RGB888 && window != SDL_PIXELFORMAT_ARGB8888) return;
    const Uint32 want = opaque ? window : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    if (surface->format->format == want) return;
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, want, 0)) {
        SDL_FreeSurface(surface);
        surface = converted;
    }
}

void SdlBackend::DrawCommandNow(const DrawCommand& c) {
    Emit(c, Resolve(c));
    DropFresh();
}

SdlBackend::Resolved SdlBackend::Resolve(const DrawCommand& c) {
    Resolved r;
    switch (c.kind) {
        case DrawCommand::Kind::Fill:
            r.how = Resolved::How::Direct;
            break;
        case DrawCommand::Kind::Circle: {
            const float radius = std::min(c.rect.w, c.rect.h) / 2.0f;
            if (radius <= 0.0f || c.color.a <= 0) break;
            if (!partial_ || !ResolveCircleTexture(c, radius, r)) r.how = Resolved::How::Direct;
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

void SdlBackend::Emit(const DrawCommand& c, const Resolved& r) {
    switch (r.how) {
        case Resolved::How::Nothing:
            return;
        case Resolved::How::Copy: {
            if (!r.entry) return;
            const TextureCache::Entry& e = *r.entry;
            // An untransformed copy of pixels in a layout SoftBlit takes: by hand, four pixels at a time.
            if (canvas_ && e.pixels && !r.modulate && r.rotation == 0.0f && r.dst.w == static_cast<float>(e.width) &&
                r.dst.h == static_cast<float>(e.height) && r.dst.x == std::floor(r.dst.x) &&
                r.dst.y == std::floor(r.dst.y) &&
                e.pixels->format->format == (e.opaque ? canvas_->format->format : Uint32{SDL_PIXELFORMAT_ARGB8888})) {
                FlushSdl();
                SoftBlit::Copy(canvas_, clip_, e.pixels, static_cast<int>(r.dst.x), static_cast<int>(r.dst.y),
                               e.opaque);
                return;
            }
            SDL_Texture* t = r.cache ? r.cache->TextureOf(e, renderer_.get()) : e.texture;
            // A fresh picture's texture lasts only for this copy.
            SDL_Texture* once = nullptr;
            if (!t && !r.cache && e.pixels && (once = SDL_CreateTextureFromSurface(renderer_.get(), e.pixels)))
                SDL_SetTextureBlendMode(t = once, SDL_BLENDMODE_BLEND);
            if (!t) return;
            const SDL_Color m = r.modulate ? r.mod : SDL_Color{255, 255, 255, 255};
            if (e.opaque) SDL_SetTextureBlendMode(t, m.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, m.r, m.g, m.b);
            SDL_SetTextureAlphaMod(t, m.a);
            Copy(t, r.dst, r.rotation, r.hasCentre ? &r.centre : nullptr);
            sdlPending_ = true;
            if (once) SDL_DestroyTexture(once);  // after SDL has drawn what it queued with it
            return;
        }
        case Resolved::How::Direct:
            if (c.kind == DrawCommand::Kind::Fill && canvas_ && c.rotation == 0.0f) {
                // Placed rects are whole pixels.
                const SDL_Color col = ToSdl(c.color);
                const SDL_Rect rect{static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), static_cast<int>(c.rect.w),
                                    static_cast<int>(c.rect.h)};
                const Uint32 rgb = (Uint32{col.r} << 16) | (Uint32{col.g} << 8) | col.b;
                FlushSdl();
                if (col.a == 255)
                    SoftBlit::Fill(canvas_, clip_, rect, rgb);
                else
                    SoftBlit::BlendFill(canvas_, clip_, rect, rgb, col.a);
                return;
            }
            if (c.kind == DrawCommand::Kind::Fill)
                DrawFill(c);
            else
                DrawCircle(c);
            sdlPending_ = true;
            return;
    }
}

void SdlBackend::FlushSdl() {
    if (!sdlPending_) return;
    SDL_RenderFlush(renderer_.get());
    sdlPending_ = false;
}

void SdlBackend::Draw(const DrawList& list) {
    SDL_Renderer* r = renderer_.get();
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Color bars = ToSdl(Darker(list.clear));
    SDL_SetRenderDrawColor(r, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(r);
    const Rect& v = list.viewport;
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
    for (const DrawCommand& c : list.commands) DrawCommandNow(c);
    SDL_RenderSetClipRect(r, nullptr);
}

void SdlBackend::DrawFill(const DrawCommand& c) {
    if (c.rect.w <= 0 || c.rect.h <= 0 || c.color.a <= 0) return;
    const SDL_Color col = ToSdl(c.color);
    if (c.rotation == 0.0f) {
        SDL_SetRenderDrawColor(renderer_.get(), col.r, col.g, col.b, col.a);
        const SDL_FRect rect{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
        SDL_RenderFillRectF(renderer_.get(), &rect);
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
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_.get(), nullptr, v, 4, indices, 6);
}

void SdlBackend::DrawCircle(const DrawCommand& c) {
    const float r = std::min(c.rect.w, c.rect.h) / 2.0f;
    if (r <= 0.0f || c.color.a <= 0) return;
    const SDL_FPoint centre{c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2};
    // Enough segments that a chord never sags by a quarter pixel, and a one-pixel rim fading out so the edge
    // is smooth without multisampling.
    const int n = std::clamp(static_cast<int>(std::ceil(3.1416f * std::sqrt(2.0f * r))) + 8, 12, 256);
    const SDL_Color solid = ToSdl(c.color);
    SDL_Color clear = solid;
    clear.a = 0;
    const float inner = std::max(0.0f, r - 0.5f), outer = r + 0.5f;
    std::vector<SDL_Vertex> v;
    v.reserve(1 + 2 * static_cast<std::size_t>(n));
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
        const int in1 = 1 + 2 * ((i + 1) % n), out1 = in1 + 1;
        idx.insert(idx.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
    }
    SDL_RenderGeometry(renderer_.get(), nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// The software renderer fills triangles one pixel at a time through its generic path, and again for every
// redrawn part a circle crosses; a picture of the circle in its colour, made once, is a plain blended copy.
// The same rim as the triangles: solid to half a pixel inside the radius, fading out to half a pixel outside.
bool SdlBackend::ResolveCircleTexture(const DrawCommand& c, float r, Resolved& out) {
    const int w = static_cast<int>(std::ceil(c.rect.w)), h = static_cast<int>(std::ceil(c.rect.h));
    constexpr int LARGEST = 512;
    if (w <= 0 || h <= 0 || w > LARGEST || h > LARGEST) return false;
    const SDL_Color col = ToSdl(c.color);
    char key[48];
    std::snprintf(key, sizeof key, "%dx%d:%.3f#%02x%02x%02x%02x", w, h, static_cast<double>(r), col.r, col.g, col.b,
                  col.a);
    const TextureCache::Entry* entry = Lookup(circles_, key);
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

const SdlBackend::SvgSource& SdlBackend::Svg(const std::string& name) {
    if (auto it = svgs_.find(name); it != svgs_.end()) return it->second;
    SvgSource& src = svgs_[name];
    if (!SafeSpriteName(name)) return src;
    const std::string path = assetDir_ + "/sprites/" + name + ".svg";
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

SdlBackend::Resolved SdlBackend::ResolveSprite(const DrawCommand& c) {
    Resolved out;
    if (c.rect.w <= 0 || c.rect.h <= 0 || c.color.a <= 0) return out;
    if (c.sprite.rfind(GLYPH_PREFIX, 0) == 0) return ResolveGlyph(c);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    // Off screen, even turned: nothing to rasterise.
    const float reach = std::max(c.rect.w, c.rect.h);
    if (c.rect.x + c.rect.w + reach < 0 || c.rect.y + c.rect.h + reach < 0 ||
        c.rect.x - reach > static_cast<float>(outW) || c.rect.y - reach > static_cast<float>(outH))
        return out;

    const int needW = std::clamp(static_cast<int>(std::ceil(c.rect.w)), 1, maxTextureSide_);
    const int needH = std::clamp(static_cast<int>(std::ceil(c.rect.h)), 1, maxTextureSide_);
    const SvgSource& src = Svg(c.sprite);
    if (!src.ok) {
        ReportOnce("sprite:" + c.sprite, "Sprite '" + c.sprite + "' is missing or unreadable (" + assetDir_ +
                                             "/sprites/" + c.sprite + ".svg); it is not drawn");
        return out;
    }
    // nanosvg keeps the aspect and fits the smaller scale; ask for the larger so neither side is short.
    const float scale = std::max(static_cast<float>(needW) / static_cast<float>(src.width),
                                 static_cast<float>(needH) / static_cast<float>(src.height));
    // A hair under, so a sprite drawn at its own aspect comes out at exactly the drawn size and is copied,
    // not scaled, each frame.
    const int rw =
        std::clamp(static_cast<int>(std::ceil(static_cast<float>(src.width) * scale - 0.01f)), 1, maxTextureSide_);
    const int rh =
        std::clamp(static_cast<int>(std::ceil(static_cast<float>(src.height) * scale - 0.01f)), 1, maxTextureSide_);
    // Named after the rasterised size, not the drawn one: a bar stretched to a new width each frame (the life
    // bar draining) is the same picture scaled, not a new SVG to rasterise.
    const std::string key = c.sprite + "@" + std::to_string(rw) + "x" + std::to_string(rh);
    const TextureCache::Entry* entry = Lookup(sprites_, key);
    if (!entry) {
        SDL_Surface* surface = Rasterise(src, rw, rh);
        // An opaque picture (the background) in the window's own format is a row copy to draw.
        const bool opaque = surface && partial_ && AllOpaque(surface);
        if (surface && partial_) ToWindowLayout(surface, opaque);
        entry = Store(sprites_, key, surface, opaque);
        if (!entry) {
            ReportOnce("raster:" + key, "Sprite '" + c.sprite + "' could not be drawn at " + std::to_string(needW) +
                                            "x" + std::to_string(needH) + ": " + SDL_GetError());
            return out;
        }
    }
    if (!entry->usable()) return out;
    std::string drawnKey = key;
    // Stretched (a button or bar drawn at another aspect than its SVG's): the software renderer keeps a copy
    // scaled to the drawn size once, instead of scaling the whole picture on every redraw.
    if (partial_ && entry->pixels && (entry->width != needW || entry->height != needH) &&
        c.rect.w == static_cast<float>(needW) && c.rect.h == static_cast<float>(needH)) {
        const std::string exact = "\x02" + c.sprite + "@" + std::to_string(needW) + "x" + std::to_string(needH);
        const TextureCache::Entry* scaled = Lookup(sprites_, exact);
        if (!scaled) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, needW, needH, 32, entry->pixels->format->format);
            if (s && SDL_SoftStretchLinear(entry->pixels, nullptr, s, nullptr) == 0)
                scaled = &Keep(sprites_, exact, nullptr, needW, needH, entry->opaque, s);
            else if (s)
                SDL_FreeSurface(s);
        }
        if (scaled) {
            entry = scaled;
            drawnKey = exact;
        }
    }
    out.how = Resolved::How::Copy;
    Tint(out, sprites_, drawnKey, *entry, ToSdl(c.color));
    out.dst = {c.rect.x, c.rect.y, c.rect.w, c.rect.h};
    out.rotation = c.rotation;
    return out;
}

// A line of text rendered white once and tinted when drawn, so a label that fades or changes colour reuses
// its texture; a failure is reported once and remembered.
std::string SdlBackend::TextKey(const std::string& text, int px) { return std::to_string(px) + "|" + text; }

const TextureCache::Entry* SdlBackend::TextTexture(const std::string& text, int px) {
    const std::string key = TextKey(text, px);
    if (const TextureCache::Entry* entry = Lookup(texts_, key)) return entry->usable() ? entry : nullptr;
    SDL_Surface* surface = WhiteText(text, px);
    const int w = surface ? surface->w : 0, h = surface ? surface->h : 0;
    if (surface && (w > maxTextureSide_ || h > maxTextureSide_)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    const TextureCache::Entry* entry = Store(texts_, key, surface, false);
    if (!entry) {
        ReportOnce("text:" + key, "Text '" + text + "' at " + std::to_string(px) +
                                      " px could not be drawn: " + (w > maxTextureSide_ ? "too wide" : SDL_GetError()));
        Keep(texts_, key, nullptr, 0, 0);
    }
    return entry;
}

// The software renderer keeps the pixels, drawn by hand (a texture is made of them only if SDL has to draw
// them turned or scaled); other renderers get a texture. Takes the surface; null when there is nothing to keep.
const TextureCache::Entry* SdlBackend::Store(TextureCache& cache, const std::string& key, SDL_Surface* surface,
                                             bool opaque) {
    if (!surface) return nullptr;
    if (partial_) return &Keep(cache, key, nullptr, surface->w, surface->h, opaque, surface);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_.get(), surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &Keep(cache, key, tex, w, h, opaque);
}

const TextureCache::Entry* SdlBackend::Lookup(TextureCache& cache, const std::string& key) {
    return reference_ ? nullptr : cache.Find(key);
}

const TextureCache::Entry& SdlBackend::Keep(TextureCache& cache, const std::string& key, SDL_Texture* texture,
                                            int width, int height, bool opaque, SDL_Surface* pixels) {
    if (!reference_) return cache.Insert(key, texture, width, height, opaque, pixels);
    TextureCache::Entry& e = fresh_.emplace_back();
    e.texture = texture;
    e.width = width;
    e.height = height;
    e.opaque = opaque;
    e.pixels = pixels;
    return e;
}

void SdlBackend::DropFresh() {
    if (fresh_.empty()) return;
    FlushSdl();  // SDL may still hold a copy from one of them queued
    for (TextureCache::Entry& e : fresh_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.pixels) SDL_FreeSurface(e.pixels);
    }
    fresh_.clear();
}

SDL_Surface* SdlBackend::WhiteText(const std::string& text, int px) {
    TTF_Font* font = fonts_->At(px);
    SDL_Surface* surface = font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (surface && partial_) ToWindowLayout(surface, false);
    return surface;
}

SDL_Surface* SdlBackend::Rasterise(const SvgSource& src, int w, int h) {
    SDL_RWops* rwops = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
    SDL_Surface* surface = rwops ? IMG_LoadSizedSVG_RW(rwops, w, h) : nullptr;
    if (rwops) SDL_RWclose(rwops);
    return surface;
}

// A symbol sprite: the glyph from the game's font, as large as fits the rect, centred in it.
SdlBackend::Resolved SdlBackend::ResolveGlyph(const DrawCommand& c) {
    Resolved out;
    const std::string text = c.sprite.substr(std::char_traits<char>::length(GLYPH_PREFIX));
    if (text.empty()) return out;
    const int px = FontCache::PixelSize(c.rect.h * 0.82f);
    int shownPx = px;
    const TextureCache::Entry* entry = TextTexture(text, px);
    if (!entry || entry->width <= 0 || entry->height <= 0) return out;
    float k = std::min(c.rect.w / static_cast<float>(entry->width), c.rect.h / static_cast<float>(entry->height));
    if (partial_ && k != 1.0f) {
        // Drawn at the size that fits, the software renderer copies the glyph instead of scaling it each frame
        // (a digit in a cell came out a pixel short of its rect, and was scaled up by 5 % every time).
        const int fittedPx = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * k)));
        const TextureCache::Entry* fitted = fittedPx == px ? entry : TextTexture(text, fittedPx);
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
    if (partial_) {
        dst.x = std::floor(dst.x);
        dst.y = std::floor(dst.y);
    }
    out.how = Resolved::How::Copy;
    Tint(out, texts_, TextKey(text, shownPx), *entry, ToSdl(c.color));
    out.dst = dst;
    out.rotation = c.rotation;
    return out;
}

SdlBackend::Resolved SdlBackend::ResolveText(const DrawCommand& c) {
    Resolved out;
    if (c.text.empty() || c.fontPx <= 0.0f || c.color.a <= 0) return out;
    const int px = FontCache::PixelSize(c.fontPx);
    const TextureCache::Entry* entry = TextTexture(c.text, px);
    if (!entry) return out;
    const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
    out.how = Resolved::How::Copy;
    Tint(out, texts_, TextKey(c.text, px), *entry, ToSdl(c.color));
    out.dst = {c.rect.x, c.rect.y + std::floor((c.rect.h - h) / 2.0f), w, h};
    out.centre = {c.rect.w / 2.0f, h / 2.0f};  // the rect's centre, seen from dst
    out.hasCentre = true;
    out.rotation = c.rotation;
    return out;
}

void SdlBackend::Tint(Resolved& out, TextureCache& cache, const std::string& baseKey, const TextureCache::Entry& base,
                      SDL_Color col) {
    out.cache = CacheFor(cache);
    out.entry = &base;
    out.modulate = false;
    if (col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255) return;
    // The background is big and rarely tinted; other renderers tint for free.
    if (base.opaque || !partial_) {
        out.modulate = true;
        out.mod = col;
        return;
    }
    // A fading label or sprite would need a copy for every step of its fade; 32 steps look the same and keep
    // the copies few enough to stay in the cache.
    if (col.a < 255) col.a = static_cast<Uint8>(std::min(248, (col.a + 4) / 8 * 8));
    // A copy per tint, with the tint in its pixels: it is drawn by the plain blend like any other picture
    // (SDL's modulated copy goes through a per-channel loop several times slower, and rebuilds its blitter
    // whenever a texture's tint changes).
    // Named after the base's key, not its address: an evicted texture's address comes back for another picture.
    // The leading \x01 keeps it apart from every base key.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "#%02x%02x%02x%02x", col.r, col.g, col.b, col.a);
    const std::string key = "\x01" + baseKey + suffix;
    if (const TextureCache::Entry* v = Lookup(cache, key)) {
        if (v->usable()) out.entry = v;
        return;
    }
    // Made from the pixels the software renderer keeps of every picture.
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

// ---------------------------------------------------------------- screenshots and pacing

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Log& log = Services::Get().log();
    SDL_Renderer* r = renderer_.get();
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
    if (partial_) {
        // The snapped commands, so the picture is the one in the window.
        DrawList shown;
        shown.clear = placedClear_;
        shown.viewport = placedViewport_;
        for (const Placed& p : placed_) shown.commands.push_back(p.cmd);
        Draw(rendered_ ? shown : last_);
    } else {
        Draw(last_);
    }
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
    const double now = Now();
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
    frameStart_ = Now();
}

}  // namespace sumfall::platform
