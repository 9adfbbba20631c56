// The record's rules: how answers move a fact, the CSV, the saved form read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "facts/FactLadder.h"
#include "facts/FactLevel.h"
#include "facts/FactRecord.h"

namespace sumfall::facts {
namespace {

// Drives a fact record through its public calls and checks the levels, counts, CSV text and saved
// JSON that come out. The tests hold the same manual clock as the record they build, so they
// decide when an answer falls: an attempt is booked at the clock's present time, and only then is
// the clock moved on. That order matters, because levels depend on how answers spread over days,
// not just on how many there are. No state passes from one test to the next; a fresh clock and
// record are built for each run of answers.
constexpr std::int64_t START = 1'750'000'000'000;  // 2025-06-15, 15:06 UTC
constexpr std::int64_t MINUTE = FactLadder::MINUTE_MS;
constexpr std::int64_t DAY = FactLadder::DAY_MS;

TEST(FactLevelTest, NamesReadBack) {
    for (int i = 0; i < FACT_LEVEL_COUNT; ++i) {
        const auto level = static_cast<FactLevel>(i);
        EXPECT_EQ(ParseLevel(LevelName(level)), level);
    }
    // The spelling is pinned as well as the round trip, since the CSV and the saved form carry
    // these names as text. Reading is case-sensitive, and an unknown name gives an empty optional
    // rather than a default level.
    EXPECT_EQ(LevelName(FactLevel::NeedsWork), "needs_work");
    EXPECT_FALSE(ParseLevel("Mastered").has_value());
    EXPECT_FALSE(ParseLevel("").has_value());
}

// One child's answers at 3 + 4 over days, and the level the record must show after them. Each step answers at
// the clock's time and then moves the clock on.
struct Step {
    bool right = true;
    int ms = 1200;  // recall time
    std::int64_t then = 10 * MINUTE;
    bool afterWrong = false;
};
Step Quick(std::int64_t then = 10 * MINUTE) { return {true, 1200, then}; }
// 6000 ms has to stay above the default threshold and the 1200 ms of a quick answer below it, or
// the level cases stop telling slow from quick.
Step Slow(std::int64_t then = 10 * MINUTE) { return {true, 6000, then}; }
Step Wrong(std::int64_t then = 10 * MINUTE) { return {false, 1500, then}; }

TEST(FactRecordTest, ALevelTellsWhatTheChildKnowsNotWhatItDid) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        FactLevel level;
    };
    // Forty answers 30 seconds apart span 19.5 minutes, so sheer number is tested without any
    // spacing.
    std::vector<Step> massed(40, Quick(30'000));
    std::vector<Step> slowEveryDay;
    // The waits are 10 minutes, 10 minutes and a day, so a round starts 20 minutes later in the
    // day than the one before. By the tenth that is 180 minutes, 15:06 to 18:06 UTC, still short
    // of midnight, so the rounds fall on ten separate dates.
    for (int d = 0; d < 10; ++d)
        for (int i = 0; i < 3; ++i) slowEveryDay.push_back(Slow(i == 2 ? DAY : 10 * MINUTE));
    // Spacing outweighs number: the three-day case gives just four answers, at 0, 10 minutes, 1
    // day 10 minutes and 2 days 10 minutes, and reaches mastered where forty in a sitting stop at
    // growing. The wait written in a step comes after its answer, so Quick(DAY) puts the next
    // answer on the next day. A slip after mastered costs one level, not the whole climb.
    const Case cases[] = {
        {"forty quick answers in one sitting", massed, FactLevel::Growing},
        {"quick on one day, then the next", {Quick(), Quick(), Quick(DAY), Quick()}, FactLevel::Strong},
        {"quick on three days", {Quick(), Quick(DAY), Quick(DAY), Quick()}, FactLevel::Mastered},
        {"right but always slow, for ten days", slowEveryDay, FactLevel::Learning},
        {"one slow right answer", {Slow()}, FactLevel::Learning},
        {"wrong at first try", {Wrong()}, FactLevel::NeedsWork},
        {"five wrong, then one lucky", {Wrong(), Wrong(), Wrong(), Wrong(), Wrong(), Quick()}, FactLevel::NeedsWork},
        {"wrong half the time", {Quick(), Wrong(), Quick(), Wrong(), Quick(), Wrong()}, FactLevel::NeedsWork},
        {"wrong half the time, right last",
         {Wrong(), Quick(), Wrong(), Quick(), Wrong(), Quick(), Wrong(), Quick()},
         FactLevel::NeedsWork},
        {"wrong at first, then right for good",
         {Wrong(), Wrong(), Quick(), Quick(), Quick(), Quick(), Quick(), Quick()},
         FactLevel::Growing},
        {"right only after a wrong digit", {Wrong(0), {true, 900, MINUTE, true}}, FactLevel::NeedsWork},
        {"mastered, then one slip", {Quick(), Quick(DAY), Quick(DAY), Quick(), Wrong()}, FactLevel::Strong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clock = std::make_shared<ManualFactClock>(START);
        FactRecord record(clock);
        for (const Step& s : c.steps) {
            record.RecordAttempt({3, 4}, false, s.right, s.ms, 1, s.afterWrong);
            // The last step's wait also runs before the level is read, so the level must hold with
            // time passed and no new answer.
            clock->Advance(s.then);
        }
        EXPECT_EQ(LevelName(record.Stats({3, 4}).level), LevelName(c.level));
        EXPECT_EQ(record.Stats({4, 3}).level, record.Stats({3, 4}).level) << "4 + 3 is the same fact";
        EXPECT_EQ(record.Stats({4, 3}).attempts, 0) << "but its answers are its own";
    }
}

TEST(FactRecordTest, FirstTriesAreWhatARightAnswerMeansToAParent) {
    auto clock = std::make_shared<ManualFactClock>(START);
    FactRecord record(clock);
    record.RecordAttempt({7, 8}, false, false, 2500, 5);
    record.RecordAttempt({7, 8}, false, true, 9000, 5, true);  // corrected at the same cell
    record.RecordAttempt({7, 8}, false, true, 1000, 5);
    record.RecordAttempt({7, 8}, false, true, 2000, 5);
    const FactStats& s = record.Stats({7, 8});
    EXPECT_EQ(s.attempts, 4);
    EXPECT_EQ(s.wrong, 1);
    EXPECT_EQ(s.firstTries, 3);
    EXPECT_EQ(s.firstTryRight, 2);
    // Only right first tries are timed: 1000 and 2000 give 1500. Letting in either the 9000 of the
    // correction or the 2500 of the wrong answer would make it 2000.
    EXPECT_EQ(s.medianMs, 1500) << "the corrected answer's time is no recall";
    // Two of three first tries; counting all four answers would give 3/4.
    EXPECT_FLOAT_EQ(record.LastDays().back().Accuracy(), 2.0f / 3.0f) << "the day's accuracy counts first tries too";
}

// 47 + 38 answered 7 in the tens: 4 + 3 is known, the carry was forgotten.
TEST(FactRecordTest, ACarrySlipCountsAgainstTheCarryNotTheFact) {
    auto clock = std::make_shared<ManualFactClock>(START);
    FactRecord record(clock);
    record.RecordAttempt({4, 3}, false, true, 1000, 9);
    const FactLevel before = record.Stats({4, 3}).level;
    // The last argument marks the answer as a forgotten carry. It still adds to attempts and to
    // both carry counts, but not to wrong answers, first tries or the day's wrong count, and the
    // level stays put.
    record.RecordAttempt({4, 3}, true, false, 1000, 9, false, true);
    const FactStats& s = record.Stats({4, 3});
    EXPECT_EQ(s.attempts, 2);
    EXPECT_EQ(s.wrong, 0);
    EXPECT_EQ(s.carryAttempts, 1);
    EXPECT_EQ(s.carryWrong, 1);
    EXPECT_EQ(s.firstTries, 1);
    EXPECT_EQ(s.level, before);
    EXPECT_EQ(record.LastDays().back().wrong, 0);
}

TEST(FactRecordTest, CsvKeepsItsEightColumnsFirstAndAddsFirstTriesAndDates) {
    auto clock = std::make_shared<ManualFactClock>(START);
    FactRecord record(clock);
    const std::string fresh = record.ToCsv();
    EXPECT_EQ(
        fresh.substr(0, fresh.find('\n')),
        "a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong,first_tries,first_try_right,last_seen,due");
    // An untried fact still gets a line, with zeros and two empty dates. The newlines at both ends
    // make the match cover the whole line, so an extra column would fail it.
    EXPECT_NE(fresh.find("\n0,0,0,0,0,new,0,0,0,0,,\n"), std::string::npos);
    EXPECT_NE(fresh.find("\n9,9,0,0,0,new,0,0,0,0,,\n"), std::string::npos);

    record.RecordAttempt({7, 8}, false, false, 2500, 5);
    record.RecordAttempt({7, 8}, true, true, 2000, 5, true);
    clock->Advance(DAY);
    record.RecordAttempt({7, 8}, false, true, 1000, 5);
    const std::string csv = record.ToCsv();
    // The median is 1000 because the 2000 ms answer followed a wrong one. One first try right out
    // of two leaves the fact needing work and due the same day.
    EXPECT_NE(csv.find("\n7,8,3,1,1000,needs_work,1,0,2,1,2025-06-16,2025-06-16\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n8,7,0,0,0,needs_work,0,0,0,0,,\n"), std::string::npos) << "the pair shares its level";
}

TEST(FactRecordTest, ThresholdTakesOnlyItsThreeValuesAndDecidesWhatIsQuick) {
    auto clock = std::make_shared<ManualFactClock>(START);
    FactRecord record(clock);
    EXPECT_EQ(record.ThresholdMs(), DEFAULT_THRESHOLD_MS);
    EXPECT_TRUE(record.SetThresholdMs(8000));
    EXPECT_FALSE(record.SetThresholdMs(4000));
    EXPECT_EQ(record.ThresholdMs(), 8000);
    // Learning, then due: a 7 s answer is quick at 8 s and moves it up.
    record.RecordAttempt({3, 4}, false, true, 7000, 1);
    clock->Advance(10 * MINUTE);
    record.RecordAttempt({3, 4}, false, true, 7000, 1);
    EXPECT_EQ(record.Stats({3, 4}).level, FactLevel::Growing);
    // A different fact is used from here, so the growing level reached at 8 seconds cannot carry
    // over. The same two 7-second answers now count as slow.
    record.SetThresholdMs(3000);
    record.RecordAttempt({5, 4}, false, true, 7000, 1);
    clock->Advance(10 * MINUTE);
    record.RecordAttempt({5, 4}, false, true, 7000, 1);
    EXPECT_EQ(record.Stats({5, 4}).level, FactLevel::Learning);
}

TEST(FactRecordTest, JsonReadsBackWhatItWrote) {
    auto clock = std::make_shared<ManualFactClock>(START);
    FactRecord record(clock);
    record.SetThresholdMs(5000);
    // 7 and 100 share no factor, so the 300 steps visit each of the 100 facts three times, once
    // with a carry. The clock covers 37.5 days.
    for (int i = 0; i < 300; ++i) {
        record.RecordAttempt(Fact::FromIndex(i * 7 % 100), i % 3 == 0, i % 5 != 0, 400 + i * 13, i % 17, i % 11 == 0,
                             i % 13 == 0);
        if (i % 4 == 0) record.RecordRowSolved();
        clock->Advance(3 * 60 * MINUTE);  // three hours: the attempts spread over many days
    }
    FactRecord copy(clock);
    std::string error;
    ASSERT_TRUE(copy.FromJson(record.ToJson(), error)) << error;
    EXPECT_EQ(copy.ToJson(), record.ToJson());
    // Equal JSON alone would not reveal a field that is never written, so the CSV, threshold and
    // days are compared too.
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

// A clock set back (a time zone changed, a wrong date fixed) must not leave a record that cannot be read back,
// and play is booked on the day the clock says.
TEST(FactRecordTest, AClockSetBackStillReadsBackAndBooksTheDayItSays) {
    auto clock = std::make_shared<ManualFactClock>(START);
    FactRecord record(clock);
    record.RecordAttempt({2, 3}, false, true, 900, 1);
    clock->Advance(-3 * DAY);
    record.RecordAttempt({2, 3}, false, false, 900, 1);
    record.RecordRowSolved();
    FactRecord copy(clock);
    std::string error;
    ASSERT_TRUE(copy.FromJson(record.ToJson(), error)) << error;
    EXPECT_EQ(copy.LastDays().back().attempts, 1);
    EXPECT_EQ(copy.LastDays().back().rowsSolved, 1);
    clock->Advance(3 * DAY);
    // The last day follows the clock at the time of the call: the same copy showed the earlier
    // date's answer before, and now shows the one given at the start.
    EXPECT_EQ(copy.LastDays().back().attempts, 1);
    EXPECT_EQ(copy.Stats({2, 3}).attempts, 2);
}

}  // namespace
}  // namespace sumfall::facts
