#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sumfall::platform {

// What the page's address asks for:
// ?lang=ru&stage=1&autoplay&seed=7&speed=N&timer&frames=N&screen=NAME&noads&stats&plaincanvas.
struct WebOptions {
    std::string language;  // empty, "en", "ru" or "uz"
    int stage = 0;         // 0: the menu; else the stage to play first
    std::string screen;    // first screen by its registered name (Scenes/StagesScene); empty: as the stage says
    bool autoplay = false;
    std::optional<std::uint64_t> seed;
    // 0: real time, one engine frame per animation frame. N: a test run, N engine frames of 1/60 s of simulated
    // time per tick.
    int speed = 0;
    // Ticks from a 60 Hz timer instead of the animation clock: a headless browser's virtual time advances
    // timers, but gives only a few animation frames.
    bool timer = false;
    // Stop after this many engine frames, keeping the last picture (0: never). Screenshots of a headless
    // browser wait for the page to go idle.
    std::uint64_t frames = 0;
    bool noAds = false;
    bool stats = false;
    // Tests: draw without skipping canvas settings that did not change, to compare with the usual drawing.
    bool plainCanvas = false;
    // What was wrong with the address, one message each; those options keep their defaults.
    std::vector<std::string> problems;

    static constexpr int MAX_SPEED = 1000;
    static constexpr int STAGE_COUNT = 16;

    // From location.search, with or without its leading '?'.
    [[nodiscard]] static WebOptions Parse(const std::string& query);
};

}  // namespace sumfall::platform
