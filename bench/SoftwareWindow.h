#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "platform/sdl/SdlBackend.h"

namespace sumfall::bench {

// A window of SDL's dummy driver drawn by the software renderer, as the benchmarks measure drawing; null (and the
// benchmark marked skipped with the reason) when SDL cannot open one.
inline std::unique_ptr<platform::SdlBackend> OpenSoftwareWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    platform::SdlBackend::Settings settings;
    const char* assets = std::getenv("SUMFALL_ASSET_DIR");
    settings.assetDir = assets ? assets : SUMFALL_ASSET_DIR;
    try {
        return std::make_unique<platform::SdlBackend>(settings);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

}  // namespace sumfall::bench
