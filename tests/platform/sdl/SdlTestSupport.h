#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "sounds/GameSounds.h"

namespace sumfall::testing {

// SDL without a display or a sound card. CTest sets these too; a test run by hand must not reach for a real
// X server or ALSA (which fails here and would make the test depend on the machine).
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::string TestAssetDir() {
    const char* env = std::getenv("SUMFALL_ASSET_DIR");
    return env && *env ? env : SUMFALL_ASSET_DIR;
}

// A pixel of a surface as 0xRRGGBB.
inline unsigned PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return (unsigned(r) << 16) | (unsigned(g) << 8) | b;
}

// Loads a PNG as 32-bit ARGB so PixelAt can read it.
inline std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> LoadPng(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    SDL_Surface* argb = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    return {argb, SDL_FreeSurface};
}

// A recording log installed for the test, neutral services restored after it.
class SdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDummyDrivers();
        platform::Services::Get().ResetToDefaults();
        log = std::make_shared<platform::fakes::RecordingLog>();
        platform::Services::Get().SetLog(log);
        // The game's clips, as the app hands them to the backend.
        platform::Services::Get().SetSounds(std::make_shared<GameSounds>());
    }
    void TearDown() override { platform::Services::Get().ResetToDefaults(); }

    std::shared_ptr<platform::fakes::RecordingLog> log;
};

}  // namespace sumfall::testing
