#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/MemoryStorage.h"
#include "platform/Services.h"
#include "platform/sdl/SdlBackend.h"

#include "controls/AutoplayBot.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "screens/Screens.h"

namespace {

using namespace sumfall;

// The windowed game's frame with the software renderer, drawing into SDL's dummy window: the same drawing
// and damage tracking as on a phone without a GPU, but in simulated time, so the picture is the same on every
// run and only sending the pixels to a display is left out (bench/measure.py measures that part too).
// Stage 8, the wall filled, the bot playing.
void BM_WindowFramePlaying(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    platform::Services::Get().ResetToDefaults();
    platform::Services::Get().SetStorage(std::make_shared<platform::MemoryStorage>());
    platform::SdlBackend::Settings settings;
    const char* assets = std::getenv("SUMFALL_ASSET_DIR");
    settings.assetDir = assets ? assets : SUMFALL_ASSET_DIR;
    std::unique_ptr<platform::SdlBackend> backend;
    try {
        backend = std::make_unique<platform::SdlBackend>(settings);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!backend->PartialRedraw()) {
        state.SkipWithError("the software renderer was not chosen");
        return;
    }
    auto build = [&] {
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        auto engine = std::make_unique<platform::Engine>(*backend);
        engine->alwaysDraw = false;  // as the app runs it
        screens::RegisterScreens(*engine);
        Game::GetInstance().Load(8);
        engine->LoadScreenNow(screens::GAME_SCREEN);
        for (int i = 0; i < 1500; ++i) engine->Frame(1.0f / 60.0f);
        AutoplayOptions bot;
        bot.seed = 7;
        InstallAutoplay(*engine, bot);
        for (int i = 0; i < 90; ++i) engine->Frame(1.0f / 60.0f);
        return engine;
    };
    auto engine = build();
    std::uint64_t frames = 0;
    double pixels = 0;
    for (auto _ : state) {
        engine->Frame(1.0f / 60.0f);
        pixels += static_cast<double>(backend->LastRedrawnPixels());
        // The stage is won in about 25 s of play; built again well before.
        if (++frames % 900 == 0 || engine->CurrentScreenName() != screens::GAME_SCREEN) {
            state.PauseTiming();
            engine.reset();
            engine = build();
            state.ResumeTiming();
        }
    }
    state.counters["px_per_frame"] = pixels / static_cast<double>(state.iterations());
    engine.reset();
    backend.reset();
    platform::Services::Get().ResetToDefaults();
}
BENCHMARK(BM_WindowFramePlaying)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace
