#include "platform/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/Services.h"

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

SdlBackend::SdlBackend(const Settings& settings) : assetDir_(settings.assetDir) {
    // Sprites are rasterised at their drawn size, but rotation and sub-pixel sizes still resample them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("Sumfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                   settings.height, flags));
    if (!window_) throw std::runtime_error(SdlError("Cannot open the window"));
    SDL_SetWindowMinimumSize(window_.get(), 200, 200);

    // SDL_RENDER_DRIVER in the environment overrides these flags inside SDL itself.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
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
    lastMode_ = pacer_.mode();
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);

    fonts_ = std::make_unique<FontCache>(assetDir_ + "/" + FONT_FILE);
    metrics_ = std::make_unique<SdlTextMetrics>(*fonts_);
    RefreshSizes();
    audio_ = std::make_unique<SdlAudio>();
    Services::Get().log().Info("Window open: renderer " + rendererName_ + ", sound " + (SoundOn() ? "on" : "off"));
    frameStart_ = Now();
}

SdlBackend::~SdlBackend() = default;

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
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSizes();
        if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
            // The textures died with the device; they are made again as they are drawn.
            sprites_.Clear();
            texts_.Clear();
        }
        input_.Translate(e, out);
    }
}

void SdlBackend::PlaySound(const std::string& clip, float volume) {
    if (audio_) audio_->Play(clip, volume);
}

void SdlBackend::ReportOnce(const std::string& what, const std::string& message) {
    if (reported_.insert(what).second) Services::Get().log().Warning(message);
}

// ---------------------------------------------------------------- drawing

void SdlBackend::Render(const DrawList& list) {
    last_ = list;
    rendered_ = true;
    Draw(list);
    const double presentStart = Now();
    SDL_RenderPresent(renderer_.get());
    presentSeconds_ = Now() - presentStart;
    presentTotal_ += presentSeconds_;
    workSeconds_ = presentStart - frameStart_;
    presented_ = true;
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
    for (const DrawCommand& c : list.commands) {
        switch (c.kind) {
            case DrawCommand::Kind::Fill:
                DrawFill(c);
                break;
            case DrawCommand::Kind::Circle:
                DrawCircle(c);
                break;
            case DrawCommand::Kind::Sprite:
                DrawSprite(c);
                break;
            case DrawCommand::Kind::Text:
                DrawText(c);
                break;
        }
    }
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

const SdlBackend::SvgSource& SdlBackend::Svg(const std::string& name) {
    if (auto it = svgs_.find(name); it != svgs_.end()) return it->second;
    SvgSource& src = svgs_[name];
    if (!SafeSpriteName(name)) return src;
    const std::string path = assetDir_ + "/sprites/" + name + ".svg";
    std::ifstream in(path, std::ios::binary);
    if (!in) return src;
    src.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

void SdlBackend::DrawSprite(const DrawCommand& c) {
    if (c.rect.w <= 0 || c.rect.h <= 0 || c.color.a <= 0) return;
    if (c.sprite.rfind(GLYPH_PREFIX, 0) == 0) {
        DrawGlyph(c);
        return;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    // Off screen, even turned: nothing to rasterise.
    const float reach = std::max(c.rect.w, c.rect.h);
    if (c.rect.x + c.rect.w + reach < 0 || c.rect.y + c.rect.h + reach < 0 ||
        c.rect.x - reach > static_cast<float>(outW) || c.rect.y - reach > static_cast<float>(outH))
        return;

    const int needW = std::clamp(static_cast<int>(std::ceil(c.rect.w)), 1, maxTextureSide_);
    const int needH = std::clamp(static_cast<int>(std::ceil(c.rect.h)), 1, maxTextureSide_);
    const std::string key = c.sprite + "@" + std::to_string(needW) + "x" + std::to_string(needH);
    const TextureCache::Entry* entry = sprites_.Find(key);
    if (!entry) {
        const SvgSource& src = Svg(c.sprite);
        if (!src.ok) {
            ReportOnce("sprite:" + c.sprite, "Sprite '" + c.sprite + "' is missing or unreadable (" + assetDir_ +
                                                 "/sprites/" + c.sprite + ".svg); it is not drawn");
            return;
        }
        // nanosvg keeps the aspect and fits the smaller scale; ask for the larger so neither side is short.
        const float scale = std::max(static_cast<float>(needW) / static_cast<float>(src.width),
                                     static_cast<float>(needH) / static_cast<float>(src.height));
        const int rw =
            std::clamp(static_cast<int>(std::ceil(static_cast<float>(src.width) * scale)), 1, maxTextureSide_);
        const int rh =
            std::clamp(static_cast<int>(std::ceil(static_cast<float>(src.height) * scale)), 1, maxTextureSide_);
        SDL_RWops* rwops = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
        SDL_Surface* surface = rwops ? IMG_LoadSizedSVG_RW(rwops, rw, rh) : nullptr;
        if (rwops) SDL_RWclose(rwops);
        SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_.get(), surface) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        if (!tex) {
            ReportOnce("raster:" + key, "Sprite '" + c.sprite + "' could not be drawn at " + std::to_string(needW) +
                                            "x" + std::to_string(needH) + ": " + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        entry = &sprites_.Insert(key, tex, rw, rh);
    }
    if (!entry->texture) return;
    const SDL_Color col = ToSdl(c.color);
    SDL_SetTextureColorMod(entry->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(entry->texture, col.a);
    const SDL_FRect dst{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
    SDL_RenderCopyExF(renderer_.get(), entry->texture, nullptr, &dst, c.rotation, nullptr, SDL_FLIP_NONE);
}

// A line of text rendered white once and tinted when drawn, so a label that fades or changes colour reuses
// its texture; a failure is reported once and remembered.
const TextureCache::Entry* SdlBackend::TextTexture(const std::string& text, int px) {
    const std::string key = std::to_string(px) + "|" + text;
    if (const TextureCache::Entry* entry = texts_.Find(key)) return entry->texture ? entry : nullptr;
    TTF_Font* font = fonts_->At(px);
    SDL_Surface* surface = font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Texture* tex = nullptr;
    if (surface && surface->w <= maxTextureSide_ && surface->h <= maxTextureSide_)
        tex = SDL_CreateTextureFromSurface(renderer_.get(), surface);
    const int w = surface ? surface->w : 0, h = surface ? surface->h : 0;
    if (surface) SDL_FreeSurface(surface);
    if (!tex) {
        ReportOnce("text:" + key, "Text '" + text + "' at " + std::to_string(px) + " px could not be drawn: " +
                                      (w > maxTextureSide_ ? "too wide" : SDL_GetError()));
        texts_.Insert(key, nullptr, 0, 0);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &texts_.Insert(key, tex, w, h);
}

// A symbol sprite: the glyph from the game's font, as large as fits the rect, centred in it.
void SdlBackend::DrawGlyph(const DrawCommand& c) {
    const std::string text = c.sprite.substr(std::char_traits<char>::length(GLYPH_PREFIX));
    if (text.empty()) return;
    const TextureCache::Entry* entry = TextTexture(text, FontCache::PixelSize(c.rect.h * 0.82f));
    if (!entry || entry->width <= 0 || entry->height <= 0) return;
    const float k = std::min(c.rect.w / static_cast<float>(entry->width), c.rect.h / static_cast<float>(entry->height));
    const float w = static_cast<float>(entry->width) * k, h = static_cast<float>(entry->height) * k;
    const SDL_Color col = ToSdl(c.color);
    SDL_SetTextureColorMod(entry->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(entry->texture, col.a);
    const SDL_FRect dst{c.rect.x + (c.rect.w - w) / 2.0f, c.rect.y + (c.rect.h - h) / 2.0f, w, h};
    SDL_RenderCopyExF(renderer_.get(), entry->texture, nullptr, &dst, c.rotation, nullptr, SDL_FLIP_NONE);
}

void SdlBackend::DrawText(const DrawCommand& c) {
    if (c.text.empty() || c.fontPx <= 0.0f || c.color.a <= 0) return;
    const TextureCache::Entry* entry = TextTexture(c.text, FontCache::PixelSize(c.fontPx));
    if (!entry) return;
    const SDL_Color col = ToSdl(c.color);
    SDL_SetTextureColorMod(entry->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(entry->texture, col.a);
    const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
    const SDL_FRect dst{c.rect.x, c.rect.y + (c.rect.h - h) / 2.0f, w, h};
    const SDL_FPoint centre{c.rect.w / 2.0f, h / 2.0f};  // the rect's centre, seen from dst
    SDL_RenderCopyExF(renderer_.get(), entry->texture, nullptr, &dst, c.rotation, &centre, SDL_FLIP_NONE);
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
    Draw(last_);
    // Read before any present: afterwards the back buffer's content is undefined.
    const int read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
    if (target) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_DestroyTexture(target);
    }
    bool ok = read == 0;
    if (!ok) log.Error(SdlError("No screenshot: the pixels could not be read"));
    if (ok && IMG_SavePNG(surface, path.c_str()) != 0) {
        log.Error("No screenshot: cannot write " + path + ": " + IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

void SdlBackend::PaceFrame() {
    const double sleep = pacer_.EndFrame(Now(), presented_, workSeconds_, presentSeconds_);
    presented_ = false;
    if (pacer_.mode() != lastMode_) {
        lastMode_ = pacer_.mode();
        const char* how = lastMode_ == FramePacer::Mode::Vsync   ? "the display's vsync"
                          : lastMode_ == FramePacer::Mode::Sleep ? "sleeping between frames"
                                                                 : "measuring";
        Services::Get().log().Info(std::string("Frame pacing: ") + how);
    }
    if (sleep >= 0.001) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
    frameStart_ = Now();
}

}  // namespace sumfall::platform
