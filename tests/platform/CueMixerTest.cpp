/*
 * Feeds computed signals to the limiter and the mixer and compares their output with what the
 * arithmetic predicts. Both answer late: output sample i belongs to input i - Latency(), so the
 * comparisons shift by that amount. The limiter tests go sample by sample. The mixer tests add
 * clips, start them with Play and then call Render, which both produces the samples and moves the
 * cues towards their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/CueMixer.h"
#include "platform/Limiter.h"

namespace sumfall::testing {
namespace {

constexpr int RATE = 44100;
constexpr float PI = 3.14159265f;

// Depends on nothing but the index, so a test can work out an earlier input again when its delayed
// output arrives.
float Sine(int i, float hz, float amplitude) {
    return amplitude * std::sin(2.0f * PI * hz * static_cast<float>(i) / RATE);
}

TEST(LimiterTest, NothingLeavesAboveTheCeilingAndQuietSoundPassesUntouched) {
    struct Case {
        const char* name;
        std::function<float(int)> signal;
        bool loud;
    };
    // A case is loud when its signal goes beyond the ceiling of 0.84; the quiet tone stays just
    // below it at 0.8.
    const Case cases[] = {
        {"quiet tone", [](int i) { return Sine(i, 440, 0.8f); }, false},
        {"loud tone", [](int i) { return Sine(i, 440, 2.5f); }, true},
        {"deep loud tone", [](int i) { return Sine(i, 45, 3.0f); }, true},
        {"lone spike in silence", [](int i) { return i == 5000 ? -4.0f : 0.0f; }, true},
        {"step up to a held level", [](int i) { return i < 3000 ? 0.2f : 1.7f; }, true},
        {"loud bursts and pauses", [](int i) { return (i / 700) % 3 == 0 ? Sine(i, 1500, 2.0f) : 0.0f; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Limiter limiter(RATE, 0.84f);
        float peak = 0.0f;
        bool untouched = true;
        for (int i = 0; i < RATE; ++i) {
            const float out = limiter.Process(c.signal(i));
            peak = std::max(peak, std::fabs(out));
            // Negative for the first Latency() samples, which have no input to be compared with.
            const int from = i - limiter.Latency();
            // Exact equality: a quiet signal has to pass with a gain of exactly 1, not merely
            // close to it.
            if (from >= 0 && out != c.signal(from)) untouched = false;
        }
        EXPECT_LE(peak, 0.84f * (1.0f + 1e-6f));
        EXPECT_EQ(untouched, !c.loud);
    }
}

TEST(LimiterTest, ALoudToneIsTurnedDownNotSquaredOffAndTheGainComesBack) {
    platform::Limiter limiter(RATE, 0.84f);
    const int loud = RATE / 2;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < loud; ++i) {
        limiter.Process(Sine(i, 440, 2.0f));
        if (i > RATE / 10) {  // once settled, the tone keeps its shape: one gain over a whole cycle
            lowest = std::min(lowest, limiter.Gain());
            highest = std::max(highest, limiter.Gain());
        }
    }
    // A peak of 2.0 brought down to 0.84 needs a gain of 0.84 / 2.0 = 0.42.
    EXPECT_NEAR(lowest, 0.42f, 0.01f);
    EXPECT_LT(highest - lowest, 0.005f);
    // Half a second below the ceiling is enough for the gain to climb back almost to 1.
    for (int i = 0; i < RATE / 2; ++i) limiter.Process(Sine(i, 440, 0.3f));
    EXPECT_GT(limiter.Gain(), 0.99f);
}

// The amplitude is a share of full scale and must not exceed 1, or the samples would not fit into
// 16 bits. At 0.3 the peak is about 9830.
std::vector<std::int16_t> Tone(int samples, float amplitude) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(Sine(i, 300, amplitude) * 32767);
    return s;
}

TEST(CueMixerTest, QuietCuesAddUpAtTheirVolumesOnEveryChannel) {
    platform::CueMixer mixer(RATE);
    mixer.AddClip("a", Tone(2000, 0.3f));
    ASSERT_EQ(mixer.Play("a", 1.0f), platform::CueMixer::Start::Playing);
    ASSERT_EQ(mixer.Play("a", 0.5f), platform::CueMixer::Start::Playing);
    // Room for 3000 frames of three channels, side by side in each frame. The clip has 2000, which
    // leaves up to 1000 for the latency.
    std::vector<std::int16_t> out(3000 * 3);
    mixer.Render(out.data(), 3000, 3);
    const auto clip = Tone(2000, 0.3f);
    int worst = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::size_t f = static_cast<std::size_t>(i + mixer.Latency()) * 3;
        // Two copies of one clip in step, at volumes 1.0 and 0.5, add up to 1.5 times its samples.
        const float expected = 1.5f * clip[static_cast<std::size_t>(i)];
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst,
                             std::abs(out[f + static_cast<std::size_t>(c)] - static_cast<int>(std::lround(expected))));
    }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(mixer.Playing(), 0);
}

TEST(CueMixerTest, TheRestStepsBackSmoothlyWhileALeadCuePlaysAndComesBackAfterIt) {
    platform::CueMixer mixer(RATE);
    // A constant level makes the output show the mixer's gain directly. The lead clip is silent,
    // so it adds nothing but its effect on the hum.
    mixer.AddClip("hum", std::vector<std::int16_t>(RATE, 8000));
    mixer.AddClip("lead", std::vector<std::int16_t>(RATE / 4, 0), true);
    mixer.Play("hum", 1.0f);
    std::vector<std::int16_t> out(RATE);
    // Rendering in two parts fixes the start of the lead at sample 4410, which is 0.1 s.
    mixer.Render(out.data(), RATE / 10, 1);
    mixer.Play("lead", 1.0f);
    mixer.Render(out.data() + RATE / 10, RATE - RATE / 10, 1);
    const int latency = mixer.Latency();
    auto at = [&](double seconds) { return out[static_cast<std::size_t>(seconds * RATE) + latency]; };
    EXPECT_NEAR(at(0.09), 8000, 2);
    EXPECT_NEAR(at(0.3), 8000 * platform::CueMixer::DUCK, 2);  // the lead runs from 0.1 s to 0.35 s
    EXPECT_NEAR(at(0.6), 8000, 2);
    int steepest = 0;
    // Starts one past the latency to leave out the jump from silence to 8000 where the hum begins.
    for (std::size_t i = static_cast<std::size_t>(latency) + 1; i < out.size(); ++i)
        steepest = std::max(steepest, std::abs(out[i] - out[i - 1]));
    EXPECT_LT(steepest, 40);  // eased, not stepped: no click
}

TEST(CueMixerTest, UnknownMutedAndBusyCuesStartNothing) {
    // The second argument limits the mixer to two voices.
    platform::CueMixer mixer(RATE, 2);
    mixer.AddClip("a", Tone(100, 0.3f));
    EXPECT_EQ(mixer.Play("b", 1.0f), platform::CueMixer::Start::Unknown);
    // A muted cue is accepted but takes no voice, so both are still free for the two calls below.
    EXPECT_EQ(mixer.Play("a", 0.0f), platform::CueMixer::Start::Playing);
    EXPECT_EQ(mixer.Playing(), 0);
    EXPECT_EQ(mixer.Play("a", 1.0f), platform::CueMixer::Start::Playing);
    EXPECT_EQ(mixer.Play("a", 1.0f), platform::CueMixer::Start::Playing);
    // With both voices taken, a third cue is refused and does not replace one that is playing.
    EXPECT_EQ(mixer.Play("a", 1.0f), platform::CueMixer::Start::Busy);
    std::vector<std::int16_t> out(100);
    mixer.Render(out.data(), 100, 1);  // both end, so a voice is free again
    EXPECT_EQ(mixer.Play("a", 1.0f), platform::CueMixer::Start::Playing);
}

}  // namespace
}  // namespace sumfall::testing
