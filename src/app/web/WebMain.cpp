// The web build's entry: the same game and screens as the desktop on the browser backend. The page has loaded
// the saved files, the font and the sprites before main runs (platform/web/site/runtime-start.js holds the
// start-up back).
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/HouseAds.h"
#include "platform/SeededRandom.h"
#include "platform/Services.h"
#include "platform/web/WebAnalytics.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebLog.h"
#include "platform/web/WebShare.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebTextExport.h"

#include "app/CommandLine.h"
#include "app/GameStart.h"
#include "autoplay/AutoplayBot.h"
#include "facts/FactRecord.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "screens/Screens.h"
#include "sounds/GameSounds.h"

// The page half of these calls is in platform/web/site/runtime-core.js, runtime-canvas.js and runtime-phone.js.
// clang-format off
EM_JS(char*, web_query, (), {
    var t = SumfallWeb.query();
    var n = lengthBytesUTF8(t) + 1;
    var p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});
EM_JS(void, web_set_status, (const char* json), { SumfallWeb.setStatus(UTF8ToString(json)); });
EM_JS(void, web_ended, (), { SumfallWeb.ended(); });
EM_JS(void, web_frame_done, (double ms, double paintMs), { SumfallWeb.frameDone(ms, paintMs); });
EM_JS(void, web_plain_canvas, (), { SumfallWeb.plain = true; });
EM_JS(void, web_use_webgl, (), { SumfallWeb.wantGl = true; });
EM_JS(void, web_set_play_state, (int playing, int onMenu, const char* installText),
      { SumfallWeb.setPlayState(!!playing, !!onMenu, UTF8ToString(installText)); });
// clang-format on

namespace sumfall::platform {

namespace {

constexpr double TEST_STEP = 1.0 / 60.0;
constexpr double LONGEST_FRAME = 0.1;  // after a stall or a hidden tab, time jumps at most this far

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Everything the page runs; it lives as long as the page does.
class WebGame {
public:
    explicit WebGame(const sumfall::app::Options& options) : options_(options) {
        Services& services = Services::Get();
        seed_ = options.seed.value_or(
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        services.SetRandom(std::make_shared<SeededRandom>(seed_));
        services.log().Info("Random seed " + std::to_string(seed_) + " (replay with ?seed=" + std::to_string(seed_) +
                            ")");
        storage_ = std::make_shared<WebStorage>();
        services.SetStorage(storage_);
        services.log().Info("Saved data kept in " + WebStorage::Mode());
        services.SetAnalytics(std::make_shared<WebAnalytics>());
        ads_ = std::make_shared<HouseAds>(!options.noAds);
        ads_->SetTexts([](const std::string& key) { return MultiLangList::GetInstance().GetText(key); });
        services.SetAds(ads_);
        share_ = std::make_shared<WebShare>();
        services.SetShare(share_);
        services.SetTextExport(std::make_shared<WebTextExport>());
        services.SetSounds(std::make_shared<GameSounds>());

        backend_ = std::make_unique<WebBackend>();
        engine_ = std::make_unique<Engine>(*backend_);
        // A frame that looks like the last one is not painted again: a menu or a paused game costs next to nothing.
        engine_->alwaysDraw = false;
        engine_->SetOverlay(ads_.get());
        Engine* engine = engine_.get();
        services.SetApp(std::make_shared<WebApp>([engine] { engine->RequestQuit(); }));

        // Read before the start options, which may save the progress of a first visit.
        progressPath_ = Game::GetInstance().UserProgressPath();
        if (!storage_->ReadText(progressPath_, progressAtStart_)) progressAtStart_.clear();
        // A bad address option is reported and left at its default: the page has no exit status to give.
        const app::Started started =
            app::StartGame(*engine_, {options.language, options.stage, options.screen, options.practice});
        if (!started.problem.empty()) services.log().Error("Address option ignored: " + started.problem);
        bot_.seed = seed_;
        bot_.wrongFirst = options.botErrors;
        bot_.thinkMs = options.botThinkMs;
    }

    void Run() {
        running_ = true;
        if (options_.timer) {
            // A fixed-rate timer: headless browsers advance it in virtual time, animation frames hardly at all.
            emscripten_set_timeout_loop(&WebGame::TickThunk, 1000.0 / 60.0, this);
        } else {
            // The first frame at once, in a task of its own: the browser rasterises what a frame drew in the
            // animation frame that shows it, and on a slow phone the two in one task blocked the page twice as
            // long. The animation frames take over from the second frame on.
            emscripten_set_timeout(&WebGame::FirstTickThunk, 0.0, this);
        }
    }

    // The page's idle moment: the backend's work kept out of the frames (WebBackend::IdleWork).
    bool IdleWork(double budgetMs) { return running_ && backend_->IdleWork(budgetMs); }

    // A press (touch, click, key) is answered in its own task, not at the next animation frame: the frame that
    // shows a tap's shot is drawn at once and the screen shows it at its next refresh, up to a refresh sooner.
    // Not in a test run that steps its own time.
    void InputFrame() {
        if (!running_ || options_.speed > 0 || options_.timer) return;
        running_ = Tick(emscripten_get_now());
    }

private:
    static void FirstTickThunk(void* self) {
        auto* game = static_cast<WebGame*>(self);
        game->running_ = game->running_ && game->Tick(emscripten_get_now());
        if (game->running_) emscripten_request_animation_frame_loop(&WebGame::TickThunk, game);
    }

    static EM_BOOL TickThunk(double timeMs, void* self) {
        auto* game = static_cast<WebGame*>(self);
        game->running_ = game->running_ && game->Tick(timeMs);
        return game->running_ ? 1 : 0;
    }

    bool Tick(double timeMs) {
        const double t0 = emscripten_get_now();
        share_->Poll();
        const int frames = options_.speed > 0 ? options_.speed : 1;
        double dt = TEST_STEP;
        if (options_.speed == 0) {
            if (lastTickMs_ > 0) dt = std::clamp((timeMs - lastTickMs_) / 1000.0, 0.0, LONGEST_FRAME);
            // A frame run for a press may be later than the animation frame's time that follows it.
            lastTickMs_ = std::max(lastTickMs_, timeMs);
        }
        for (int i = 0; i < frames && !engine_->QuitRequested() && !FramesDone(); ++i) {
            // The bot lives on the current screen; a screen built by the last frame needs a new one.
            if (options_.autoplay) InstallAutoplay(*engine_, bot_, &botScreen_);
            engine_->Frame(static_cast<float>(dt));
            ++frames_;
        }
        const double t1 = emscripten_get_now();
        backend_->Present();
        backend_->AfterFrame();
        const double t2 = emscripten_get_now();

        const double frameMs = (t1 - t0) / frames + (t2 - t1);
        web_frame_done(frameMs, t2 - t1);
        ++ticks_;
        sumFrameMs_ += frameMs;
        maxFrameMs_ = std::max(maxFrameMs_, frameMs);
        sumDrawMs_ += t2 - t1;
        secondMs_ += frameMs;
        secondDrawMs_ += t2 - t1;
        ++secondTicks_;
        if (t2 - secondStart_ >= 1000.0) {
            if (options_.stats)
                Services::Get().log().Info("frame " + Fixed(secondMs_ / std::max(1, secondTicks_)) + " ms (drawing " +
                                           Fixed(secondDrawMs_ / std::max(1, secondTicks_)) + " ms) over " +
                                           std::to_string(secondTicks_) + " ticks, " + std::to_string(frames_) +
                                           " frames in all");
            secondStart_ = t2;
            secondMs_ = 0;
            secondDrawMs_ = 0;
            secondTicks_ = 0;
        }

        const bool ended = engine_->QuitRequested();
        const bool stopped = !ended && FramesDone();
        ReportPlayState(ended || stopped);
        // Every tick in a test run (its end can come at any moment), twice a second otherwise.
        if (ended || stopped || options_.speed > 0 || ticks_ % 30 == 1)
            ReportStatus(ended ? "ended" : stopped ? "stopped" : "running");
        if (ended) {
            Services::Get().log().Info("The game was closed; the page offers to start it again");
            web_ended();
            return false;
        }
        if (stopped) {
            Services::Get().log().Info("Stopped after " + std::to_string(frames_) + " frames, as the address asked");
            return false;
        }
        return true;
    }

    // The page keeps the screen awake while a stage is played and offers installation on the main menu; it is
    // told when either changes (and the offer's text, in the player's language).
    void ReportPlayState(bool over) {
        const std::string screen = engine_->CurrentScreenName();
        const bool playing = !over && screen == screens::GAME_SCREEN && !Game::GetInstance().isPaused;
        const bool onMenu = !over && screen == screens::MENU_SCREEN;
        std::string install = MultiLangList::GetInstance().GetText("install");
        if (playing == playing_ && onMenu == onMenu_ && install == installText_) return;
        playing_ = playing;
        onMenu_ = onMenu;
        installText_ = install;
        web_set_play_state(playing ? 1 : 0, onMenu ? 1 : 0, installText_.c_str());
    }

    // Every attempt the learning record holds, for the tests' status line.
    [[nodiscard]] static long FactAttempts() {
        long n = 0;
        for (const facts::FactStats& s : facts::FactRecord::GetInstance().AllStats()) n += s.attempts;
        return n;
    }

    [[nodiscard]] bool FramesDone() const { return options_.frames && frames_ >= *options_.frames; }

    void ReportStatus(const char* state) {
        std::string progress;
        if (!storage_->ReadText(progressPath_, progress)) progress.clear();
        const std::string json =
            "{\"state\":" + JsonString(state) + ",\"screen\":" + JsonString(engine_->CurrentScreenName()) +
            ",\"frames\":" + std::to_string(frames_) + ",\"game-seconds\":" + Fixed(engine_->Time()) +
            ",\"progress-at-start\":" + JsonString(progressAtStart_) + ",\"progress\":" + JsonString(progress) +
            ",\"saved\":" + JsonString(storage_->ConfirmedText(progressPath_)) +
            ",\"facts-attempts\":" + std::to_string(FactAttempts()) +
            ",\"frame-ms\":" + Fixed(sumFrameMs_ / std::max<std::uint64_t>(1, ticks_)) +
            ",\"frame-ms-max\":" + Fixed(maxFrameMs_) +
            ",\"draw-ms\":" + Fixed(sumDrawMs_ / std::max<std::uint64_t>(1, ticks_)) +
            ",\"guarded-exceptions\":" + std::to_string(engine_->GuardedExceptions()) +
            ",\"paused\":" + (Game::GetInstance().isPaused ? "true" : "false") +
            ",\"vibration\":" + (engine_->Vibration() ? "true" : "false") +
            ",\"seed\":" + JsonString(std::to_string(seed_)) + ",\"speed\":" + std::to_string(options_.speed) + "}";
        web_set_status(json.c_str());
    }

    sumfall::app::Options options_;
    std::uint64_t seed_ = 0;
    std::shared_ptr<WebStorage> storage_;
    std::shared_ptr<HouseAds> ads_;
    std::shared_ptr<WebShare> share_;
    std::unique_ptr<WebBackend> backend_;
    std::unique_ptr<Engine> engine_;
    AutoplayOptions bot_;
    int botScreen_ = -1;  // the screen last given its bot
    std::string progressPath_;
    std::string progressAtStart_;

    bool playing_ = false;
    bool onMenu_ = false;
    std::string installText_;
    bool running_ = false;
    double lastTickMs_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t ticks_ = 0;
    double sumFrameMs_ = 0;
    double maxFrameMs_ = 0;
    double sumDrawMs_ = 0;
    double secondStart_ = 0;
    double secondMs_ = 0;
    double secondDrawMs_ = 0;
    int secondTicks_ = 0;
};

WebGame* theGame = nullptr;

}  // namespace

}  // namespace sumfall::platform

// Called by the page as a press arrives (runtime-input.js).
extern "C" EMSCRIPTEN_KEEPALIVE void sumfall_input_frame() {
    if (sumfall::platform::theGame) sumfall::platform::theGame->InputFrame();
}

// The page's idle moment, for about budgetMs; 1 while work is left for the next one.
extern "C" EMSCRIPTEN_KEEPALIVE int sumfall_idle(double budgetMs) {
    return sumfall::platform::theGame && sumfall::platform::theGame->IdleWork(budgetMs) ? 1 : 0;
}

int main() {
    using namespace sumfall::platform;
    Services::Get().SetLog(std::make_shared<WebLog>());
    std::string query;
    if (char* q = web_query()) {
        query = q;
        std::free(q);
    }
    const sumfall::app::AddressOptions address = sumfall::app::ParsePageAddress(query);
    const sumfall::app::Options& options = address.options;
    for (const std::string& problem : address.problems)
        Services::Get().log().Error("Address option ignored: " + problem);
    if (options.plainCanvas) web_plain_canvas();
    if (options.webgl) web_use_webgl();
    // The game runs as long as the page is open.
    theGame = new WebGame(options);
    theGame->Run();
    return 0;
}
