#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/DirtyRegion.h"
#include "platform/DrawRuns.h"
#include "platform/Engine.h"
#include "platform/MemoryStorage.h"
#include "platform/PixelSnap.h"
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

// What the browser's kept canvas plans for a frame of the bot playing stage 8: the list moved onto whole pixels
// less what a later opaque fill hides, the part that changed since the last paint, and the runs drawn from kept
// pictures. Counters: the share of frames painted at all; the draws (a run drawn from its picture counts one), the
// areas clipped to (none for a whole paint) and the share of the window a painted frame repaints; the run
// pictures it makes.
void BM_BrowserPaintPlan(benchmark::State& state) {
    GameScreen g;
    std::vector<platform::DrawList> frames;
    for (int i = 0; i < 600 && g.engine->CurrentScreenName() == screens::GAME_SCREEN; ++i) {
        g.engine->Frame(1.0f / 60.0f);
        frames.push_back(g.engine->LastDrawList());
    }
    const platform::IVec2 size = g.backend.WindowSize();
    // As the browser's backend reaches, with texts measured by the headless estimate.
    platform::EstimatedTextMetrics metrics;
    const auto reach = [&metrics](const platform::DrawCommand& c) {
        return platform::DirtyRegion::CanvasReach(c, metrics);
    };
    double painted = 0, draws = 0, area = 0, areas = 0, planned = 0, made = 0;
    // On whole pixels, less what the HUD's panel hides, as the backend keeps them.
    const auto kept = [&](const platform::DrawList& from, std::vector<platform::Rect>& reaches) {
        platform::DrawList l = from;
        platform::PixelSnap::Apply(l);
        reaches = platform::DirtyRegion::Unhidden(l, reach);
        return l;
    };
    platform::RunPictures pictures;
    std::vector<platform::DrawRun> runs;
    // A run's picture, looked up (or made) as the backend does once a paint; the draws it stands for count one.
    const auto drawRun = [&](const platform::DrawList& l, const platform::DrawRun& run) {
        float x0 = 1e9f, y0 = 1e9f;
        for (std::size_t k = run.begin; k < run.end; ++k) {
            const platform::Rect r = reach(l.commands[k]);
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
        }
        const platform::IVec2 corner{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))};
        made += pictures.Get(l, run, corner).isNew ? 1 : 0;
    };
    // The draws of one area (all with none), each run as one.
    const auto countDraws = [&](const platform::DrawList& l, const std::vector<platform::Rect>& reaches,
                                const platform::DirtyRegion::Area* a, std::vector<bool>& runDrawn) {
        std::size_t r = 0;
        for (std::size_t i = 0; i < l.commands.size();) {
            if (r < runs.size() && runs[r].begin == i) {
                bool touches = a == nullptr;
                for (std::size_t k = runs[r].begin; k < runs[r].end && !touches; ++k)
                    touches = platform::DirtyRegion::Touches(reaches[k], *a);
                if (touches) {
                    draws += 1;
                    if (!runDrawn[r]) drawRun(l, runs[r]);
                    runDrawn[r] = true;
                }
                i = runs[r++].end;
                continue;
            }
            draws += a == nullptr || platform::DirtyRegion::Touches(reaches[i], *a) ? 1 : 0;
            ++i;
        }
    };
    std::size_t i = 1;
    std::vector<platform::Rect> beforeReach, afterReach;
    std::vector<bool> runDrawn;
    platform::DrawList before = kept(frames[0], beforeReach);
    for (auto _ : state) {
        platform::DrawList after = kept(frames[i], afterReach);
        const platform::DirtyRegion::Part part =
            platform::DirtyRegion::Between(before, beforeReach, after, afterReach, size.x, size.y);
        planned++;
        if (part.whole || !part.areas.empty()) {
            painted++;
            platform::DrawRuns::Find(after, runs);
            runDrawn.assign(runs.size(), false);
            if (part.whole) {
                countDraws(after, afterReach, nullptr, runDrawn);
                area += 1;
            } else {
                areas += static_cast<double>(part.areas.size());
                for (const auto& a : part.areas) {
                    countDraws(after, part.reaches, &a, runDrawn);
                    area += static_cast<double>(a.w) * a.h / (static_cast<double>(size.x) * size.y);
                }
            }
        }
        before = std::move(after);
        std::swap(beforeReach, afterReach);
        if (++i == frames.size()) {
            i = 1;
            before = kept(frames[0], beforeReach);
        }
    }
    state.counters["painted_share"] = painted / std::max(1.0, planned);
    state.counters["draws_per_paint"] = draws / std::max(1.0, painted);
    state.counters["area_per_paint"] = area / std::max(1.0, painted);
    state.counters["clips_per_paint"] = areas / std::max(1.0, painted);
    state.counters["run_pictures_made_per_paint"] = made / std::max(1.0, painted);
}
BENCHMARK(BM_BrowserPaintPlan)->Unit(benchmark::kMicrosecond);

}  // namespace
