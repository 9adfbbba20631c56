#pragma once

#include <vector>

namespace sumfall::platform {

// Keeps a mono signal's peaks at or under a ceiling without squaring them off. The signal is delayed by a few
// milliseconds, so the gain each sample needs is known before it leaves; the gain eases down over that time
// and comes back up slowly, so a loud moment is turned down as a whole instead of crackling.
class Limiter {
public:
    Limiter(int sampleRate, float ceiling, float lookaheadSeconds = 0.003f, float releaseSeconds = 0.08f);

    // Takes one sample in and returns the one from Latency() samples before, turned down as far as needed.
    float Process(float in);
    [[nodiscard]] int Latency() const { return window_ - 1; }
    [[nodiscard]] float Ceiling() const { return ceiling_; }
    // The gain applied to the sample Process returned last: 1 when nothing needed turning down.
    [[nodiscard]] float Gain() const { return gain_; }

private:
    float ceiling_;
    int window_;
    float release_;
    std::vector<float> delayed_;  // the last window_ inputs
    std::vector<float> needed_;   // the gain each of them needs on its own
    std::vector<float> eased_;    // the released gain of the last window_ steps; their mean is applied
    double easedSum_;
    int pos_ = 0;
    float lowest_ = 1.0f;  // the least gain needed within the window,
    int lowestAge_ = 0;    // and how many steps ago it came in
    float released_ = 1.0f;
    float gain_ = 1.0f;
};

}  // namespace sumfall::platform
