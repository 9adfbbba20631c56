// Facts.json on a real disk: read back, bounded after years, written atomically, and damage set aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/FileStorage.h"
#include "platform/MemoryStorage.h"
#include "platform/SeededRandom.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "facts/FactLadder.h"
#include "facts/FactRecord.h"
#include "facts/PracticeRows.h"
#include "menus/FactsView.h"

namespace sumfall::facts {
namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using platform::Services;

constexpr std::int64_t START = 1'750'000'000'000;

class FactFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().ResetToDefaults();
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
        FactRecord::ResetInstanceForTests(clock);
        return FactRecord::GetInstance();
    }
    fs::path File() const { return root / FactRecord::FILE_NAME; }
    // The damaged records kept aside, each under a name of its own.
    std::vector<fs::path> Asides() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename().string().rfind(std::string(FactRecord::FILE_NAME) + ".damaged-", 0) == 0)
                out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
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
            const Fact f = Fact::FromIndex((day * 37 + i * 13) % FACT_COUNT);
            record.RecordAttempt(f, i % 2 == 0, i % 7 != 0, FactRecord::MAX_RECALL_MS - i, 1 + i % 16);
            if (i % 3 == 0) record.RecordRowSolved();
        }
        clock->Advance(FactLadder::DAY_MS);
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
            const int ms = 300 + (day * 7919 + i * 104729) % 5000;
            record.RecordAttempt(Fact::FromIndex(i % FACT_COUNT), false, true, ms, 3);
            times[static_cast<std::size_t>(day)].push_back(ms);
        }
        if (day + 1 < FactRecord::DAY_COUNT) clock->Advance(FactLadder::DAY_MS);
    }
    const auto days = record.LastDays();
    for (int day = 0; day < FactRecord::DAY_COUNT; ++day) {
        auto t = times[static_cast<std::size_t>(day)];
        std::sort(t.begin(), t.end());
        EXPECT_EQ(days[static_cast<std::size_t>(day)].medianMs, (t[199] + t[200]) / 2) << "day " << day;
    }
}

TEST_F(FactFileTest, ADamagedFileIsSetAsideWithOneWarningAndAFreshRecordStarts) {
    FactRecord& good = NewRun();
    good.RecordAttempt({3, 4}, false, true, 900, 2);
    good.SaveIfChanged();
    const std::string valid = Read(File());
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
    const Case cases[] = {
        {"not JSON", "{\"version\":1,"},
        {"cut short", valid.substr(0, valid.size() / 2)},
        {"text after it", valid + "x"},
        {"a later version", replace("\"version\":2", "\"version\":3")},
        {"an unknown level", replace("\"level\":\"learning\"", "\"level\":\"expert\"")},
        {"more wrong than attempts", replace("\"wrong\":0", "\"wrong\":5")},
        {"a digit out of range", replace("\"a\":3", "\"a\":10")},
        {"a key twice", replace("\"frozen_through\"", "\"facts\":[],\"frozen_through\"")},
        {"a count past a lifetime", replace("\"attempts\":1,", "\"attempts\":1000000001,")},
        {"a fraction", replace("\"attempts\":1", "\"attempts\":1.5")},
        {"a bad attempt", replace("\"attempts\":[34,6,900,2]", "\"attempts\":[134,6,900,2]")},
        {"an attempt cut short", replace("\"attempts\":[34,6,900,2]", "\"attempts\":[34,6,900]")},
        {"deep nesting", std::string(200, '[') + std::string(200, ']')},
        {"binary bytes", std::string("\x00\xff\xfe", 3)},
    };
    std::size_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(File(), c.text);
        log->lines.clear();
        FactRecord& record = NewRun();
        EXPECT_EQ(record.Stats({3, 4}).attempts, 0) << "a fresh record";
        EXPECT_EQ(record.Loaded(), FactRecord::LoadOutcome::SetAside);
        // Every damaged record is kept under its own name: none replaces one kept before.
        const auto asides = Asides();
        ASSERT_EQ(asides.size(), ++kept);
        bool found = false;
        for (const auto& a : asides) found = found || Read(a) == c.text;
        EXPECT_TRUE(found) << "the damaged bytes are kept";
        ASSERT_EQ(Problems(), 1);
        EXPECT_TRUE(log->Contains("Facts.json.damaged-")) << log->lines.back().second;
        // Play goes on and the next save writes a good file over the damaged one.
        record.RecordAttempt({5, 5}, false, true, 700, 1);
        record.SaveIfChanged();
        EXPECT_EQ(NewRun().Stats({5, 5}).attempts, 1);
    }
}

// What cannot be copied aside, a FIFO in the record's place or a file too large to read, is moved aside whole
// (never opened, never over an earlier copy), and the fresh record is saved in its place.
TEST_F(FactFileTest, AFifoOrAHugeFileInTheRecordsPlaceIsMovedAsideWhole) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool(const fs::path&)> kept;
    };
    const std::string huge(2 * 1024 * 1024, 'x');
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"a file over a megabyte", [&] { Write(File(), huge); },
         [&](const fs::path& p) { return fs::file_size(p) == huge.size(); }},
    };
    std::size_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(File());
        c.make();
        log->lines.clear();
        FactRecord& record = NewRun();
        EXPECT_EQ(record.Loaded(), FactRecord::LoadOutcome::SetAside);
        EXPECT_EQ(Problems(), 1);
        const auto asides = Asides();
        ASSERT_EQ(asides.size(), ++kept);
        EXPECT_TRUE(c.kept(asides.back())) << asides.back();
        record.RecordAttempt({6, 6}, false, true, 800, 1);
        record.SaveIfChanged();
        EXPECT_TRUE(fs::is_regular_file(File()));
        EXPECT_EQ(NewRun().Stats({6, 6}).attempts, 1);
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
    storage->SetReadFault([](const std::string& path) { return path.find("Facts.json") != std::string::npos; });
    FactRecord& record = NewRun();
    EXPECT_EQ(Problems(), 1);
    record.RecordAttempt({4, 4}, false, true, 700, 1);
    record.SaveIfChanged();
    record.SaveIfChanged();
    EXPECT_EQ(Read(File()), before);
    EXPECT_TRUE(Asides().empty());
    EXPECT_EQ(Problems(), 2) << "the refused save is said once";
}

int TotalAttempts(const FactRecord& record) {
    int n = 0;
    for (const FactStats& s : record.AllStats()) n += s.attempts;
    return n;
}

// Two copies of the game on one folder (two windows), each with its own record read at its start: whatever the
// order of their saves, the file ends with every answer of both.
TEST_F(FactFileTest, TwoCopiesOnOneFolderKeepTheAnswersOfBoth) {
    FactRecord& seed = NewRun();
    seed.RecordAttempt({1, 1}, false, true, 800, 1);
    seed.SaveIfChanged();
    FactRecord a(clock);
    FactRecord b(clock);
    a.Load(File().string());
    b.Load(File().string());
    int given = 1;
    for (int i = 0; i < 60; ++i) {
        FactRecord& copy = (i * 7 % 3 == 0) ? a : b;
        copy.RecordAttempt(Fact::FromIndex(i * 13 % FACT_COUNT), i % 4 == 0, i % 5 != 0, 600 + i * 10, 3);
        ++given;
        if (i % 6 == 0) copy.RecordRowSolved();
        clock->Advance(20'000);
        // Saves at odd moments, one copy often several answers behind the other.
        if (i % 4 == 1) a.SaveIfChanged();
        if (i % 5 == 2) b.SaveIfChanged();
    }
    a.SaveIfChanged();
    b.SaveIfChanged();
    FactRecord& after = NewRun();
    EXPECT_EQ(TotalAttempts(after), given);
    EXPECT_EQ(after.LastDays().back().attempts, given);
    EXPECT_EQ(after.LastDays().back().rowsSolved, 10);
    // The copy that saved last holds the sum too.
    EXPECT_EQ(TotalAttempts(b), given);
}

// A save that finds the file as this copy last left it skips parsing it again: over long runs of two copies,
// odd saves, refreshes and a failing disk, every file written and every copy's record equal those of saves that
// always parse.
TEST_F(FactFileTest, TheUnchangedFileShortcutGivesWhatParsingGives) {
    auto run = [&](bool alwaysParse) {
        auto memory = std::make_shared<platform::MemoryStorage>("/mem/");
        Services::Get().SetStorage(memory);
        auto at = std::make_shared<ManualFactClock>(START);
        FactRecord a(at);
        FactRecord b(at);
        a.Load("/mem/Facts.json");
        b.Load("/mem/Facts.json");
        a.SetAlwaysParseForTests(alwaysParse);
        b.SetAlwaysParseForTests(alwaysParse);
        std::vector<std::string> seen;
        for (int i = 0; i < 2100; ++i) {
            FactRecord& copy = (i / 7 + i / 13) % 3 == 0 ? b : a;
            copy.RecordAttempt(Fact::FromIndex((i * 37 + i / 5) % FACT_COUNT), i % 4 == 0, i % 6 != 0, 500 + i % 5000,
                               i % 17, i % 9 == 0, i % 23 == 0);
            if (i % 5 == 0) copy.RecordRowSolved();
            if (i % 97 == 0) copy.SetThresholdMs(THRESHOLDS_MS[static_cast<std::size_t>(i / 97 % 3)]);
            memory->failWrites = i % 211 < 6;
            if (i % 3 == 0) a.SaveIfChanged();
            if (i % 4 == 1) b.SaveIfChanged();
            if (i % 29 == 0) b.Refresh();
            at->Advance(i % 50 == 0 ? 7 * 60 * 60 * 1000 : 45'000);
            if (i % 20 == 0) seen.push_back(memory->files_["/mem/Facts.json"] + a.ToJson() + b.ToJson());
        }
        memory->failWrites = false;
        a.SaveIfChanged();
        b.SaveIfChanged();
        seen.push_back(memory->files_["/mem/Facts.json"] + a.ToJson() + b.ToJson());
        Services::Get().SetStorage(storage);
        return seen;
    };
    const auto quick = run(false);
    const auto plain = run(true);
    ASSERT_EQ(quick.size(), plain.size());
    for (std::size_t i = 0; i < quick.size(); ++i) ASSERT_TRUE(quick[i] == plain[i]) << "they part at step " << i * 20;
}

// A copy that only shows the Facts screen and changes the threshold keeps the answers another copy saved since
// it opened.
TEST_F(FactFileTest, ACopyThatOnlyChangesTheThresholdKeepsTheOthersAnswers) {
    FactRecord screen(clock);
    screen.Load(File().string());
    FactRecord& play = NewRun();
    for (int i = 0; i < 30; ++i) play.RecordAttempt(Fact::FromIndex(i), false, true, 900, 2);
    play.SaveIfChanged();
    ASSERT_TRUE(screen.SetThresholdMs(5000));
    screen.SaveIfChanged();
    FactRecord& after = NewRun();
    EXPECT_EQ(TotalAttempts(after), 30);
    EXPECT_EQ(after.ThresholdMs(), 5000);
    // And the playing copy's next save keeps the new threshold.
    play.RecordAttempt({9, 9}, false, true, 900, 2);
    play.SaveIfChanged();
    EXPECT_EQ(NewRun().ThresholdMs(), 5000);
}

// A record the earlier version of the game wrote (version 1, its own file) is read with every attempt kept,
// then saved in the new form.
TEST_F(FactFileTest, AFirstVersionRecordKeepsEveryAttempt) {
    const std::string old = Read(fs::path(SUMFALL_TEST_DATA_DIR) / "facts-v1.json");
    ASSERT_NE(old.find("\"version\":1"), std::string::npos);
    Write(File(), old);
    FactRecord& record = NewRun();
    ASSERT_EQ(record.Loaded(), FactRecord::LoadOutcome::Read);
    EXPECT_EQ(Problems(), 0);
    // The figures of the old file, fact by fact.
    std::size_t at = 0;
    int facts = 0;
    while ((at = old.find("{\"a\":", at)) != std::string::npos) {
        const int a = old[at + 5] - '0';
        const int b = old[old.find("\"b\":", at) + 4] - '0';
        const auto number = [&](const char* key) {
            const auto k = old.find(key, at);
            return std::stoi(old.substr(k + std::string(key).size()));
        };
        const FactStats& s = record.Stats({a, b});
        EXPECT_EQ(s.attempts, number("\"attempts\":")) << a << "+" << b;
        EXPECT_EQ(s.wrong, number("\"wrong\":")) << a << "+" << b;
        EXPECT_EQ(s.carryAttempts, number("\"carry_attempts\":")) << a << "+" << b;
        EXPECT_EQ(record.Stats({a, b}).level, record.Stats({b, a}).level) << "a pair shares its level";
        ++facts;
        ++at;
    }
    EXPECT_GT(facts, 20);
    const std::size_t logged = record.Log().size();
    EXPECT_GT(logged, 100u);
    record.RecordAttempt({2, 2}, false, true, 700, 1);
    record.SaveIfChanged();
    EXPECT_NE(Read(File()).find("\"version\":2"), std::string::npos);
    FactRecord& again = NewRun();
    EXPECT_EQ(again.Log().size(), logged + 1);
    EXPECT_EQ(TotalAttempts(again), TotalAttempts(record));
}

TEST_F(FactFileTest, AThresholdNoLongerOfferedFallsBackWithOneWarningAndKeepsTheRecord) {
    FactRecord& first = NewRun();
    first.RecordAttempt({3, 4}, false, true, 900, 2);
    first.SaveIfChanged();
    std::string text = Read(File());
    text.replace(text.find("\"threshold_ms\":3000"), 19, "\"threshold_ms\":4000");
    Write(File(), text);
    FactRecord& record = NewRun();
    EXPECT_EQ(record.Loaded(), FactRecord::LoadOutcome::Read);
    EXPECT_EQ(record.ThresholdMs(), DEFAULT_THRESHOLD_MS);
    EXPECT_EQ(record.Stats({3, 4}).attempts, 1);
    EXPECT_EQ(Problems(), 1);
    EXPECT_TRUE(Asides().empty());
}

// Odd clocks: before 1970 (a flat battery), jumping forward a year and back. Every save reads back.
TEST_F(FactFileTest, AnyClockLeavesARecordThatReadsBack) {
    const std::int64_t year = 365 * FactLadder::DAY_MS;
    const std::int64_t moments[] = {START, -5 * year, START + year, START - 3 * FactLadder::DAY_MS, -1, START};
    FactRecord& record = NewRun();
    int given = 0;
    for (const std::int64_t at : moments) {
        clock->Set(at);
        for (int i = 0; i < 5; ++i, ++given)
            record.RecordAttempt(Fact::FromIndex(given % FACT_COUNT), false, true, 900, 1);
        record.RecordRowSolved();
        record.SaveIfChanged();
        FactRecord& again = NewRun();
        ASSERT_EQ(again.Loaded(), FactRecord::LoadOutcome::Read) << "after play at " << at;
        EXPECT_EQ(TotalAttempts(again), given);
        for (const FactStats& s : again.AllStats()) EXPECT_GE(s.lastSeenMs, 0);
    }
    // Back at the true date, today's play shows on today's bar of the chart.
    clock->Set(START + FactLadder::DAY_MS);
    FactRecord& now = NewRun();
    now.RecordAttempt({4, 4}, false, true, 900, 1);
    EXPECT_EQ(now.LastDays().back().attempts, 1);
    EXPECT_EQ(Problems(), 0);
}

// Counts stop at what the reader accepts, so a record played at its limit still reads back.
TEST_F(FactFileTest, CountsStopAtTheLimitTheReaderAccepts) {
    FactRecord& first = NewRun();
    first.RecordAttempt({3, 4}, false, true, 900, 2);
    first.SaveIfChanged();
    std::string text = Read(File());
    const std::string big = std::to_string(FactRecord::MAX_COUNT);
    for (const char* key : {"\"attempts\":1,", "\"first_tries\":1,", "\"first_try_right\":1,"}) {
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        const std::string k(key);
        text.replace(at, k.size(), k.substr(0, k.size() - 2) + big + ",");
    }
    Write(File(), text);
    FactRecord& record = NewRun();
    ASSERT_EQ(record.Loaded(), FactRecord::LoadOutcome::Read);
    for (int i = 0; i < 3; ++i) record.RecordAttempt({3, 4}, false, i != 1, 900, 2);
    record.SaveIfChanged();
    FactRecord& again = NewRun();
    ASSERT_EQ(again.Loaded(), FactRecord::LoadOutcome::Read);
    EXPECT_EQ(again.Stats({3, 4}).attempts, FactRecord::MAX_COUNT);
    EXPECT_EQ(again.Stats({3, 4}).wrong, 1);
    // What reads the counts does its sums wide enough (the sanitizer build stops on an overflow): practice's
    // rows and the Facts screen's figures.
    PracticeRows rows(again);
    platform::SeededRandom random(3);
    for (int i = 0; i < 20; ++i) (void)rows.Next(clock->NowMs(), random);
    const FactsView view = FactsView::Of(again);
    const FactsView::Cell& cell = view.cells[static_cast<std::size_t>(Fact{3, 4}.Index())];
    EXPECT_EQ(cell.FirstTryPercent(), 100);
}

}  // namespace
}  // namespace sumfall::facts
