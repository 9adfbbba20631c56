/*
 * Checks the analytics log that appends one JSON line per event, by comparing the exact bytes in
 * the file. The fixture supplies a fresh folder, a recording log for the warnings and a time the
 * test sets. Beyond the line format, the tests put obstacles in the way of the append, such as a
 * file in place of the folder, a FIFO, a link or a full disk, and expect a warning while existing
 * data stays as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/JsonlAnalytics.h"
#include "platform/fakes/FakeServices.h"

namespace sumfall::testing {
namespace {

namespace fs = std::filesystem;
using platform::JsonlAnalytics;

class JsonlAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sumfall_analytics_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::Services::Get().SetLog(log);
    }
    void TearDown() override {
        platform::Services::Get().ResetToDefaults();
        fs::remove_all(dir);
    }
    // Read in binary so that the comparison sees the bytes as written.
    [[nodiscard]] std::string FileText() const {
        std::ifstream in(dir / "analytics.jsonl", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::shared_ptr<platform::fakes::RecordingLog> log = std::make_shared<platform::fakes::RecordingLog>();
    std::int64_t now = 1700000000;
};

TEST_F(JsonlAnalyticsTest, AppendsOneLinePerEventWithItsTime) {
    // Given with a trailing slash here and without one for the second object below; both lead to
    // the same file.
    JsonlAnalytics analytics(dir.string() + "/", [this] { return now; });
    EXPECT_EQ(analytics.FilePath(), (dir / "analytics.jsonl").string());
    analytics.CustomEvent("Player Win", {{"Level", 3}});
    now += 42;
    analytics.CustomEvent("View Ads", {{"Started", 5}, {"Failed", -1}});
    analytics.CustomEvent("Opened", {});
    // Values come out sorted by key, so Failed precedes Started although it was passed second. The
    // time is read for each event: the later two carry 1700000000 + 42.
    EXPECT_EQ(FileText(),
              "{\"event\":\"Player Win\",\"values\":{\"Level\":3},\"time\":1700000000}\n"
              "{\"event\":\"View Ads\",\"values\":{\"Failed\":-1,\"Started\":5},\"time\":1700000042}\n"
              "{\"event\":\"Opened\",\"values\":{},\"time\":1700000042}\n");

    // A second run of the game adds to the same file.
    JsonlAnalytics again(dir.string(), [] { return std::int64_t{1}; });
    again.CustomEvent("Player Lose", {{"Level", 1}});
    EXPECT_NE(FileText().find("\"Opened\",\"values\":{},\"time\":1700000042}\n{\"event\":\"Player Lose\""),
              std::string::npos);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(JsonlAnalyticsTest, EscapesNamesAndKeysIntoValidJson) {
    struct Case {
        std::string in;
        std::string json;
    };
    const Case cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"two\nlines\ttab\r", R"("two\nlines\ttab\r")"},
        {std::string("bell\x01\x1f", 6), R"("bell\u0001\u001f")"},
        {"Игрок ғолиб", "\"Игрок ғолиб\""},
        {"bad\xFF"
         "byte",
         "\"bad\xEF\xBF\xBD"
         "byte\""},
        {"cut\xD0", "\"cut\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // an encoded surrogate is not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // The same text serves as event name and as value key, so both places are held to the same
        // escaping.
        EXPECT_EQ(JsonlAnalytics::FormatLine(c.in, {{c.in, 7}}, 9),
                  "{\"event\":" + c.json + ",\"values\":{" + c.json + ":7},\"time\":9}");
    }
}

// The warning names the path that could not be written, and the second failure on the same object
// adds no line. A lost event must not throw into the game.
TEST_F(JsonlAnalyticsTest, FailedAppendWarnsOnceAndPlayGoesOn) {
    std::ofstream(dir / "blocker") << "x";  // a file stands where the data folder should be
    JsonlAnalytics analytics((dir / "blocker").string());
    EXPECT_NO_THROW(analytics.CustomEvent("Player Win", {{"Level", 2}}));
    EXPECT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].first, platform::LogLevel::Warning);
    EXPECT_TRUE(log->Contains((dir / "blocker" / "analytics.jsonl").string()));
    analytics.CustomEvent("Player Lose", {{"Level", 2}});
    EXPECT_EQ(log->lines.size(), 1u) << "the same fault is told once";
}

TEST_F(JsonlAnalyticsTest, AFifoOrALinkAtTheFileIsNeverOpened) {
    // Opening a FIFO for writing would wait for a reader for ever; a link would append to whatever it names.
    std::ofstream(dir / "victim") << "keep me";
    const auto fifo = [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); };
    const auto link = [this](const fs::path& at) { fs::create_symlink(dir / "victim", at); };
    for (const std::function<void(const fs::path&)>& make :
         {std::function<void(const fs::path&)>(fifo), std::function<void(const fs::path&)>(link)}) {
        // Takes away the FIFO of the first round; for a link, remove deletes the link itself and
        // not the file it names.
        fs::remove(dir / "analytics.jsonl");
        make(dir / "analytics.jsonl");
        log->lines.clear();
        // A new object each round, because one that has already warned would stay silent about the
        // next obstacle.
        JsonlAnalytics analytics(dir.string());
        analytics.CustomEvent("Player Win", {{"Level", 2}});
        analytics.CustomEvent("Player Win", {{"Level", 3}});
        EXPECT_EQ(log->lines.size(), 1u);
        EXPECT_TRUE(log->Contains((dir / "analytics.jsonl").string()));
    }
    // The link pointed here, so an append that followed it would have changed this text.
    std::ifstream victim(dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep me");
}

TEST_F(JsonlAnalyticsTest, DiskFullHalfWayLeavesNoTornLine) {
    JsonlAnalytics analytics(dir.string(), [this] { return now; });
    analytics.CustomEvent("Player Win", {{"Level", 1}});
    const std::string before = FileText();

    // The first call really puts 10 bytes, {"event":" of the new line, into the file; the next
    // reports a full disk. The torn piece is therefore on disk and has to be taken back for the
    // file to equal before.
    analytics.SetWriteFunction([calls = 0](int fd, const char* data, std::size_t) mutable -> long {
        if (calls++ == 0) return ::write(fd, data, 10);
        errno = ENOSPC;
        return -1;
    });
    analytics.CustomEvent("Player Lose", {{"Level", 1}});
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(log->Count("No space"), 1);

    // An empty function brings the real write back. The next event must start directly after the
    // last whole line, and the lost one is not written later.
    analytics.SetWriteFunction({});
    analytics.CustomEvent("Player Win", {{"Level", 2}});
    EXPECT_EQ(FileText(), before + "{\"event\":\"Player Win\",\"values\":{\"Level\":2},\"time\":1700000000}\n");
}

// Refused before the file is touched: it is not even created.
TEST_F(JsonlAnalyticsTest, EventWithoutNameIsRefusedWithAWarning) {
    JsonlAnalytics analytics(dir.string());
    analytics.CustomEvent("", {{"Level", 1}});
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
    EXPECT_EQ(log->lines.size(), 1u);
}

}  // namespace
}  // namespace sumfall::testing
