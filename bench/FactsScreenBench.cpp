#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/MemoryStorage.h"
#include "platform/Services.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

#include "SoftwareWindow.h"
#include "facts/FactRecord.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "screens/Screens.h"
#include "support/KnownFacts.h"

namespace {

using namespace sumfall;

constexpr std::int64_t NOW_MS = 1'798'124'400'000;

// Two weeks of play in the storage service, read as the game reads it; the menu screen open.
void Prepare(platform::Engine& engine) {
    platform::Services::Get().ResetToDefaults();
    auto storage = std::make_shared<platform::MemoryStorage>();
    platform::Services::Get().SetStorage(storage);
    auto clock = std::make_shared<facts::ManualFactClock>(NOW_MS);
    storage->files_[storage->PersistentDataPath() + facts::FactRecord::FILE_NAME] =
        testing::KnownRecord(clock, NOW_MS)->ToJson();
    facts::FactRecord::ResetInstanceForTests(clock);
    Game::ResetInstanceForTests();
    MultiLangList::ResetInstanceForTests();
    screens::RegisterScreens(engine);
    engine.RegisterScreen("Empty", [](platform::Engine&) {});
}

// The Facts screen's first frame as a tap on the menu's button brings it: the screen built from the record
// (its view taken, every object made), then one frame (starts, updates, the draw list, handed to the backend).
// Each round starts from an empty screen, so tearing the Facts screen down is not counted.
void FirstFrames(benchmark::State& state, platform::Engine& engine) {
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadScreenNow("Empty");
        engine.Frame(1.0f / 60.0f);
        state.ResumeTiming();
        engine.LoadScreenNow(screens::FACTS_SCREEN);
        engine.Frame(1.0f / 60.0f);
    }
    state.SetLabel(std::to_string(engine.ObjectCount()) + " objects, " +
                   std::to_string(engine.LastDrawList().commands.size()) + " draw commands");
}

void BM_FactsFirstFrameHeadless(benchmark::State& state) {
    platform::HeadlessBackend backend{540, 960};
    platform::Engine engine(backend);
    engine.alwaysDraw = true;
    Prepare(engine);
    FirstFrames(state, engine);
}
BENCHMARK(BM_FactsFirstFrameHeadless)->Unit(benchmark::kMicrosecond);

// The same into SDL's dummy window with the software renderer, which paints the whole window on a new screen.
// The pictures and texts are drawn at their size once per run and kept: cold_us is the first visit, which pays
// for them; the rounds measured after it do not.
void BM_FactsFirstFrameWindow(benchmark::State& state) {
    std::unique_ptr<platform::SdlBackend> backend = bench::OpenSoftwareWindow(state);
    if (!backend) return;
    platform::Engine engine(*backend);
    engine.alwaysDraw = false;  // as the app runs it
    Prepare(engine);
    // The first visit, from the menu as the player comes: the pictures the menu shares (background, title,
    // pills, icons) are drawn already, the Facts screen's own ones and its texts not yet.
    engine.LoadScreenNow(screens::MENU_SCREEN);
    engine.Frame(1.0f / 60.0f);
    const auto t0 = std::chrono::steady_clock::now();
    engine.LoadScreenNow(screens::FACTS_SCREEN);
    engine.Frame(1.0f / 60.0f);
    state.counters["cold_us"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    FirstFrames(state, engine);
}
BENCHMARK(BM_FactsFirstFrameWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
