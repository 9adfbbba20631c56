#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/DirtyRegion.h"
#include "platform/PixelSnap.h"
#include "platform/Services.h"

// The page half of these calls is in site/runtime-canvas.js, runtime-input.js and runtime-phone.js.
// clang-format off
EM_JS(void, web_attach, (), { SumfallWeb.attach(); });
EM_JS(int, web_canvas_width, (), { return SumfallWeb.canvas ? SumfallWeb.canvas.width : 1; });
EM_JS(int, web_canvas_height, (), { return SumfallWeb.canvas ? SumfallWeb.canvas.height : 1; });
EM_JS(int, web_take_events, (double* out, int max), { return SumfallWeb.takeEvents(out, max); });
EM_JS(void, web_begin, (float br, float bg, float bb, float cr, float cg, float cb, float vx, float vy, float vw,
                        float vh, int inAreas), { SumfallWeb.begin(br, bg, bb, cr, cg, cb, vx, vy, vw, vh, inAreas); });
EM_JS(void, web_area, (int x, int y, int w, int h), { SumfallWeb.area(x, y, w, h); });
EM_JS(int, web_end, (), { return SumfallWeb.end(); });
EM_JS(int, web_keeps_picture, (), { return SumfallWeb.keepsPicture() ? 1 : 0; });
EM_JS(void, web_fill, (float x, float y, float w, float h, float rot, float r, float g, float b, float a),
      { SumfallWeb.fill(x, y, w, h, rot, r, g, b, a); });
EM_JS(void, web_circle, (float cx, float cy, float radius, float r, float g, float b, float a),
      { SumfallWeb.circle(cx, cy, radius, r, g, b, a); });
EM_JS(int, web_sprite, (int nameId, float x, float y, float w, float h, float rot, float r, float g, float b,
                        float a, int resizing),
      { return SumfallWeb.sprite(nameId, x, y, w, h, rot, r, g, b, a, resizing); });
EM_JS(void, web_glyph, (int textId, float x, float y, float w, float h, float rot, float r, float g, float b,
                        float a), { SumfallWeb.glyph(textId, x, y, w, h, rot, r, g, b, a); });
EM_JS(void, web_text, (int textId, float x, float y, float w, float h, float rot, float px, float r, float g,
                       float b, float a, int resizing),
      { SumfallWeb.text(textId, x, y, w, h, rot, px, r, g, b, a, resizing); });
EM_JS(int, web_runs_kept, (), { return SumfallWeb.runsKept() ? 1 : 0; });
EM_JS(int, web_run_draw, (int id, int x, int y), { return SumfallWeb.runDraw(id, x, y); });
EM_JS(void, web_run_begin, (int w, int h), { SumfallWeb.runBegin(w, h); });
EM_JS(int, web_run_end, (int id, int x, int y), { return SumfallWeb.runEnd(id, x, y); });
EM_JS(void, web_run_forget, (int id), { SumfallWeb.runForget(id); });
EM_JS(int, web_take_stale, (), { return SumfallWeb.takeStale() ? 1 : 0; });
EM_JS(int, web_first_frame_done, (), { return SumfallWeb.firstFrameMs > 0 ? 1 : 0; });
EM_JS(void, web_want_idle, (), { SumfallWeb.wantIdle(); });
EM_JS(int, web_prepare_begin, (), { return SumfallWeb.prepareBegin(); });
EM_JS(void, web_prepare_end, (), { SumfallWeb.prepareEnd(); });
EM_JS(int, web_can_vibrate, (), { return SumfallWeb.canVibrate() ? 1 : 0; });
EM_JS(void, web_vibrate, (int ms), { SumfallWeb.vibrate(ms); });
// clang-format on

namespace sumfall::platform {

namespace {

constexpr int EVENT_FIELDS = 7;
constexpr int EVENTS_PER_TAKE = 64;

// The bars beside a landscape window's game: the game's own background, a shade darker (as on the desktop).
Color Darker(Color c) { return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1.0f}; }

// Sprite names come from code, but a name is still kept from walking out of the sprite folder.
bool SafeSpriteName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

WebBackend::WebBackend() {
    web_attach();
    eventBuffer_.resize(static_cast<std::size_t>(EVENT_FIELDS * EVENTS_PER_TAKE));
    const IVec2 size = WindowSize();
    Services::Get().log().Info("Canvas " + std::to_string(size.x) + "x" + std::to_string(size.y));
    paintParts_ = web_keeps_picture() != 0;
}

Rect WebBackend::Reach(const DrawCommand& c) { return DirtyRegion::CanvasReach(c, metrics_); }

void WebBackend::PollEvents(std::vector<InputEvent>& out) {
    for (;;) {
        const int n = web_take_events(eventBuffer_.data(), EVENTS_PER_TAKE);
        for (int i = 0; i < n; ++i) {
            const double* f = &eventBuffer_[static_cast<std::size_t>(i * EVENT_FIELDS)];
            const int type = static_cast<int>(f[0]);
            if (type < 0 || type > static_cast<int>(InputEvent::Type::Quit)) continue;
            InputEvent e;
            e.type = static_cast<InputEvent::Type>(type);
            e.pointerId = static_cast<int>(f[1]);
            e.x = static_cast<float>(f[2]);
            e.y = static_cast<float>(f[3]);
            const int key = static_cast<int>(f[4]);
            e.key = key > 0 && key < static_cast<int>(Key::COUNT) ? static_cast<Key>(key) : Key::Other;
            e.width = static_cast<int>(f[5]);
            e.height = static_cast<int>(f[6]);
            out.push_back(e);
        }
        if (n < EVENTS_PER_TAKE) return;
    }
}

IVec2 WebBackend::WindowSize() const { return {std::max(1, web_canvas_width()), std::max(1, web_canvas_height())}; }

void WebBackend::Render(const DrawList& list) {
    last_ = list;
    lastTraded_ = false;
    PixelSnap::Apply(last_);
    resizes_.Mark(last_);
    // Only a canvas painted in parts gains from leaving hidden commands out (a plain paint draws all, for the
    // test that compares the two).
    if (paintParts_) lastReach_ = DirtyRegion::Unhidden(last_, [this](const DrawCommand& c) { return Reach(c); });
    unpainted_ = true;
}

void WebBackend::Prepare(const DrawList& looks) {
    for (DrawCommand c : looks.commands) {
        PixelSnap::Apply(c);
        looks_.push_back(std::move(c));
    }
    if (idleAsked_) web_want_idle();
}

bool WebBackend::IdleWork(double budgetMs) {
    const double until = emscripten_get_now() + budgetMs;
    if (prepareAt_ < looks_.size()) {
        if (web_prepare_begin()) {
            const IVec2 size = WindowSize();
            while (prepareAt_ < looks_.size() && emscripten_get_now() < until) Draw(looks_[prepareAt_++], size);
            web_prepare_end();
        } else {
            prepareAt_ = looks_.size();  // WebGL keeps nothing for a look; a plain paint prepares nothing
        }
        if (prepareAt_ >= looks_.size()) {
            looks_.clear();
            prepareAt_ = 0;
        }
    }
    // The sound, a clip at a time (each takes a slow phone up to 25 ms to make).
    while (audioStarting_ && emscripten_get_now() < until) audioStarting_ = audio_.StartStep();
    return prepareAt_ < looks_.size() || audioStarting_;
}

bool WebBackend::CanVibrate() const { return web_can_vibrate() != 0; }

void WebBackend::Vibrate(int ms) { web_vibrate(ms); }

void WebBackend::AfterFrame() {
    if (idleAsked_ || !web_first_frame_done()) return;
    idleAsked_ = true;
    web_want_idle();
}

void WebBackend::PlaySound(const std::string& clip, float volume) { audio_.Play(clip, volume); }

bool WebBackend::SaveScreenshot(const std::string& path) {
    Services::Get().log().Warning("No screenshot written to " + path +
                                  ": in the browser, the browser takes screenshots of the page");
    return false;
}

void WebBackend::ReportOnce(const std::string& what, const std::string& message) {
    if (reported_.insert(what).second) Services::Get().log().Warning(message);
}

bool WebBackend::Present() {
    // A picture left out of the last paint (its file was still on the way) has arrived: paint the frame again.
    const bool stale = web_take_stale() != 0;
    if (!unpainted_ && !stale) return false;
    unpainted_ = false;
    if (lastTraded_) {
        // Painted again as it is (a picture has arrived since): back from the painted list.
        last_ = paintedList_;
        lastReach_ = paintedReach_;
        lastTraded_ = false;
    }
    const IVec2 size = WindowSize();
    // Where the canvas keeps its picture, only what changed since the last paint is painted again.
    DirtyRegion::Part part;
    if (paintParts_ && painted_ && !stale && size.x == paintedSize_.x && size.y == paintedSize_.y)
        part = DirtyRegion::Between(paintedList_, paintedReach_, last_, lastReach_, size.x, size.y);
    if (!part.whole && part.areas.empty()) return false;
    names_.BeginFrame();
    const Color bars = Darker(last_.clear);
    const Rect& v = last_.viewport;
    web_begin(bars.r, bars.g, bars.b, Clamp01(last_.clear.r), Clamp01(last_.clear.g), Clamp01(last_.clear.b), v.x, v.y,
              v.w, v.h, part.whole ? 0 : 1);
    // Runs are found in the list alone, so a whole paint and one in parts draw them alike.
    if (web_runs_kept() != 0) {
        DrawRuns::Find(last_, runs_);
    } else {
        runs_.clear();
    }
    runIds_.assign(runs_.size(), 0);
    if (part.whole) {
        DrawCommands(size, nullptr, nullptr);
    } else {
        // Each area clipped to its own rectangle (whole pixels, so each pixel in it comes out as in a whole
        // paint), with the commands that reach it. One clip of many rectangles would draw each command once, but
        // Chromium then draws a picture through another path, a level off here and there.
        for (const DirtyRegion::Area& a : part.areas) {
            web_area(a.x, a.y, a.w, a.h);
            DrawCommands(size, &part.reaches, &a);
        }
    }
    for (const int id : pictures_.TakeForgotten()) web_run_forget(id);
    // A paint that left out a picture still on its way is no base for the next: that one paints everything.
    painted_ = web_end() == 0;
    paintedSize_ = size;
    if (paintParts_) {
        // Traded rather than copied: the next Render copies over last_ anyway.
        std::swap(paintedList_, last_);
        std::swap(paintedReach_, lastReach_);
        lastTraded_ = true;
    }
    return true;
}

void WebBackend::DrawCommands(IVec2 size, const std::vector<Rect>* reaches, const DirtyRegion::Area* area) {
    const auto& cs = last_.commands;
    std::size_t r = 0;
    for (std::size_t i = 0; i < cs.size();) {
        if (r < runs_.size() && runs_[r].begin == i) {
            const DrawRun& run = runs_[r];
            // A run touching the area is drawn whole, clipped to it, as a whole paint draws it.
            bool touches = area == nullptr;
            for (std::size_t k = run.begin; k < run.end && !touches; ++k)
                touches = DirtyRegion::Touches((*reaches)[k], *area);
            if (touches) DrawRunPicture(r, size);
            i = run.end;
            ++r;
            continue;
        }
        if (area == nullptr || DirtyRegion::Touches((*reaches)[i], *area)) Draw(cs[i], size);
        ++i;
    }
}

void WebBackend::DrawRunPicture(std::size_t r, IVec2 size) {
    const DrawRun& run = runs_[r];
    Rect reach = Reach(last_.commands[run.begin]);
    for (std::size_t k = run.begin + 1; k < run.end; ++k) {
        const Rect b = Reach(last_.commands[k]);
        const float x1 = std::max(reach.x + reach.w, b.x + b.w), y1 = std::max(reach.y + reach.h, b.y + b.h);
        reach.x = std::min(reach.x, b.x);
        reach.y = std::min(reach.y, b.y);
        reach.w = x1 - reach.x;
        reach.h = y1 - reach.y;
    }
    const int x0 = static_cast<int>(std::floor(reach.x)), y0 = static_cast<int>(std::floor(reach.y));
    const int w = static_cast<int>(std::ceil(reach.x + reach.w)) - x0;
    const int h = static_cast<int>(std::ceil(reach.y + reach.h)) - y0;
    if (w > MAX_RUN_PIXELS_SIDE || h > MAX_RUN_PIXELS_SIDE) {
        for (std::size_t k = run.begin; k < run.end; ++k) Draw(last_.commands[k], size);
        return;
    }
    // Drawn in an earlier area of this paint: its picture is there.
    if (runIds_[r] != 0 && web_run_draw(runIds_[r], x0, y0) != 0) return;
    const RunPictures::Use use = pictures_.Get(last_, run, {x0, y0});
    runIds_[r] = use.id;
    if (!use.isNew && web_run_draw(use.id, x0, y0) != 0) return;
    // Made now: the run's commands drawn into the picture, its corner at the picture's origin.
    web_run_begin(w, h);
    for (std::size_t k = run.begin; k < run.end; ++k) {
        DrawCommand moved = last_.commands[k];
        moved.rect.x -= static_cast<float>(x0);
        moved.rect.y -= static_cast<float>(y0);
        Draw(moved, size);
    }
    if (web_run_end(use.id, x0, y0) == 0) {
        pictures_.Drop(use.id);
        runIds_[r] = 0;
    }
}

void WebBackend::Draw(const DrawCommand& c, IVec2 size) {
    const Color& k = c.color;
    if (k.a <= 0.0f) return;
    switch (c.kind) {
        case DrawCommand::Kind::Fill:
            if (c.rect.w > 0 && c.rect.h > 0)
                web_fill(c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.rotation, Clamp01(k.r), Clamp01(k.g), Clamp01(k.b),
                         Clamp01(k.a));
            break;
        case DrawCommand::Kind::Circle: {
            const float r = std::min(c.rect.w, c.rect.h) / 2.0f;
            if (r > 0)
                web_circle(c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2, r, Clamp01(k.r), Clamp01(k.g),
                           Clamp01(k.b), Clamp01(k.a));
            break;
        }
        case DrawCommand::Kind::Sprite:
            DrawSprite(c, size.x, size.y);
            break;
        case DrawCommand::Kind::Text:
            if (!c.text.empty() && c.fontPx > 0)
                web_text(names_.Id(c.text), c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.rotation, c.fontPx, Clamp01(k.r),
                         Clamp01(k.g), Clamp01(k.b), Clamp01(k.a), c.resizing ? 1 : 0);
            break;
    }
}

void WebBackend::DrawSprite(const DrawCommand& c, int canvasW, int canvasH) {
    if (c.rect.w <= 0 || c.rect.h <= 0) return;
    const Color& k = c.color;
    if (c.sprite.rfind(GLYPH_PREFIX, 0) == 0) {
        const std::string text = c.sprite.substr(std::char_traits<char>::length(GLYPH_PREFIX));
        if (!text.empty())
            web_glyph(names_.Id(text), c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.rotation, Clamp01(k.r), Clamp01(k.g),
                      Clamp01(k.b), Clamp01(k.a));
        return;
    }
    // Off screen, even turned: nothing to rasterise.
    const float reach = std::max(c.rect.w, c.rect.h);
    if (c.rect.x + c.rect.w + reach < 0 || c.rect.y + c.rect.h + reach < 0 ||
        c.rect.x - reach > static_cast<float>(canvasW) || c.rect.y - reach > static_cast<float>(canvasH))
        return;
    if (!SafeSpriteName(c.sprite)) {
        ReportOnce("name:" + c.sprite, "Sprite name '" + c.sprite + "' is not a plain file name; it is not drawn");
        return;
    }
    const int drawn = web_sprite(names_.Id(c.sprite), c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.rotation, Clamp01(k.r),
                                 Clamp01(k.g), Clamp01(k.b), Clamp01(k.a), c.resizing ? 1 : 0);
    if (drawn < 0)
        ReportOnce("sprite:" + c.sprite, "Sprite '" + c.sprite + "' is missing or unreadable (assets/sprites/" +
                                             c.sprite + ".svg); it is not drawn");
}

}  // namespace sumfall::platform
