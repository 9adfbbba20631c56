#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/MemoryStorage.h"
#include "platform/Services.h"
#include "platform/sdl/SdlBackend.h"

#include "SoftwareWindow.h"
#include "autoplay/AutoplayBot.h"
#include "controls/Catapult.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "scene/Scene.h"
#include "screens/Screens.h"

namespace {

using namespace sumfall;

// Times the drawing apart from the rest of the frame.
struct TimedBackend : platform::Backend {
    platform::SdlBackend& inner;
    double renderSeconds = 0;
    explicit TimedBackend(platform::SdlBackend& b) : inner(b) {}
    void PollEvents(std::vector<platform::InputEvent>& out) override { inner.PollEvents(out); }
    [[nodiscard]] platform::IVec2 WindowSize() const override { return inner.WindowSize(); }
    void Render(const platform::DrawList& list) override {
        const auto t0 = std::chrono::steady_clock::now();
        inner.Render(list);
        renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    [[nodiscard]] platform::TextMetrics& Metrics() override { return inner.Metrics(); }
    void PlaySound(const std::string& clip, float volume) override { inner.PlaySound(clip, volume); }
    [[nodiscard]] bool SaveScreenshot(const std::string& path) override { return inner.SaveScreenshot(path); }
    // The benchmark paces its frames itself.
    void PaceFrame() override {}
};

// The windowed game's frame with the software renderer, drawing into SDL's dummy window: the same drawing
// and damage tracking as on a phone without a GPU, but in simulated time, so the picture is the same on every
// run and only sending the pixels to a display is left out (bench/measure.py measures that part too).
// Stage 8 with the bot playing from the start, measured from 3 s in, as bench/measure.py measures the game.
// paced:1 waits 15 ms between frames as the window does at 60 fps: the caches are cold again by the next
// frame, which costs this machine more than twice the back-to-back figure; that one is what the window sees.
void WindowFrame(benchmark::State& state, bool paced, bool abilities) {
    platform::Services::Get().ResetToDefaults();
    platform::Services::Get().SetStorage(std::make_shared<platform::MemoryStorage>());
    std::unique_ptr<platform::SdlBackend> backend = bench::OpenSoftwareWindow(state);
    if (!backend) return;
    if (!backend->PartialRedraw()) {
        state.SkipWithError("the software renderer was not chosen");
        return;
    }
    auto timed = std::make_unique<TimedBackend>(*backend);
    auto build = [&] {
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        auto engine = std::make_unique<platform::Engine>(*timed);
        engine->alwaysDraw = false;  // as the app runs it
        screens::RegisterScreens(*engine);
        Game::GetInstance().Load(8);
        engine->LoadScreenNow(screens::GAME_SCREEN);
        AutoplayOptions bot;
        bot.seed = 7;
        InstallAutoplay(*engine, bot);
        for (int i = 0; i < 180; ++i) engine->Frame(1.0f / 60.0f);
        if (abilities) {
            // Both timers run through the five measured seconds: frost over the wall, two rings on the launcher.
            auto* scene = engine->Find("Scene")->GetComponent<Scene>();
            scene->SlowWallFall();
            scene->GetCatapult()->GetComponent<Catapult>()->ActivateShield();
        }
        return engine;
    };
    auto engine = build();
    std::uint64_t frames = 0;
    double pixels = 0;
    double measuredRender = 0;
    for (auto _ : state) {
        if (paced) {
            state.PauseTiming();
            usleep(15000);
            state.ResumeTiming();
        }
        const double render0 = timed->renderSeconds;
        engine->Frame(1.0f / 60.0f);
        measuredRender += timed->renderSeconds - render0;
        pixels += static_cast<double>(backend->LastRedrawnPixels());
        // The five seconds bench/measure.py looks at; the stage is won a few seconds later.
        if (++frames % 300 == 0 || engine->CurrentScreenName() != screens::GAME_SCREEN) {
            state.PauseTiming();
            engine.reset();
            engine = build();
            state.ResumeTiming();
        }
    }
    state.counters["px_per_frame"] = pixels / static_cast<double>(state.iterations());
    state.counters["draw_us"] = measuredRender * 1e6 / static_cast<double>(state.iterations());
    engine.reset();
    backend.reset();
    platform::Services::Get().ResetToDefaults();
}

void BM_WindowFramePlaying(benchmark::State& state) { WindowFrame(state, state.range(0) != 0, false); }
BENCHMARK(BM_WindowFramePlaying)->ArgName("paced")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same with the time freeze and the shield running.
void BM_WindowFrameFreezeAndShield(benchmark::State& state) { WindowFrame(state, state.range(0) != 0, true); }
BENCHMARK(BM_WindowFrameFreezeAndShield)
    ->ArgName("paced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace
