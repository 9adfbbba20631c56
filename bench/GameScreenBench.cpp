#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/MemoryStorage.h"
#include "platform/Services.h"
#include "platform/headless/HeadlessBackend.h"

#include "autoplay/AutoplayBot.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "scene/Scene.h"
#include "screens/Screens.h"
#include "wall/Wall.h"

namespace {

using namespace sumfall;

// The real game screen on stage 8, headless: the wall filled by stepping, then the bot firing, so bullets,
// explosions and floating scores are in flight while it is measured.
struct GameScreen {
    platform::HeadlessBackend backend{540, 960};
    std::unique_ptr<platform::Engine> engine;
    std::size_t rows = 0;

    explicit GameScreen(bool bot = true) : withBot(bot) { Build(); }
    bool withBot = true;

    void Build() {
        engine.reset();
        platform::Services::Get().ResetToDefaults();
        platform::Services::Get().SetStorage(std::make_shared<platform::MemoryStorage>());
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        engine = std::make_unique<platform::Engine>(backend);
        screens::RegisterScreens(*engine);
        Game::GetInstance().Load(8);
        engine->LoadScreenNow(screens::GAME_SCREEN);
        // Until the rows stop coming: the wall reaches from the top toward the launcher.
        for (int i = 0; i < 1500; ++i) engine->Frame(1.0f / 60.0f);
        if (withBot) {
            AutoplayOptions bot;
            bot.seed = 7;
            InstallAutoplay(*engine, bot);
        }
        for (int i = 0; i < 90; ++i) engine->Frame(1.0f / 60.0f);
        rows = WallRows();
    }

    [[nodiscard]] std::size_t WallRows() const {
        platform::Object* s = engine->Find("Scene");
        auto* scene = s ? s->GetComponent<Scene>() : nullptr;
        platform::Object* wall = scene ? scene->GetWall() : nullptr;
        auto* w = wall ? wall->GetComponentInChildren<Wall>() : nullptr;
        return w ? w->Rows().size() : 0;
    }

    // The stage moves on as it is measured; built again before it is won or lost (about 30 s of play).
    void KeepFresh(benchmark::State& state, std::uint64_t& steps, std::uint64_t limit) {
        if (++steps < limit && engine->CurrentScreenName() == screens::GAME_SCREEN) return;
        state.PauseTiming();
        Build();
        steps = 0;
        state.ResumeTiming();
    }
};

void Label(benchmark::State& state, const GameScreen& g) {
    state.SetLabel("stage 8, " + std::to_string(g.rows) + " rows, " + std::to_string(g.engine->ObjectCount()) +
                   " objects, " + std::to_string(g.engine->LastDrawList().commands.size()) + " draw commands");
}

// One fixed step (pending starts, FixedUpdate of everything, contacts, destruction) and nothing else.
void BM_GameFixedStep(benchmark::State& state) {
    GameScreen g;
    Label(state, g);
    std::uint64_t steps = 0;
    for (auto _ : state) {
        g.engine->StepFixed();
        g.KeepFresh(state, steps, 1500);
    }
}
BENCHMARK(BM_GameFixedStep)->Unit(benchmark::kMicrosecond);

// One frame of 1/60 s as --headless runs it: fixed steps due, input, updates, the draw list.
void BM_GameHeadlessFrame(benchmark::State& state) {
    GameScreen g;
    Label(state, g);
    std::uint64_t steps = 0;
    for (auto _ : state) {
        g.engine->Frame(1.0f / 60.0f);
        g.KeepFresh(state, steps, 1800);
    }
}
BENCHMARK(BM_GameHeadlessFrame)->Unit(benchmark::kMicrosecond);

// A frame of the paused game as the window runs it, once the pause panel has settled: what it costs and how
// many frames are still sent to the screen (the windowed cost is about 60 of these a second plus the polling).
void BM_GamePausedFrame(benchmark::State& state) {
    GameScreen g(false);
    platform::Object* s = g.engine->Find("Scene");
    auto* scene = s ? s->GetComponent<Scene>() : nullptr;
    if (!scene) {
        state.SkipWithError("no Scene on the game screen");
        return;
    }
    g.engine->alwaysDraw = false;  // as the window runs: an unchanged frame is not sent
    scene->PauseButtonClick();
    for (int i = 0; i < 180; ++i) g.engine->Frame(1.0f / 60.0f);
    if (!Game::GetInstance().isPaused) {
        state.SkipWithError("the game did not pause");
        return;
    }
    Label(state, g);
    const std::uint64_t drawn0 = g.engine->FramesDrawn();
    for (auto _ : state) g.engine->Frame(1.0f / 60.0f);
    state.counters["drawn_per_frame"] =
        static_cast<double>(g.engine->FramesDrawn() - drawn0) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GamePausedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
