#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/CueMixer.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "sounds/GameSounds.h"

namespace sumfall::testing {
namespace {

constexpr int RATE = 44100;
constexpr int FULL_SCALE = 32767;
const GameSounds SOUNDS;

int PeakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

TEST(GameSoundsTest, EveryClipIsShortAudibleBelowClippingAndFadesAtBothEnds) {
    ASSERT_FALSE(SOUNDS.ClipNames().empty());
    for (const auto& name : SOUNDS.ClipNames()) {
        SCOPED_TRACE(name);
        const auto s = SOUNDS.Synthesize(name, RATE);
        ASSERT_FALSE(s.empty());
        const double seconds = static_cast<double>(s.size()) / RATE;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.2);

        const int peak = PeakOf(s, 0, s.size());
        EXPECT_LT(peak, platform::CueMixer::CEILING * FULL_SCALE);  // on its own a clip never needs the limiter
        EXPECT_GT(peak, 0.2 * FULL_SCALE);                          // not silent by mistake

        // A clip that jumps straight to full level (or is cut off) clicks.
        EXPECT_LE(std::abs(s.front()), FULL_SCALE / 100);
        EXPECT_LE(std::abs(s.back()), FULL_SCALE / 100);
        const std::size_t ms = RATE / 1000;
        EXPECT_LT(PeakOf(s, 0, ms), peak / 2);
        EXPECT_LT(PeakOf(s, s.size() - ms, s.size()), peak / 2);
    }
}

// How loud a clip gets on a phone's small speaker: the loudest 50 ms after a 500 Hz high-pass (what such a
// speaker roughly leaves of the low end), in dB of full scale.
double SpeakerLoudness(const std::vector<std::int16_t>& s) {
    const double w = 2.0 * 3.14159265358979 * 500.0 / RATE, alpha = std::sin(w) / (2.0 * 0.7071), c = std::cos(w);
    const double a0 = 1.0 + alpha, b0 = (1.0 + c) / 2.0 / a0, b1 = -(1.0 + c) / a0, a1 = -2.0 * c / a0,
                 a2 = (1.0 - alpha) / a0;
    std::vector<double> y(s.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = s[i] / 32768.0;
        y[i] = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y[i];
    }
    const std::size_t window = RATE / 20;
    double loudest = 0.0;
    for (std::size_t from = 0; from + window <= y.size(); from += RATE / 100) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + window; ++i) sum += y[i] * y[i];
        loudest = std::max(loudest, sum / window);
    }
    return 10.0 * std::log10(std::max(loudest, 1e-12));
}

TEST(GameSoundsTest, CuesThePlayerMustNotMissLeadAndStandAboveTheShotsOnASmallSpeaker) {
    const std::vector<std::string> leads = {"wrong", "skull", "reward"};
    // The clink of a stopped shot comes with that shot's ricochet, and a player who aims badly hears it often.
    const std::vector<std::string> everyShot = {"fire",    "reveal",  "explosion", "ricochet", "clink",
                                                "option1", "option2", "option3",   "option4"};
    double loudestShot = -200.0;
    for (const auto& name : everyShot) {
        EXPECT_FALSE(SOUNDS.IsLeadCue(name)) << name;
        loudestShot = std::max(loudestShot, SpeakerLoudness(SOUNDS.Synthesize(name, RATE)));
    }
    // While a lead cue plays the rest is ducked, so it is at least 3 dB over anything that comes with a shot.
    const double ducked = 20.0 * std::log10(platform::CueMixer::DUCK);
    for (const auto& name : leads) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SOUNDS.IsLeadCue(name));
        EXPECT_GE(SpeakerLoudness(SOUNDS.Synthesize(name, RATE)), loudestShot + ducked + 3.0);
    }
}

TEST(GameSoundsTest, TheClinkOfAStoppedShotIsNoLouderThanTheRicochetItComesWith) {
    EXPECT_LE(SpeakerLoudness(SOUNDS.Synthesize("clink", RATE)), SpeakerLoudness(SOUNDS.Synthesize("ricochet", RATE)));
}

TEST(GameSoundsTest, SameClipEveryTimeAndSameLengthAtAnyRate) {
    for (const auto& name : SOUNDS.ClipNames()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SOUNDS.Synthesize(name, RATE), SOUNDS.Synthesize(name, RATE));
        const auto low = SOUNDS.Synthesize(name, 22050);
        const auto high = SOUNDS.Synthesize(name, 48000);
        EXPECT_NEAR(static_cast<double>(low.size()) / 22050, static_cast<double>(high.size()) / 48000, 1e-4);
    }
}

TEST(GameSoundsTest, TheFourOptionSoundsDiffer) {
    const std::vector<std::string> options = {"option1", "option2", "option3", "option4"};
    for (std::size_t i = 0; i < options.size(); ++i)
        for (std::size_t j = i + 1; j < options.size(); ++j)
            EXPECT_NE(SOUNDS.Synthesize(options[i], RATE), SOUNDS.Synthesize(options[j], RATE))
                << options[i] << " vs " << options[j];
}

TEST(GameSoundsTest, UnknownNameOrUnusableRateGivesNothingAndSaysWhy) {
    auto log = std::make_shared<platform::fakes::RecordingLog>();
    platform::Services::Get().SetLog(log);
    EXPECT_TRUE(SOUNDS.Synthesize("trumpet", RATE).empty());
    EXPECT_TRUE(SOUNDS.Synthesize("", RATE).empty());
    EXPECT_TRUE(SOUNDS.Synthesize("fire", 0).empty());
    EXPECT_TRUE(SOUNDS.Synthesize("fire", -44100).empty());
    EXPECT_TRUE(log->Contains("trumpet"));
    EXPECT_TRUE(log->Contains("sample rate 0"));
    EXPECT_EQ(log->lines.size(), 4u);
    platform::Services::Get().ResetToDefaults();
}

}  // namespace
}  // namespace sumfall::testing
