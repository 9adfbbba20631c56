#pragma once

#include <random>

#include "platform/Services.h"

namespace sumfall::platform {

// The game's random source: a 64-bit Mersenne Twister, replayable from its seed.
class SeededRandom : public Random {
public:
    explicit SeededRandom(std::uint64_t seed = 1) : engine_(seed) {}

    [[nodiscard]] int Range(int a, int b) override;
    [[nodiscard]] float Range(float a, float b) override;
    void Seed(std::uint64_t seed) override { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

}  // namespace sumfall::platform
