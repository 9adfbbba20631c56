/*
 * Synthesizes the sound clips and measures the samples themselves: length, loudness, quiet ends,
 * repeatability and the empty result for bad input. Most checks walk ClipNames(), so a clip added
 * there is covered at once. No engine runs here; only the last test touches the shared services,
 * and it restores them at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/ClipSynth.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

namespace sumfall::testing {
namespace {

constexpr int RATE = 44100;
constexpr int FULL_SCALE = 32767;

int PeakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    // Covers from up to but not including to, and stops at the end of the clip, so a range that is
    // too long does no harm.
    for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

TEST(ClipSynthTest, EveryClipIsShortAudibleBelowClippingAndFadesAtBothEnds) {
    // With no names the loop would pass without checking anything.
    ASSERT_FALSE(platform::ClipNames().empty());
    for (const auto& name : platform::ClipNames()) {
        SCOPED_TRACE(name);
        const auto s = platform::SynthesizeClip(name, RATE);
        ASSERT_FALSE(s.empty());
        const double seconds = static_cast<double>(s.size()) / RATE;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.2);

        const int peak = PeakOf(s, 0, s.size());
        // Together with the next check this keeps the peak between 6554 and 26213.
        EXPECT_LT(peak, 0.8 * FULL_SCALE);
        EXPECT_GT(peak, 0.2 * FULL_SCALE);  // not silent by mistake

        // A clip that jumps straight to full level (or is cut off) clicks.
        EXPECT_LE(std::abs(s.front()), FULL_SCALE / 100);
        EXPECT_LE(std::abs(s.back()), FULL_SCALE / 100);
        // Whole-number division gives 44 samples. The subtraction below is unsigned, so a clip
        // must be at least that long.
        const std::size_t ms = RATE / 1000;
        EXPECT_LT(PeakOf(s, 0, ms), peak / 2);
        EXPECT_LT(PeakOf(s, s.size() - ms, s.size()), peak / 2);
    }
}

TEST(ClipSynthTest, SameClipEveryTimeAndSameLengthAtAnyRate) {
    for (const auto& name : platform::ClipNames()) {
        SCOPED_TRACE(name);
        // Compared sample by sample, so any noise in a clip has to come out the same each time.
        EXPECT_EQ(platform::SynthesizeClip(name, RATE), platform::SynthesizeClip(name, RATE));
        const auto low = platform::SynthesizeClip(name, 22050);
        const auto high = platform::SynthesizeClip(name, 48000);
        // Compares seconds, not sample counts. The tolerance of 0.0001 s is about two samples at
        // 22050, room for rounding the length.
        EXPECT_NEAR(static_cast<double>(low.size()) / 22050, static_cast<double>(high.size()) / 48000, 1e-4);
    }
}

TEST(ClipSynthTest, TheFourOptionSoundsDiffer) {
    const std::vector<std::string> options = {"option1", "option2", "option3", "option4"};
    // Starting j after i compares each pair once, six in all.
    for (std::size_t i = 0; i < options.size(); ++i)
        for (std::size_t j = i + 1; j < options.size(); ++j)
            EXPECT_NE(platform::SynthesizeClip(options[i], RATE), platform::SynthesizeClip(options[j], RATE))
                << options[i] << " vs " << options[j];
}

TEST(ClipSynthTest, UnknownNameOrUnusableRateGivesNothingAndSaysWhy) {
    auto log = std::make_shared<platform::fakes::RecordingLog>();
    platform::Services::Get().SetLog(log);
    EXPECT_TRUE(platform::SynthesizeClip("trumpet", RATE).empty());
    EXPECT_TRUE(platform::SynthesizeClip("", RATE).empty());
    EXPECT_TRUE(platform::SynthesizeClip("fire", 0).empty());
    EXPECT_TRUE(platform::SynthesizeClip("fire", -44100).empty());
    EXPECT_TRUE(log->Contains("trumpet"));
    EXPECT_TRUE(log->Contains("sample rate 0"));
    // Four failed calls, four lines: each failure is reported once.
    EXPECT_EQ(log->lines.size(), 4u);
    // The services are shared by the whole process, so later tests would otherwise write to this
    // log.
    platform::Services::Get().ResetToDefaults();
}

}  // namespace
}  // namespace sumfall::testing
