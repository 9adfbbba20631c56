#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// The record's file in the storage service: where another copy of the game saves, for the next round.
std::string& RecordFile() {
    platform::Storage& storage = platform::Services::Get().storage();
    return static_cast<platform::MemoryStorage&>(storage)
        .files_[storage.PersistentDataPath() + facts::FactRecord::FILE_NAME];
}

// Two weeks of play in the storage service, read as the game reads it; the menu screen open. Long play fills
// the record's log as well, and gives the record as two copies of the game save it by turns (the second with
// one answer more), so each round's screen has a file of the largest size to take in.
std::vector<std::string> Prepare(platform::Engine& engine, bool longPlay = false) {
    platform::Services::Get().ResetToDefaults();
    auto storage = std::make_shared<platform::MemoryStorage>();
    platform::Services::Get().SetStorage(storage);
    auto clock = std::make_shared<facts::ManualFactClock>(NOW_MS);
    const auto record = testing::KnownRecord(clock, NOW_MS);
    std::vector<std::string> saves;
    if (longPlay) {
        for (int i = 0; i < facts::FactRecord::MAX_LOG; ++i) {
            record->RecordAttempt(facts::Fact::FromIndex(i * 37 % facts::FACT_COUNT), i % 3 == 0, i % 9 != 0,
                                  400 + i % 4000, 1 + i % 16, i % 11 == 0);
            clock->Advance(2500);
        }
        saves.push_back(record->ToJson());
        record->RecordAttempt({7, 8}, false, true, 1800, 1);
    }
    saves.push_back(record->ToJson());
    RecordFile() = saves.back();
    facts::FactRecord::ResetInstanceForTests(clock);
    Game::ResetInstanceForTests();
    MultiLangList::ResetInstanceForTests();
    screens::RegisterScreens(engine);
    engine.RegisterScreen("Empty", [](platform::Engine&) {});
    return saves;
}

// The Facts screen's first frame as a tap on the menu's button brings it: the screen built from the record
// (the file read again, its view taken, every object made), then one frame (starts, updates, the draw list,
// handed to the backend). Each round starts from an empty screen, so tearing the Facts screen down is not
// counted; with more than one save, each round finds the next one in the file.
void FirstFrames(benchmark::State& state, platform::Engine& engine, const std::vector<std::string>& saves = {}) {
    std::size_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadScreenNow("Empty");
        engine.Frame(1.0f / 60.0f);
        if (saves.size() > 1) RecordFile() = saves[round++ % saves.size()];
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

// The same after long play, another copy of the game saving between visits: the screen takes in the file's
// 2,000 kept attempts when it is built.
void BM_FactsFirstFrameHeadlessLongPlay(benchmark::State& state) {
    platform::HeadlessBackend backend{540, 960};
    platform::Engine engine(backend);
    engine.alwaysDraw = true;
    const std::vector<std::string> saves = Prepare(engine, true);
    FirstFrames(state, engine, saves);
}
BENCHMARK(BM_FactsFirstFrameHeadlessLongPlay)->Unit(benchmark::kMicrosecond);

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
