// Spaced repetition on a fake clock: when facts come back, and how new ones are brought in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "facts/FactRecord.h"
#include "facts/FactSchedule.h"

namespace sumfall::facts {
namespace {

constexpr std::int64_t MINUTE = FactSchedule::MINUTE_MS;
constexpr std::int64_t DAY = FactSchedule::DAY_MS;
constexpr std::int64_t START = 1'750'000'000'000;

bool Has(const std::vector<Fact>& v, Fact f) { return std::find(v.begin(), v.end(), f) != v.end(); }

class FactScheduleTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualFactClock> clock = std::make_shared<ManualFactClock>(START);
    FactRecord record{clock};

    void Right(Fact f, int times = 1) {
        for (int i = 0; i < times; ++i) record.RecordAttempt(f, false, true, 800, PRACTICE_SOURCE);
    }
    void Wrong(Fact f) { record.RecordAttempt(f, false, false, 800, PRACTICE_SOURCE); }
};

TEST_F(FactScheduleTest, AWrongFactIsBackWithinMinutesAndAMasteredOneAfterDays) {
    Right({2, 2}, 5);
    ASSERT_EQ(record.Stats({2, 2}).level, FactLevel::Mastered);
    Right({3, 4}, 3);
    Wrong({3, 4});
    ASSERT_EQ(record.Stats({3, 4}).level, FactLevel::Growing);

    struct Step {
        std::int64_t after;  // since the answers
        bool wrongDue;
        bool masteredDue;
    };
    for (const Step& s :
         {Step{30'000, false, false}, {2 * MINUTE, true, false}, {1 * DAY, true, false}, {5 * DAY, true, true}}) {
        SCOPED_TRACE(s.after);
        const std::int64_t now = START + s.after;
        EXPECT_EQ(record.Stats({3, 4}).dueMs <= now, s.wrongDue);
        EXPECT_EQ(record.Stats({2, 2}).dueMs <= now, s.masteredDue);
    }
    // Due, the weaker comes first.
    const auto picked = FactSchedule::Pick(record, START + 5 * DAY, 2);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], (Fact{3, 4}));
    EXPECT_EQ(picked[1], (Fact{2, 2}));
}

TEST_F(FactScheduleTest, DueTimesGrowWithTheLevel) {
    std::int64_t last = 0;
    for (int level = 0; level < FACT_LEVEL_COUNT; ++level) {
        const std::int64_t wait = FactSchedule::NextDueMs(static_cast<FactLevel>(level), true, START) - START;
        EXPECT_GT(wait, last);
        last = wait;
    }
    EXPECT_LE(FactSchedule::NextDueMs(FactLevel::Mastered, false, START) - START, 5 * MINUTE);
    EXPECT_GE(FactSchedule::NextDueMs(FactLevel::Mastered, true, START) - START, 2 * DAY);
}

TEST_F(FactScheduleTest, NewFactsComeAFewAtATimeSmallSumsFirstAndWaitWhileOthersAreUnrecalled) {
    // A fresh record: only a few new facts, the smallest sums.
    auto picked = FactSchedule::Pick(record, START, 10);
    ASSERT_EQ(picked.size(), static_cast<std::size_t>(FactSchedule::NEW_PER_PICK));
    EXPECT_EQ(picked[0], (Fact{0, 0}));
    EXPECT_EQ(picked[1], (Fact{0, 1}));

    // Four facts tried and never recalled: nothing new until they are.
    for (Fact f : {Fact{0, 0}, Fact{0, 1}, Fact{1, 0}, Fact{0, 2}}) Wrong(f);
    clock->Advance(2 * MINUTE);
    picked = FactSchedule::Pick(record, clock->NowMs(), 10);
    EXPECT_EQ(picked.size(), 4u);
    for (const Fact& f : picked) EXPECT_GT(record.Stats(f).attempts, 0) << f.a << "+" << f.b;

    // One of them recalled: room for one new fact again.
    Right({0, 0});
    picked = FactSchedule::Pick(record, clock->NowMs(), 10);
    EXPECT_TRUE(Has(picked, {1, 1}));
    EXPECT_FALSE(Has(picked, {0, 3})) << "only as many new as there is room for";
}

TEST_F(FactScheduleTest, FactsWaitingOnTheWallAreNotDealtAgainWhileOthersAreWanted) {
    Right({1, 2});
    Right({2, 1});
    clock->Advance(10 * MINUTE);
    const std::vector<Fact> waiting = {{1, 2}};
    auto picked = FactSchedule::Pick(record, clock->NowMs(), 3, waiting);
    EXPECT_FALSE(Has(picked, {1, 2}));
    EXPECT_TRUE(Has(picked, {2, 1}));
    // A fact answered wrong may stand on the wall twice.
    Wrong({2, 1});
    clock->Advance(2 * MINUTE);
    const std::vector<Fact> once = {{2, 1}};
    EXPECT_TRUE(Has(FactSchedule::Pick(record, clock->NowMs(), 3, once), {2, 1}));
    const std::vector<Fact> twice = {{2, 1}, {2, 1}};
    EXPECT_FALSE(Has(FactSchedule::Pick(record, clock->NowMs(), 1, twice), {2, 1}));
}

TEST_F(FactScheduleTest, TheFirstRowsOfAFreshRecordCycleThroughTheFactsBeingBroughtIn) {
    // The wall fills before anything is answered: the new facts dealt so far come again, the least dealt first.
    const std::vector<Fact> waiting = {{0, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 2}};
    const auto picked = FactSchedule::Pick(record, START, 4, waiting);
    EXPECT_EQ(picked, (std::vector<Fact>{{1, 0}, {0, 2}, {0, 0}, {0, 1}}));
}

TEST_F(FactScheduleTest, WithNothingDueTheWeakestOfAllComeBack) {
    Right({4, 4}, 3);
    Right({5, 5}, 1);
    Wrong({6, 6});
    Right({6, 6});
    // Every tried fact is brought in; nothing new is allowed past the limit, so fill the rest of the table.
    for (int i = 0; i < FACT_COUNT; ++i)
        if (record.Stats(Fact::FromIndex(i)).attempts == 0) Right(Fact::FromIndex(i), 2);
    const auto picked = FactSchedule::Pick(record, clock->NowMs() + 30'000, 2);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], (Fact{6, 6})) << "the one answered wrong";
}

}  // namespace
}  // namespace sumfall::facts
