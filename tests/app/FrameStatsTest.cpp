#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameStats.h"

namespace sumfall::testing {
namespace {

TEST(FrameStatsTest, OneLineEverySecondWithTheFramesDrawnAndTheirTimes) {
    std::vector<std::string> lines;
    app::FrameStats stats([&](const std::string& l) { lines.push_back(l); });
    // Sixty turns a second for two seconds; all but one take 1 ms of CPU; 50 of each 60 draw a frame; every
    // other turn runs two fixed steps of 25 us between them, the rest none: step_us is the mean of a step.
    std::uint64_t drawn = 0;
    for (int i = 0; i <= 120; ++i) {
        if (i % 6 != 0) ++drawn;
        const bool steps = i % 2 == 0;
        stats.Add(i == 30 ? 0.004 : 0.001, steps ? 0.00005 : 0.0, steps ? 2 : 0, drawn, i / 60.0);
        if (i == 59) {
            EXPECT_TRUE(lines.empty());
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    const std::string& l = lines[0];
    EXPECT_EQ(l.rfind("stats fps=", 0), 0u) << l;
    EXPECT_NE(l.find("fps=50 "), std::string::npos) << l;
    EXPECT_NE(l.find("frame_ms=1.05 "), std::string::npos) << l;
    EXPECT_NE(l.find("worst_ms=4.00 "), std::string::npos) << l;
    EXPECT_NE(l.find("step_us=25 "), std::string::npos) << l;
    EXPECT_NE(lines[1].find("worst_ms=1.00 "), std::string::npos) << lines[1];
}

TEST(FrameStatsTest, LineFormatAndResidentMemory) {
    EXPECT_EQ(app::FrameStats::FormatLine(60, 0.842, 2.1, 12.4, 24.06),
              "stats fps=60 frame_ms=0.84 worst_ms=2.10 step_us=12 rss_mb=24.1");
    EXPECT_GT(app::FrameStats::ResidentMegabytes(), 1.0);
    EXPECT_GT(app::FrameStats::ThreadCpuSeconds(), 0.0);
}

}  // namespace
}  // namespace sumfall::testing
