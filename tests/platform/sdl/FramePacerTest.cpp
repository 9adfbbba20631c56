#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/sdl/FramePacer.h"

namespace sumfall::testing {
namespace {

using platform::FramePacer;
using Mode = platform::FramePacer::Mode;

// A simulated loop on a simulated display: each frame works, presents (blocking to the next refresh when
// the display honours vsync), then sleeps as the pacer says, a little longer than asked as real sleeps are.
struct Loop {
    FramePacer pacer;
    double now = 0.0;
    double work = 0.001;
    bool displayBlocks = false;
    bool presents = true;
    std::vector<double> sleeps;
    std::vector<double> frameEnds;

    static constexpr double REFRESH = 1.0 / 60.0;
    static constexpr double OVERSLEEP = 0.0003;

    explicit Loop(bool vsyncRequested) : pacer(vsyncRequested) {}

    void Run(double seconds) {
        const double until = now + seconds;
        while (now < until) {
            now += work;
            double present = 0.0;
            if (presents) {
                present = displayBlocks ? (std::floor(now / REFRESH) + 1.0) * REFRESH - now : 0.0003;
                now += present;
            }
            const double sleep = pacer.EndFrame(now, presents, work, present);
            EXPECT_GE(sleep, 0.0);
            sleeps.push_back(sleep);
            now += sleep > 0 ? sleep + OVERSLEEP : 0.0;
            frameEnds.push_back(now);
        }
    }
    // Frames that ended within the last `seconds`.
    [[nodiscard]] double RecentFps(double seconds) const {
        int n = 0;
        for (double t : frameEnds)
            if (t > now - seconds) ++n;
        return n / seconds;
    }
    [[nodiscard]] double SleptInLast(int frames) const {
        double s = 0;
        for (std::size_t i = sleeps.size() - static_cast<std::size_t>(frames); i < sleeps.size(); ++i) s += sleeps[i];
        return s;
    }
};

TEST(FramePacerTest, WithoutVsyncFastFramesAreHeldAtSixtyAFrameRate) {
    Loop loop(false);
    EXPECT_EQ(loop.pacer.mode(), Mode::Sleep);
    loop.Run(3.0);
    EXPECT_NEAR(loop.RecentFps(2.0), 60.0, 1.0);
}

TEST(FramePacerTest, HonouredVsyncIsTrustedAndNothingSleeps) {
    Loop loop(true);
    loop.displayBlocks = true;
    loop.Run(3.0);
    EXPECT_EQ(loop.pacer.mode(), Mode::Vsync);
    EXPECT_EQ(loop.SleptInLast(100), 0.0);
    EXPECT_NEAR(loop.RecentFps(2.0), 60.0, 1.0);
}

TEST(FramePacerTest, VsyncThatIsReportedButIgnoredIsCaughtAndTheLoopSleeps) {
    // The software renderer's case: vsync in its flags, a thousand presents a second.
    Loop loop(true);
    loop.Run(3.0);
    EXPECT_EQ(loop.pacer.mode(), Mode::Sleep);
    EXPECT_NEAR(loop.RecentFps(2.0), 60.0, 1.0);
}

TEST(FramePacerTest, VsyncThatStopsBlockingIsNoticedAndComesBackLater) {
    Loop loop(true);
    loop.displayBlocks = true;
    loop.Run(2.0);
    ASSERT_EQ(loop.pacer.mode(), Mode::Vsync);
    // A minimised window presents without waiting: the loop must not spin.
    loop.displayBlocks = false;
    loop.Run(0.5);
    EXPECT_EQ(loop.pacer.mode(), Mode::Sleep);
    loop.Run(2.0);
    EXPECT_NEAR(loop.RecentFps(2.0), 60.0, 1.0);
    // Restored: after a while the pacer looks again and leaves the pacing to the display.
    loop.displayBlocks = true;
    loop.Run(FramePacer::REPROBE_AFTER + 3.0);
    EXPECT_EQ(loop.pacer.mode(), Mode::Vsync);
    EXPECT_NEAR(loop.RecentFps(2.0), 60.0, 1.0);
}

TEST(FramePacerTest, FramesThatPresentNothingSleepAndSlowToTheIdleRateUntilTheScreenChanges) {
    // An idle screen is not sent to the renderer, so there is no present to wait on.
    Loop loop(true);
    loop.displayBlocks = true;
    loop.Run(2.0);
    ASSERT_EQ(loop.pacer.mode(), Mode::Vsync);
    loop.presents = false;
    loop.Run(0.4);
    EXPECT_FALSE(loop.pacer.Idle());
    EXPECT_NEAR(loop.RecentFps(0.3), 60.0, 4.0);
    loop.Run(2.0);
    EXPECT_TRUE(loop.pacer.Idle());
    EXPECT_NEAR(loop.RecentFps(1.5), 12.0, 1.0);
    // The first frame that shows something brings the full rate back.
    loop.presents = true;
    loop.Run(0.05);
    EXPECT_FALSE(loop.pacer.Idle());
    loop.Run(1.0);
    EXPECT_NEAR(loop.RecentFps(0.8), 60.0, 1.5);
}

TEST(FramePacerTest, SlowFramesDoNotSleepAndAStallIsNotMadeUpByRushing) {
    Loop loop(false);
    loop.work = 0.025;
    loop.Run(1.0);
    EXPECT_EQ(loop.SleptInLast(20), 0.0);
    // After the slow spell the cadence starts again from now: normal sleeps, not a burst of frames.
    loop.work = 0.001;
    loop.Run(1.0);
    EXPECT_NEAR(loop.RecentFps(0.8), 60.0, 1.5);
    for (std::size_t i = loop.sleeps.size() - 30; i < loop.sleeps.size(); ++i) EXPECT_GT(loop.sleeps[i], 0.012) << i;
}

}  // namespace
}  // namespace sumfall::testing
