// Which facts practice deals: a weak one among known ones, new ones in a teacher's order while few need work.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "platform/SeededRandom.h"

#include "facts/FactLadder.h"
#include "facts/FactRecord.h"
#include "facts/FactSchedule.h"
#include "facts/PracticeRows.h"
#include "facts/RecordFixture.h"

namespace sumfall::facts {
namespace {

using fixtures::AllPairs;
using fixtures::PairState;
using fixtures::RecordWith;

constexpr std::int64_t MINUTE = FactLadder::MINUTE_MS;
constexpr std::int64_t DAY = FactLadder::DAY_MS;
constexpr std::int64_t START = 1'750'000'000'000;

bool SamePair(Fact x, Fact y) { return x == y || x == y.Turned(); }

TEST(FactScheduleTest, NewFactsComeInTheOrderATeacherWouldRecognise) {
    const auto& order = FactSchedule::IntroductionOrder();
    std::set<int> seen;
    for (const Fact& f : order) {
        EXPECT_LE(f.a, f.b);
        seen.insert(f.Index());
    }
    EXPECT_EQ(seen.size(), 55u) << "every pair once";
    auto place = [&](Fact f) { return std::find(order.begin(), order.end(), f) - order.begin(); };
    // +0, then +1, then doubles, then make ten, then the rest.
    EXPECT_EQ(order[0], (Fact{0, 0}));
    EXPECT_LT(place({0, 9}), place({1, 1}));
    EXPECT_LT(place({1, 9}), place({2, 2}));
    EXPECT_LT(place({9, 9}), place({3, 7}));
    EXPECT_LT(place({4, 6}), place({2, 3}));
    EXPECT_LT(place({3, 4}), place({7, 9}));
    EXPECT_EQ(order.back(), (Fact{6, 8}));
}

// Practice rehearses one weak fact among known ones: two facts answered wrong come back as they fall due, in no
// more than one row in three, and known facts due for review fill the rest.
TEST(FactScheduleTest, WeakFactsComeBackWithoutTakingOverTheWall) {
    auto clock = std::make_shared<ManualFactClock>(START);
    auto record = RecordWith(clock, AllPairs(FactLevel::Growing, -MINUTE,
                                             {{{7, 8}, FactLevel::NeedsWork, -MINUTE, 8, 5},
                                              {{6, 9}, FactLevel::NeedsWork, -MINUTE, 8, 5}}));
    PracticeRows rows(*record);
    platform::SeededRandom random(3);
    int weak = 0;
    const int n = 60;
    for (int i = 0; i < n; ++i) {
        (void)rows.Next(clock->NowMs(), random);
        const Fact f = rows.Focus().front();
        const bool isWeak = SamePair(f, {7, 8}) || SamePair(f, {6, 9});
        weak += isWeak ? 1 : 0;
        // The child gets the weak ones wrong at first and the others right, a row every few seconds.
        record->RecordAttempt(f, false, !isWeak, 1500, PRACTICE_SOURCE);
        if (isWeak) record->RecordAttempt(f, false, true, 3000, PRACTICE_SOURCE, true);
        clock->Advance(8000);
    }
    EXPECT_GE(weak, n / 10);
    EXPECT_LE(weak, n / 3 + 1);
}

// Only first-try accuracy lets new facts in: a slow child who is right gets new facts all along, a child whose
// first tries are wrong gets no more than a few weak ones at once.
TEST(FactScheduleTest, NewFactsComeInOnAccuracyNotSpeed) {
    struct Case {
        const char* what;
        bool right;
        int ms;
        int atLeast;
        int atMost;
    };
    for (const Case& c : {Case{"slow and right", true, 6000, 12, 55}, Case{"always wrong", false, 1000, 1, 3}}) {
        SCOPED_TRACE(c.what);
        auto clock = std::make_shared<ManualFactClock>(START);
        FactRecord record(clock);
        PracticeRows rows(record);
        platform::SeededRandom random(9);
        for (int i = 0; i < 40; ++i) {
            (void)rows.Next(clock->NowMs(), random);
            record.RecordAttempt(rows.Focus().front(), false, c.right, c.ms, PRACTICE_SOURCE);
            clock->Advance(c.ms + 2000);
        }
        int pairs = 0;
        for (const Fact& p : FactSchedule::IntroductionOrder())
            pairs += record.Stats(p).Tried() || record.Stats(p.Turned()).Tried() ? 1 : 0;
        EXPECT_GE(pairs, c.atLeast);
        EXPECT_LE(pairs, c.atMost);
    }
}

TEST(FactScheduleTest, FactsWaitingOnTheWallAreNotDealtAgainWhileOthersAreWanted) {
    auto clock = std::make_shared<ManualFactClock>(START);
    auto record = RecordWith(clock, {{{1, 2}, FactLevel::Learning, -MINUTE}, {{3, 3}, FactLevel::Learning, -MINUTE}});
    const std::vector<Fact> waiting = {{2, 1}};
    const auto picked = FactSchedule::Pick(*record, clock->NowMs(), FactSchedule::Slot::Known, waiting);
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (Fact{3, 3})) << "1 + 2 is on the wall as 2 + 1";
    const std::vector<Fact> both = {{2, 1}, {3, 3}};
    const auto next = FactSchedule::Pick(*record, clock->NowMs(), FactSchedule::Slot::Known, both);
    ASSERT_TRUE(next);
    EXPECT_FALSE(SamePair(*next, {1, 2}) || SamePair(*next, {3, 3})) << "a new fact before one on the wall";
}

TEST(FactScheduleTest, WorkCountSaysWhenADayIsDone) {
    auto clock = std::make_shared<ManualFactClock>(START);
    // Everything known and not due: nothing to do today; a review still finds the fact seen longest ago.
    auto done = RecordWith(clock, AllPairs(FactLevel::Strong, DAY));
    EXPECT_EQ(FactSchedule::WorkCount(*done, clock->NowMs()), 0);
    EXPECT_TRUE(FactSchedule::PickReview(*done));
    // One due: one thing to do; tomorrow all of them.
    auto one = RecordWith(clock, AllPairs(FactLevel::Strong, DAY, {{{2, 5}, FactLevel::Growing, -MINUTE}}));
    EXPECT_EQ(FactSchedule::WorkCount(*one, clock->NowMs()), 1);
    EXPECT_EQ(FactSchedule::WorkCount(*one, clock->NowMs() + DAY), 55);
    // A fresh record has the day's new facts to do.
    FactRecord fresh(clock);
    EXPECT_EQ(FactSchedule::WorkCount(fresh, clock->NowMs()), FactSchedule::NEW_PER_DAY);
}

}  // namespace
}  // namespace sumfall::facts
