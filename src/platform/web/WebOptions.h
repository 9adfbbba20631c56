#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sumfall::platform {

// What the page's address asks for: ?lang=ru&stage=1&autoplay&seed=7&speed=N&noads&stats.
struct WebOptions {
    std::string language;  // empty, "en", "ru" or "uz"
    int stage = 0;         // 0: the menu; else the stage to play first
    bool autoplay = false;
    std::optional<std::uint64_t> seed;
    // 0: real time, one engine frame per animation frame. N: a test run, N frames of 1/60 s of simulated time
    // each tick of a 60 Hz timer (a headless browser's virtual time advances timers, not animation frames).
    int speed = 0;
    bool noAds = false;
    bool stats = false;
    // What was wrong with the address, one message each; those options keep their defaults.
    std::vector<std::string> problems;

    static constexpr int MAX_SPEED = 1000;
    static constexpr int STAGE_COUNT = 16;

    // From location.search, with or without its leading '?'.
    [[nodiscard]] static WebOptions Parse(const std::string& query);
};

}  // namespace sumfall::platform
