// The learning record's time in headless runs: runs on one folder follow each other, and a run under faketime
// lands on the day it is given, so simulated children can play on chosen days.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Services.h"

#include "app/App.h"
#include "facts/FactRecord.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"

namespace sumfall::testing {
namespace {

namespace fs = std::filesystem;

class RecordClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sumfall_clock_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        platform::Services::Get().ResetToDefaults();
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        facts::FactRecord::ResetInstanceForTests();
    }
    // One headless run of the app in this process, as the command line would start it.
    static int Run(std::vector<std::string> args) {
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        args.insert(args.begin(), "sumfall");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        const int status = app::RunApp(static_cast<int>(args.size()), argv.data());
        (void)::testing::internal::GetCapturedStderr();
        return status;
    }
    [[nodiscard]] facts::FactRecord Saved() const {
        std::ifstream in(dir / facts::FactRecord::FILE_NAME, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        facts::FactRecord record;
        std::string error;
        EXPECT_TRUE(record.FromJson(text, error)) << error;
        return record;
    }
    fs::path dir;
};

// Two runs of a simulated minute each take real milliseconds: the second must begin after the first one's last
// answer, or its answers would fall inside the first one's sitting.
TEST_F(RecordClockTest, HeadlessRunsOnOneFolderFollowEachOther) {
    const std::vector<std::string> play = {"--headless", "--autoplay", "--practice", "--no-ads",
                                           "--frames",   "3600",       "--data-dir", dir.string()};
    std::vector<std::string> first = play;
    first.insert(first.end(), {"--seed", "1"});
    ASSERT_EQ(Run(first), 0);
    const facts::FactRecord afterFirst = Saved();
    const std::int64_t firstEnd = afterFirst.LatestMs();
    ASSERT_GT(firstEnd, 0);
    std::vector<std::string> second = play;
    second.insert(second.end(), {"--seed", "2"});
    ASSERT_EQ(Run(second), 0);
    const facts::FactRecord afterSecond = Saved();
    int answeredAgain = 0;
    for (int i = 0; i < facts::FACT_COUNT; ++i) {
        const auto& before = afterFirst.AllStats()[static_cast<std::size_t>(i)];
        const auto& after = afterSecond.AllStats()[static_cast<std::size_t>(i)];
        if (after.attempts == before.attempts) continue;
        ++answeredAgain;
        EXPECT_GT(after.lastSeenMs, firstEnd) << "fact " << i << " answered in the second run before the first ended";
    }
    EXPECT_GT(answeredAgain, 3);
}

// The game binary beside this test program, run under faketime on two chosen days: the export's dates say so.
TEST_F(RecordClockTest, RunsUnderFaketimePlayOnTheDaysGiven) {
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    const fs::path game = fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path() / "sumfall";
    if (std::system("command -v faketime >/dev/null 2>&1") != 0 || !fs::exists(game))
        GTEST_SKIP() << "needs faketime (Debian's faketime) and the sumfall binary beside the tests";
    for (const char* day : {"2027-03-01 10:00:00", "2027-03-05 18:30:00"}) {
        // faketime is preloaded ahead of a sanitizer build's runtime, which that runtime would refuse.
        const std::string command = std::string("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 faketime '") +
                                    day + "' " + game.string() +
                                    " --headless --autoplay --practice --no-ads --frames 2400 --seed 5 --data-dir " +
                                    dir.string() + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const fs::path csv = dir.parent_path() / (dir.filename().string() + ".csv");
    ASSERT_EQ(
        std::system((game.string() + " --export-facts " + csv.string() + " --data-dir " + dir.string() + " 2>/dev/null")
                        .c_str()),
        0);
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    std::set<std::string> days;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(cell);
        if (cells.size() >= 11 && !cells[10].empty()) days.insert(cells[10]);
    }
    fs::remove(csv);
    EXPECT_TRUE(days.count("2027-03-01") || days.count("2027-03-05")) << "no answer on either day";
    EXPECT_TRUE(days.count("2027-03-05")) << "the second run's answers are on its day";
    for (const std::string& d : days) EXPECT_TRUE(d == "2027-03-01" || d == "2027-03-05") << d;
}

}  // namespace
}  // namespace sumfall::testing
