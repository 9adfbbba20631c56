// Facts.json on a real disk: read back, bounded after years, written atomically, and damage set aside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/FileStorage.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "facts/FactRecord.h"
#include "facts/FactSchedule.h"

namespace sumfall::facts {
namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using platform::Services;

constexpr std::int64_t START = 1'750'000'000'000;

// Each test gets its own temporary folder, a storage rooted there and a log that keeps its lines.
// The clock belongs to the fixture, not to the record, so time carries on when NewRun() replaces
// the record.
class FactFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().ResetToDefaults();
        // mkdtemp writes the folder's final name over the X's in this buffer, so the string must
        // be writable and becomes the root only after the call.
        std::string pattern = (fs::temp_directory_path() / "sumfall-facts-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        log = std::make_shared<platform::fakes::RecordingLog>();
        Services::Get().SetLog(log);
        storage = std::make_shared<platform::FileStorage>(root.string());
        Services::Get().SetStorage(storage);
    }
    void TearDown() override {
        Services::Get().ResetToDefaults();
        FactRecord::ResetInstanceForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A new run of the game: the record read from the folder.
    FactRecord& NewRun() {
        // References from an earlier call must not be used after this, so tests copy the text they
        // want to compare before calling it.
        FactRecord::ResetInstanceForTests(clock);
        return FactRecord::GetInstance();
    }
    fs::path File() const { return root / FactRecord::FILE_NAME; }
    fs::path Aside() const { return root / (std::string(FactRecord::FILE_NAME) + FactRecord::DAMAGED_SUFFIX); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next run opens it.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    int Problems() const {
        int n = 0;
        for (const auto& [level, line] : log->lines) n += level != LogLevel::Info;
        return n;
    }

    fs::path root;
    std::shared_ptr<platform::fakes::RecordingLog> log;
    std::shared_ptr<platform::FileStorage> storage;
    std::shared_ptr<ManualFactClock> clock = std::make_shared<ManualFactClock>(START);
};

TEST_F(FactFileTest, WhatIsSavedIsReadBackByTheNextRun) {
    FactRecord& first = NewRun();
    EXPECT_FALSE(fs::exists(File())) << "nothing is written before there is something to keep";
    first.SetThresholdMs(5000);
    first.RecordAttempt({7, 8}, true, false, 4100, 6);
    first.RecordAttempt({7, 8}, true, true, 2100, 6, true);
    first.RecordRowSolved();
    first.SaveIfChanged();
    const std::string csv = first.ToCsv();
    const std::string saved = Read(File());

    FactRecord& second = NewRun();
    EXPECT_EQ(second.ToCsv(), csv);
    EXPECT_EQ(second.ThresholdMs(), 5000);
    EXPECT_EQ(second.LastDays().back().rowsSolved, 1);
    ASSERT_EQ(second.Log().size(), 2u);
    EXPECT_EQ(second.Log().front().source, 6);
    // Unchanged, it is not written again.
    second.SaveIfChanged();
    EXPECT_EQ(Read(File()), saved);
    EXPECT_EQ(Problems(), 0);
}

TEST_F(FactFileTest, YearsOfPlayStayUnder64KilobytesWithTheLast2000Attempts) {
    FactRecord& record = NewRun();
    // Three years, a hundred and fifty digits a day, every fact and every source, the slowest times.
    for (int day = 0; day < 3 * 365; ++day) {
        for (int i = 0; i < 150; ++i) {
            // 13 shares no factor with 100, so the first 100 digits of a day meet every fact once
            // and the other 50 start round again.
            const Fact f = Fact::FromIndex((day * 37 + i * 13) % FACT_COUNT);
            record.RecordAttempt(f, i % 2 == 0, i % 7 != 0, FactRecord::MAX_RECALL_MS - i, 1 + i % 16);
            if (i % 3 == 0) record.RecordRowSolved();
        }
        // Advancing after the day's digits leaves the clock on a new, empty day when the loop
        // ends; that is why the full day checked below is the last but one.
        clock->Advance(FactSchedule::DAY_MS);
    }
    record.SaveIfChanged();
    EXPECT_LT(fs::file_size(File()), 64u * 1024u);
    EXPECT_EQ(record.Log().size(), static_cast<std::size_t>(FactRecord::MAX_LOG));
    const auto days = record.LastDays();
    ASSERT_EQ(days.size(), static_cast<std::size_t>(FactRecord::DAY_COUNT));
    // Yesterday's 150 digits are whole even though part of them left the log; today has none yet.
    EXPECT_EQ(days[days.size() - 2].attempts, 150);
    EXPECT_EQ(days.back().attempts, 0);
    EXPECT_GT(days[0].medianMs, 0) << "a day whose attempts left the log keeps its median";
    // The next run replaces the record `record` refers to: its form is taken first.
    const std::string saved = record.ToJson();
    FactRecord& again = NewRun();
    EXPECT_EQ(again.ToJson(), saved);
}

// The days' medians as they stood before attempts left the log equal the ones taken over a log that keeps all.
TEST_F(FactFileTest, DayMediansKeptWhenTheLogDropsADayEqualThoseOfTheWholeDay) {
    FactRecord& record = NewRun();
    std::vector<std::vector<int>> times(FactRecord::DAY_COUNT);
    for (int day = 0; day < FactRecord::DAY_COUNT; ++day) {
        for (int i = 0; i < 400; ++i) {
            // Spreads the times over 300 to 5299 ms out of order: on day 0 the first is 300 and
            // the second 300 + 104729 % 5000 = 5029. The 400 times of a day all differ, so a
            // median taken over part of a day is unlikely to match.
            const int ms = 300 + (day * 7919 + i * 104729) % 5000;
            record.RecordAttempt(Fact::FromIndex(i % FACT_COUNT), false, true, ms, 3);
            times[static_cast<std::size_t>(day)].push_back(ms);
        }
        // No step after the last day, so the final entry of LastDays() is the loop's last day and
        // both lists share one index.
        if (day + 1 < FactRecord::DAY_COUNT) clock->Advance(FactSchedule::DAY_MS);
    }
    const auto days = record.LastDays();
    for (int day = 0; day < FactRecord::DAY_COUNT; ++day) {
        auto t = times[static_cast<std::size_t>(day)];
        std::sort(t.begin(), t.end());
        // With 400 sorted times the middle two are at 199 and 200; their mean is cut to a whole
        // number, so 2500 and 2501 give 2500.
        EXPECT_EQ(days[static_cast<std::size_t>(day)].medianMs, (t[199] + t[200]) / 2) << "day " << day;
    }
}

TEST_F(FactFileTest, ADamagedFileIsSetAsideWithOneWarningAndAFreshRecordStarts) {
    FactRecord& good = NewRun();
    good.RecordAttempt({3, 4}, false, true, 900, 2);
    good.SaveIfChanged();
    const std::string valid = Read(File());
    // Damages one place in a copy of the good file, the first match only. If the saved form
    // changes and the text is no longer found, the check names it before string::replace throws on
    // the bad position.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = valid;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // Several cases are well-formed JSON with one impossible value, so parsing alone does not
    // catch them. The binary case gives its length, 3, because a plain C string would end at its
    // leading zero byte.
    const Case cases[] = {
        {"not JSON", "{\"version\":1,"},
        {"cut short", valid.substr(0, valid.size() / 2)},
        {"text after it", valid + "x"},
        {"another version", replace("\"version\":1", "\"version\":2")},
        {"an unknown level", replace("\"level\":\"learning\"", "\"level\":\"expert\"")},
        {"more wrong than attempts", replace("\"wrong\":0", "\"wrong\":5")},
        {"a digit out of range", replace("\"a\":3", "\"a\":10")},
        {"a threshold of none of the three", replace("\"threshold_ms\":3000", "\"threshold_ms\":4000")},
        {"a fraction", replace("\"attempts\":1", "\"attempts\":1.5")},
        {"a bad attempt", replace("\"attempts\":[34,2,900,2]", "\"attempts\":[134,2,900,2]")},
        {"an attempt cut short", replace("\"attempts\":[34,2,900,2]", "\"attempts\":[34,2,900]")},
        {"deep nesting", std::string(200, '[') + std::string(200, ']')},
        {"binary bytes", std::string("\x00\xff\xfe", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(File(), c.text);
        // The copy and the log of the case before are cleared, so the bytes and the single warning
        // checked below can only come from this one.
        fs::remove(Aside());
        log->lines.clear();
        FactRecord& record = NewRun();
        EXPECT_EQ(record.Stats({3, 4}).attempts, 0) << "a fresh record";
        EXPECT_EQ(Read(Aside()), c.text) << "the damaged bytes are kept";
        ASSERT_EQ(Problems(), 1);
        EXPECT_TRUE(log->Contains("Facts.json.damaged")) << log->lines.back().second;
        // Play goes on and the next save writes a good file over the damaged one.
        record.RecordAttempt({5, 5}, false, true, 700, 1);
        record.SaveIfChanged();
        EXPECT_EQ(NewRun().Stats({5, 5}).attempts, 1);
    }
}

TEST_F(FactFileTest, AFailedWriteLeavesTheOldFileWholeIsLoggedOnceAndIsTriedAgain) {
    FactRecord& record = NewRun();
    record.RecordAttempt({1, 2}, false, true, 700, 1);
    record.SaveIfChanged();
    const std::string before = Read(File());
    storage->SetWriteFault([](std::size_t) { return false; });  // a full disk
    for (int i = 0; i < 3; ++i) {
        // A new attempt each round gives every save something to write, so three saves fail and
        // yet one line is logged.
        record.RecordAttempt({2, 3}, false, true, 700, 1);
        record.SaveIfChanged();
    }
    EXPECT_EQ(Read(File()), before);
    EXPECT_EQ(Problems(), 1);
    // The failed saves must leave the record marked as changed, or the save below, with no new
    // attempt before it, would have nothing to do.
    EXPECT_TRUE(record.Changed());
    storage->SetWriteFault(nullptr);
    record.SaveIfChanged();
    EXPECT_FALSE(record.Changed());
    EXPECT_EQ(NewRun().Stats({2, 3}).attempts, 3);
}

TEST_F(FactFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    FactRecord& first = NewRun();
    first.RecordAttempt({1, 2}, false, true, 700, 1);
    first.SaveIfChanged();
    const std::string before = Read(File());
    // True makes the read fail here, while the write fault above fails on false. Read() opens the
    // file directly, so the test still sees its bytes.
    storage->SetReadFault([](const std::string& path) { return path.find("Facts.json") != std::string::npos; });
    FactRecord& record = NewRun();
    EXPECT_EQ(Problems(), 1);
    record.RecordAttempt({4, 4}, false, true, 700, 1);
    // The file may be good though it cannot be read, so it is neither set aside like a damaged one
    // nor replaced by this record, which lacks the earlier attempt.
    record.SaveIfChanged();
    record.SaveIfChanged();
    EXPECT_EQ(Read(File()), before);
    EXPECT_FALSE(fs::exists(Aside()));
    EXPECT_EQ(Problems(), 2) << "the refused save is said once";
}

}  // namespace
}  // namespace sumfall::facts
