// A sitting of practice on its own: when it ends, and what it says of the facts answered in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/PracticeSession.h"

namespace sumfall::testing {
namespace {

using facts::Fact;
using facts::FactLevel;
using L = facts::FactLevel;

// One scripted answer: the pair in the order it was asked, and its level before and after. The
// levels are written by hand, so the cases need neither a fact record nor a clock.
struct Answer {
    Fact fact;
    FactLevel before, after;
};

// The facts of a list as "a+b" words, to compare whole lists at once.
std::vector<std::string> Names(const std::vector<Fact>& list) {
    std::vector<std::string> out;
    // The operands keep their stored order, so "8+7" and "7+8" compare as different words and a
    // case can check which way round a fact is named.
    for (const Fact& f : list) out.push_back(std::to_string(f.a) + "+" + std::to_string(f.b));
    return out;
}

TEST(PracticeSessionTest, TheListsCountEachPairOnceByItsLevelBeforeItsFirstAnswerAndAfterItsLast) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        int practised;
        std::vector<std::string> movedUp, needWork;
    };
    // In the last case six answers give four facts, because 7+6 joins 6+7 and 8+4 joins 4+8. Going
    // from New to NeedsWork lists 4+8 under needWork and not as a rise. In the 5+5 case only the
    // ends count: Growing at first and Strong at last is a move, whatever the dip to Learning
    // between them.
    const Case cases[] = {
        {"nothing answered", {}, 0, {}, {}},
        {"a new fact got right moves up", {{{3, 4}, L::New, L::Learning}}, 1, {"3+4"}, {}},
        {"the turnaround is the same fact, named as first answered",
         {{{8, 7}, L::Learning, L::Growing}, {{7, 8}, L::Growing, L::Growing}},
         1,
         {"8+7"},
         {}},
        {"up and back down again is no move",
         {{{6, 9}, L::Learning, L::Growing}, {{9, 6}, L::Growing, L::Learning}},
         1,
         {},
         {}},
        {"down and back up beyond where it began is a move",
         {{{5, 5}, L::Growing, L::Learning}, {{5, 5}, L::Learning, L::Growing}, {{5, 5}, L::Growing, L::Strong}},
         1,
         {"5+5"},
         {}},
        {"a new fact got wrong needs work, and a weak one got right no longer does",
         {{{7, 8}, L::New, L::NeedsWork}, {{2, 9}, L::NeedsWork, L::NeedsWork}, {{9, 2}, L::NeedsWork, L::Learning}},
         2,
         {"2+9"},
         {"7+8"}},
        {"a known fact answered again without moving is practised only",
         {{{1, 1}, L::Mastered, L::Mastered}, {{0, 4}, L::Strong, L::Strong}},
         2,
         {},
         {}},
        {"several facts keep the order they were first answered in",
         {{{6, 7}, L::New, L::Learning},
          {{4, 8}, L::New, L::NeedsWork},
          {{2, 3}, L::New, L::Learning},
          {{7, 6}, L::Learning, L::Learning},
          {{3, 9}, L::Learning, L::NeedsWork},
          {{8, 4}, L::NeedsWork, L::NeedsWork}},
         4,
         {"6+7", "2+3"},
         {"4+8", "3+9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PracticeSession session;
        // Answers go in one by one in the order listed, since the expected lists depend on which
        // answer to a pair was first and which was last.
        for (const Answer& a : c.answers) session.Answered(a.fact, {a.before, a.after});
        EXPECT_EQ(session.FactsPractised(), c.practised);
        EXPECT_EQ(Names(session.MovedUp()), c.movedUp);
        EXPECT_EQ(Names(session.NeedWork()), c.needWork);
    }
}

TEST(PracticeSessionTest, ASittingEndsAtItsRowsOrAtThreeMinutesOfPlayWhicheverComesFirst) {
    struct Case {
        bool review;
        int rows;
        double seconds;
        bool over;
    };
    // The second case stops one row and one 0.02 s step short of both limits, so neither may end
    // the sitting. The later cases reach one limit while the other is still unmet. A review has
    // its own row limit but is held to the same SECONDS.
    const Case cases[] = {
        {false, 0, 0.0, false},
        {false, PracticeSession::ROWS - 1, PracticeSession::SECONDS - 0.02, false},
        {false, PracticeSession::ROWS, 10.0, true},
        {false, 3, PracticeSession::SECONDS, true},
        {true, PracticeSession::REVIEW_ROWS - 1, 60.0, false},
        {true, PracticeSession::REVIEW_ROWS, 60.0, true},
        {true, 2, PracticeSession::SECONDS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.review ? "review " : "practice ") << c.rows << " rows, " << c.seconds << " s");
        PracticeSession session(c.review);
        // Rows are all solved before any time is played, so a case checks the totals and not how
        // they interleave. In the time loop below, the 0.01 is half a step: it keeps rounding in
        // the summed t from adding or losing a step, so 10.0 s gives 500 calls.
        for (int i = 0; i < c.rows; ++i) session.RowSolved();
        // Played in fixed steps, as the scene counts it.
        for (double t = 0.0; t + 0.01 < c.seconds; t += 0.02) session.Played(0.02);
        EXPECT_EQ(session.Over(), c.over);
        EXPECT_EQ(session.Review(), c.review);
    }
}

TEST(PracticeSessionTest, AListNamesAFewFactsWholeAndCountsTheRest) {
    const std::vector<Fact> five = {{7, 8}, {3, 4}, {6, 9}, {5, 7}, {2, 8}};
    struct Case {
        std::size_t count;
        std::string text;
    };
    // With a limit of 3, four facts leave one over and all four are named, while five leave two
    // over and the count appears.
    const Case cases[] = {
        {0, "None"},
        {1, "7\u00A0+\u00A08"},
        {3, "7\u00A0+\u00A08, 3\u00A0+\u00A04, 6\u00A0+\u00A09"},
        // "and 1 more" would take the room of the fact: it is named instead.
        {4, "7\u00A0+\u00A08, 3\u00A0+\u00A04, 6\u00A0+\u00A09, 5\u00A0+\u00A07"},
        // The count stays with the last fact: the list wraps only after a comma.
        {5, "7\u00A0+\u00A08, 3\u00A0+\u00A04, 6\u00A0+\u00A09\u00A0and 2 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The first count facts of five; count must not exceed five, or the end iterator would run
        // past the list.
        const std::vector<Fact> list(five.begin(), five.begin() + static_cast<std::ptrdiff_t>(c.count));
        EXPECT_EQ(PracticeSession::ListText(list, 3, "and %d more", "None"), c.text);
    }
    // The limit, the wording and the empty word come from the caller. Here one fact is named and 5
    // - 1 = 4 fills the %d, wherever it stands in the phrase.
    EXPECT_EQ(PracticeSession::ListText(five, 1, "va yana %d ta", "Yoʻq"), "7\u00A0+\u00A08\u00A0va yana 4 ta");
}

}  // namespace
}  // namespace sumfall::testing
