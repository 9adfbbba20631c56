// What a shot at the wall tells the learning record: which cells ask a fact of the child, what a wrong digit
// says of the carry, and the recall clock, which runs while the child can answer a cell with the launcher under
// it. The rows are real rows of the game screen, rewritten to the sums of each case.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/GameScreenFixture.h"
#include "controls/Move.h"
#include "facts/FactRecord.h"
#include "scene/FactTracker.h"

namespace sumfall::testing {
namespace {

using facts::Fact;
using facts::FactRecord;

constexpr int SUM_OFFSET = 2;  // the first cell of the equation on a row

class FactTrackerTest : public RecordedGameFixture {
protected:
    void SetUp() override {
        RecordedGameFixture::SetUp();
        Play(1);
        // The quick entry brings a few rows onto the screen.
        for (int i = 0; i < 600 && TheWall().Rows().size() < 3; ++i) Frames(1);
        ASSERT_GE(TheWall().Rows().size(), 3u);
    }

    // Writes "first+second=sum" onto a row from SUM_OFFSET, blanks around it, every digit of the sum hidden.
    static void Write(platform::Object& row, const std::string& equation) {
        const auto& cells = row.GetComponentInChildren<TargetsRow>()->targets;
        const std::size_t equals = equation.find('=');
        for (std::size_t i = 0; i < cells.size(); ++i) {
            Target* t = cells[i]->GetComponent<Target>();
            const std::size_t at = i - SUM_OFFSET;
            const bool inside = i >= SUM_OFFSET && at < equation.size();
            t->symbol = inside ? static_cast<char16_t>(equation[at]) : u' ';
            t->isDisplayed = !(inside && at > equals);
        }
    }
    // The cell of the sum's k-th digit, from the left.
    static Target& SumDigit(platform::Object& row, const std::string& equation, std::size_t k) {
        const auto& cells = row.GetComponentInChildren<TargetsRow>()->targets;
        return *cells[SUM_OFFSET + equation.find('=') + 1 + k]->GetComponent<Target>();
    }
    platform::Object& Row(std::size_t i) { return *TheWall().Rows()[i]; }
};

TEST_F(FactTrackerTest, OnlyColumnsWithBothDigitsAreFactsAndTheSumWithoutTheCarryIsASlip) {
    struct Case {
        const char* sum;
        std::size_t digit;  // of the sum, from the left
        char16_t fired;
        bool recorded;
        Fact fact;
        bool carry;
        bool slip;
    };
    const Case cases[] = {
        {"47+38=85", 0, u'7', true, {4, 3}, true, true},     // 4 + 3, the carry from 7 + 8 forgotten
        {"47+38=85", 0, u'8', true, {4, 3}, true, false},    // right
        {"47+38=85", 0, u'6', true, {4, 3}, true, false},    // a wrong 4 + 3
        {"47+38=85", 1, u'5', true, {7, 8}, false, false},   // right
        {"47+38=85", 1, u'4', true, {7, 8}, false, false},   // wrong: no carry came in to forget
        {"457+8=465", 0, u'4', false, {}, false, false},     // the 4 copied down
        {"457+8=465", 1, u'6', false, {}, false, false},     // the 5 copied down with the carry
        {"457+8=465", 1, u'5', false, {}, false, false},     // ... and without it: still no fact
        {"457+8=465", 2, u'5', true, {7, 8}, false, false},  // the ones are 7 + 8
        {"7+8=15", 0, u'1', false, {}, false, false},        // the carry alone is no 0 + 0
        {"7+8=15", 0, u'0', false, {}, false, false},
        {"50+50=100", 2, u'0', true, {0, 0}, false, false},  // a 0 written over a 0 is a real 0 + 0
        {"50+50=100", 0, u'1', false, {}, false, false},
        {"05+38=43", 0, u'3', true, {0, 3}, true, true},  // a written 0 is a digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sum) + " digit " + std::to_string(c.digit) + " fired " + static_cast<char>(c.fired));
        FactRecord record(clock);
        platform::Object& row = Row(0);
        Write(row, c.sum);
        Target& cell = SumDigit(row, c.sum, c.digit);
        FactTracker tracker;
        tracker.Step(&row, cell.gameObject().position().x, 10.0, false);
        const bool right = c.fired == cell.symbol;
        const auto outcome = tracker.Answered(cell.gameObject(), c.fired, right, 11.5, 11.8, 1, record);
        EXPECT_EQ(outcome.has_value(), c.recorded);
        EXPECT_EQ(tracker.FactOf(cell.gameObject()).has_value(), c.recorded);
        ASSERT_EQ(record.Log().size(), c.recorded ? 1u : 0u);
        if (!c.recorded) continue;
        const facts::Attempt& a = record.Log().front();
        EXPECT_EQ(a.fact, c.fact);
        EXPECT_EQ(a.carry, c.carry);
        EXPECT_EQ(a.right, right);
        EXPECT_EQ(a.carrySlip, c.slip);
        EXPECT_EQ(a.recallMs, 1500);
        const facts::FactStats& s = record.Stats(c.fact);
        // A slip is held against the carry; the fact itself was right.
        EXPECT_EQ(s.carryWrong, c.slip ? 1 : 0);
        EXPECT_EQ(s.wrong, !right && !c.slip ? 1 : 0);
    }
}

// Each case is what the tracker saw, step by step, then one press at a cell of the row R and its hit.
TEST_F(FactTrackerTest, TheClockRunsWhileTheCellCanBeAnsweredWithTheLauncherUnderIt) {
    enum class Lowest { R, Other };
    enum class Launcher { Under, Elsewhere };
    struct Seen {
        double at;
        Lowest lowest;
        Launcher launcher;
        bool paused;
    };
    struct Case {
        const char* what;
        std::vector<Seen> seen;
        double pressedAt;
        double hitAt;
        int ms;
    };
    const Case cases[] = {
        {"walking to the column is not recall",
         {{0.0, Lowest::R, Launcher::Elsewhere, false}, {1.0, Lowest::R, Launcher::Under, false}},
         3.2,
         3.5,
         2200},
        {"the row comes down onto a launcher standing under the cell",
         {{0.0, Lowest::Other, Launcher::Under, false}, {1.0, Lowest::R, Launcher::Under, false}},
         3.2,
         3.5,
         2200},
        {"leaving the column and coming back starts it again",
         {{0.0, Lowest::R, Launcher::Under, false},
          {1.0, Lowest::R, Launcher::Elsewhere, false},
          {2.0, Lowest::R, Launcher::Under, false}},
         3.0,
         3.3,
         1000},
        {"a pause does not count",
         {{0.0, Lowest::R, Launcher::Under, false},
          {1.5, Lowest::R, Launcher::Under, false},
          {2.5, Lowest::R, Launcher::Under, true},
          {3.5, Lowest::R, Launcher::Under, true},
          {4.0, Lowest::R, Launcher::Under, false}},
         4.2,
         4.5,
         2200},
        {"fired at the row above while the lowest went: from the launcher's arrival, not zero",
         {{0.0, Lowest::Other, Launcher::Under, false}, {4.0, Lowest::Other, Launcher::Under, false}},
         5.0,
         5.3,
         5000},
        {"the same, the launcher having come a second before",
         {{0.0, Lowest::Other, Launcher::Elsewhere, false}, {4.0, Lowest::Other, Launcher::Under, false}},
         5.0,
         5.3,
         1000},
        {"the same, the row seen coming down while the shot flew",
         {{0.0, Lowest::Other, Launcher::Under, false}, {5.1, Lowest::R, Launcher::Under, false}},
         5.0,
         5.3,
         5000},
    };
    const std::string sum = "3+4=7";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FactRecord record(clock);
        platform::Object& other = Row(0);
        platform::Object& r = Row(1);
        Write(other, "2+5=7");
        Write(r, sum);
        Target& cell = SumDigit(r, sum, 0);
        const float under = cell.gameObject().position().x;
        const float elsewhere = under + 3 * Move::COLUMN_PITCH;
        FactTracker tracker;
        for (const Seen& s : c.seen)
            tracker.Step(s.lowest == Lowest::R ? &r : &other, s.launcher == Launcher::Under ? under : elsewhere, s.at,
                         s.paused);
        ASSERT_TRUE(tracker.Answered(cell.gameObject(), u'7', true, c.pressedAt, c.hitAt, 1, record));
        ASSERT_EQ(record.Log().size(), 1u);
        EXPECT_EQ(record.Log().front().recallMs, c.ms);
    }
}

// Through the real launcher, options and bullets: the cell tells the scene which digit it was hit with, and the
// scene times the answer from the launcher's arrival under the column.
TEST_F(FactTrackerTest, InPlayASlipIsToldByTheDigitFiredAndTheClockStartsUnderTheColumn) {
    const std::string sum = "47+38=85";
    Write(Row(1), sum);
    // The lowest row goes solved without a shot, and the rewritten one takes its place.
    for (const auto& ref : Row(0).GetComponentInChildren<TargetsRow>()->targets)
        ref->GetComponent<Target>()->isDisplayed = true;
    platform::Object* rewritten = &Row(1);
    for (int i = 0; i < 10 && TheWall().Rows().front() != rewritten; ++i) Frames(1);
    ASSERT_EQ(TheWall().Rows().front(), rewritten);
    Target& tens = SumDigit(*rewritten, sum, 0);
    Target& ones = SumDigit(*rewritten, sum, 1);
    const FactRecord& record = FactRecord::GetInstance();
    const std::size_t before = record.Log().size();

    // Walks under a cell, stands there this long and fires a digit; returns the press's time less the moment
    // the walk was asked for (the launcher arrives within the next frame).
    auto walkAndFire = [&](Target& cell, char16_t digit, float wait) {
        const double asked = engine->Time();
        StandUnder(cell.gameObject().position().x);
        Seconds(wait);
        Show(0, digit);
        const double pressed = engine->Time();
        Tap(0);
        UntilBulletsAreGone();
        return pressed - asked;
    };
    Seconds(1.0f);  // looking at the row from elsewhere does not count
    const double slipWait = walkAndFire(tens, u'7', 1.5f);
    Show(0, u'8');
    Tap(0);
    UntilBulletsAreGone();
    Seconds(1.0f);  // nor does the time before walking on to the ones
    const double onesWait = walkAndFire(ones, u'5', 0.7f);

    ASSERT_EQ(record.Log().size(), before + 3);
    const facts::Attempt& slip = record.Log()[before];
    EXPECT_EQ(slip.fact, (Fact{4, 3}));
    EXPECT_TRUE(slip.carry && slip.carrySlip && !slip.right);
    EXPECT_NEAR(slip.recallMs, slipWait * 1000.0, 40.0);
    const facts::Attempt& right = record.Log()[before + 1];
    EXPECT_TRUE(right.right && !right.firstTry);
    EXPECT_GT(right.recallMs, slip.recallMs) << "the same stay under the column";
    const facts::Attempt& onesAnswer = record.Log()[before + 2];
    EXPECT_EQ(onesAnswer.fact, (Fact{7, 8}));
    EXPECT_TRUE(onesAnswer.right && onesAnswer.firstTry);
    EXPECT_NEAR(onesAnswer.recallMs, onesWait * 1000.0, 40.0);
    EXPECT_LT(onesAnswer.recallMs, 1000);
    EXPECT_EQ(record.Stats({4, 3}).carryWrong, 1);
    EXPECT_EQ(record.Stats({4, 3}).wrong, 0);
}

}  // namespace
}  // namespace sumfall::testing
