/*
 * Checks the learning levels and the record that keeps them, in memory and without touching a
 * file. An attempt is held against the threshold, which decides whether a right answer counts as
 * recalled, and then moves its fact on the ladder of levels; the counts, times and days come out
 * again as CSV, JSON and the day list. The tests that read JSON back load it into a second record
 * on the same manual clock, so both agree on which day is today.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "facts/FactLevel.h"
#include "facts/FactRecord.h"

namespace sumfall::facts {
namespace {

TEST(FactLevelTest, NamesReadBack) {
    for (int i = 0; i < FACT_LEVEL_COUNT; ++i) {
        const auto level = static_cast<FactLevel>(i);
        EXPECT_EQ(ParseLevel(LevelName(level)), level);
    }
    EXPECT_EQ(LevelName(FactLevel::Growing), "growing");
    EXPECT_FALSE(ParseLevel("Mastered").has_value());
    EXPECT_FALSE(ParseLevel("").has_value());
}

TEST(FactLevelTest, Ladder) {
    struct Case {
        FactLevel from;
        bool right;
        bool recalled;
        FactLevel to;
    };
    // Right and recalled goes up one level, right but not recalled stays, wrong goes down one. The
    // ends hold: Mastered does not rise and New does not fall.
    const Case cases[] = {
        {FactLevel::New, true, true, FactLevel::Learning},       {FactLevel::Strong, true, true, FactLevel::Mastered},
        {FactLevel::Mastered, true, true, FactLevel::Mastered},  {FactLevel::Growing, true, false, FactLevel::Growing},
        {FactLevel::Growing, false, false, FactLevel::Learning}, {FactLevel::Mastered, false, false, FactLevel::Strong},
        {FactLevel::New, false, false, FactLevel::New},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextLevel(c.from, c.right, c.recalled), c.to) << LevelName(c.from) << " right " << c.right;
}

TEST(FactRecordTest, CsvOfAFreshAndAPlayedRecord) {
    auto clock = std::make_shared<ManualFactClock>(1'700'000'000'000);
    FactRecord record(clock);
    const std::string fresh = record.ToCsv();
    EXPECT_EQ(fresh.substr(0, fresh.find('\n')), "a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong");
    // The newlines on both sides pin the whole line, and untried facts are listed too.
    EXPECT_NE(fresh.find("\n0,0,0,0,0,new,0,0\n"), std::string::npos);
    EXPECT_NE(fresh.find("\n9,9,0,0,0,new,0,0\n"), std::string::npos);

    record.RecordAttempt({7, 8}, false, false, 2500, 5);
    record.RecordAttempt({7, 8}, true, true, 2000, 5, true);
    record.RecordAttempt({7, 8}, false, true, 1000, 5);
    const std::string csv = record.ToCsv();
    // Three attempts, one wrong; the median is over the right ones, (2000 + 1000) / 2 = 1500. The
    // level is only learning because the second answer, right after a wrong one, is no recall. The
    // one attempt with a carry was right, hence 1,0 at the end.
    EXPECT_NE(csv.find("\n7,8,3,1,1500,learning,1,0\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n8,7,0,0,0,new,0,0\n"), std::string::npos);
}

TEST(FactRecordTest, ThresholdTakesOnlyItsThreeValues) {
    FactRecord record;
    EXPECT_EQ(record.ThresholdMs(), 3000);
    EXPECT_TRUE(record.SetThresholdMs(8000));
    EXPECT_FALSE(record.SetThresholdMs(4000));
    EXPECT_EQ(record.ThresholdMs(), 8000);
    // A slow right answer moves the fact up only within the threshold in force.
    record.RecordAttempt({3, 4}, false, true, 7000, 1);
    EXPECT_EQ(record.Stats({3, 4}).level, FactLevel::Learning);
    record.SetThresholdMs(3000);
    // 7000 ms is now over the threshold: the answer is right but not recalled, so the fact stays
    // at the level it reached under 8000.
    record.RecordAttempt({3, 4}, false, true, 7000, 1);
    EXPECT_EQ(record.Stats({3, 4}).level, FactLevel::Learning);
}

TEST(FactRecordTest, JsonReadsBackWhatItWrote) {
    auto clock = std::make_shared<ManualFactClock>(1'700'000'000'000);
    FactRecord record(clock);
    record.SetThresholdMs(5000);
    for (int i = 0; i < 300; ++i) {
        record.RecordAttempt(Fact::FromIndex(i * 7 % 100), i % 3 == 0, i % 5 != 0, 400 + i * 13, i % 17);
        if (i % 4 == 0) record.RecordRowSolved();
        clock->Advance(3 * 60 * 60 * 1000);  // three hours: the attempts spread over many days
    }
    FactRecord copy(clock);
    std::string error;
    ASSERT_TRUE(copy.FromJson(record.ToJson(), error)) << error;
    EXPECT_EQ(copy.ToJson(), record.ToJson());
    EXPECT_EQ(copy.ToCsv(), record.ToCsv());
    EXPECT_EQ(copy.ThresholdMs(), 5000);
    const auto days = record.LastDays();
    const auto copiedDays = copy.LastDays();
    ASSERT_EQ(days.size(), copiedDays.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].day, copiedDays[i].day);
        EXPECT_EQ(days[i].rowsSolved, copiedDays[i].rowsSolved);
        EXPECT_EQ(days[i].attempts, copiedDays[i].attempts);
        EXPECT_EQ(days[i].medianMs, copiedDays[i].medianMs);
    }
}

// A clock set back (a time zone changed, a wrong date fixed) must not leave a record that cannot be read back.
TEST(FactRecordTest, AClockSetBackKeepsAddingToTheLatestDay) {
    auto clock = std::make_shared<ManualFactClock>(1'700'000'000'000);
    FactRecord record(clock);
    record.RecordAttempt({2, 3}, false, true, 900, 1);
    clock->Advance(-3 * 24 * 60 * 60 * 1000LL);
    // The clock now stands three days before the attempt already kept; this one is put on that
    // later day, so the days in the record do not run backwards.
    record.RecordAttempt({2, 3}, false, false, 900, 1);
    record.RecordRowSolved();
    FactRecord copy(clock);
    std::string error;
    ASSERT_TRUE(copy.FromJson(record.ToJson(), error)) << error;
    EXPECT_EQ(copy.Log().back().day, copy.Log().front().day);
    // Back on the first day, today's entry holds both attempts and the row solved while the clock
    // was behind.
    clock->Advance(3 * 24 * 60 * 60 * 1000LL);
    EXPECT_EQ(copy.LastDays().back().attempts, 2);
    EXPECT_EQ(copy.LastDays().back().rowsSolved, 1);
}

}  // namespace
}  // namespace sumfall::facts
