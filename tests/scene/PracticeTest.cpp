// Practice's sittings on the real game screen: the wall that waits for the child, the summary that closes a
// sitting, the "All done for today" panel, and the bot that plays one sitting after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "facts/ColumnFacts.h"
#include "facts/PracticeRows.h"
#include "scene/PracticeFixture.h"
#include "scene/PracticeSummary.h"

namespace sumfall::testing {
namespace {

using facts::Fact;
using facts::FactLevel;

class PracticeTest : public PracticeFixture {
protected:
    std::vector<platform::Object*> Rows() { return TheWall().Rows(); }
    bool Solved(platform::Object* row) {
        for (const auto& ref : row->GetComponentInChildren<TargetsRow>()->targets)
            if (const Target* t = ref ? ref->GetComponent<Target>() : nullptr; t && !t->isDisplayed) return false;
        return true;
    }
    // The pairs of the record's answers from the one at `from` on, each once.
    int PairsAnswered(std::size_t from = 0) {
        std::set<int> pairs;
        const auto& log = Record().Log();
        for (std::size_t i = from; i < log.size(); ++i)
            pairs.insert(std::min(log[i].fact.a, log[i].fact.b) * 10 + std::max(log[i].fact.a, log[i].fact.b));
        return static_cast<int>(pairs.size());
    }
    // Presses the option with a digit and waits for the shot to land.
    void Fire(char16_t digit) {
        Show(0, digit);
        Tap(0);
        UntilBulletsAreGone();
    }
    void ExpectRestingOnTheLine() {
        const auto rows = Rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_NEAR(Height(rows.front()), Wall::LOSS_HEIGHT, 1e-4f);
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_NEAR(rows[i]->position().y - rows[i - 1]->position().y, Wall::ROW_PITCH, 1e-3f) << "row " << i;
    }
};

TEST_F(PracticeTest, TwentySolvedRowsCloseTheSittingWithItsSummaryAndPractiseAgainStartsAnother) {
    Practise();
    ASSERT_NE(TheScene().Session(), nullptr);
    EXPECT_EQ(Done(), nullptr) << "a fresh record has facts to bring in";
    for (int row = 0; row < PracticeSession::ROWS; ++row) {
        ASSERT_EQ(Summary(), nullptr) << "after " << row << " rows";
        ASSERT_TRUE(SolveLowest()) << "row " << row << " had nothing to answer";
        Run(30);
    }
    Run(1);
    ASSERT_NE(Summary(), nullptr);
    EXPECT_TRUE(Game::GetInstance().isPaused);
    EXPECT_TRUE(TheScene().IsOver()) << "the pause keys leave the summary alone";
    EXPECT_EQ(Played("win"), 1);

    // A fresh record: every fact answered right at its first try moved up from new, none needs work.
    const PracticeSession& session = *TheScene().Session();
    const int pairs = PairsAnswered();
    EXPECT_GT(pairs, 5);
    EXPECT_EQ(Text("Canvas/PracticeSummary/Practised/Points"), std::to_string(pairs));
    EXPECT_EQ(session.MovedUp().size(), static_cast<std::size_t>(pairs));
    EXPECT_EQ(Text("Canvas/PracticeSummary/MovedUp"),
              PracticeSession::ListText(session.MovedUp(), PracticeSummary::LISTED_FACTS,
                                        MultiLangList::GetInstance().GetText("and_more"), "None"));
    EXPECT_NE(Text("Canvas/PracticeSummary/MovedUp").find("more"), std::string::npos);
    EXPECT_EQ(Text("Canvas/PracticeSummary/NeedWork"), "None");
    EXPECT_EQ(Text("Canvas/PracticeSummary/NeedWorkHeading"), "Needs work");

    // The wall waits behind it, and so does the record's save.
    const float y = Rows().front()->position().y;
    Run(120);
    EXPECT_EQ(Rows().front()->position().y, y);
    EXPECT_FALSE(Record().Changed());

    Press("Canvas/PracticeSummary/AgainButton");
    EXPECT_EQ(Summary(), nullptr);
    EXPECT_EQ(Done(), nullptr);
    EXPECT_FALSE(Game::GetInstance().isPaused);
    EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
    ASSERT_NE(TheScene().Session(), nullptr);
    EXPECT_EQ(TheScene().Session()->RowsSolved(), 0);
    EXPECT_EQ(TheScene().Session()->FactsPractised(), 0);
    Run(10);
    EXPECT_LT(Rows().front()->position().y, y) << "the wall falls on";
}

TEST_F(PracticeTest, ThreeMinutesOfPlayCloseTheSittingWhilePausesDoNotCountAndBackGoesToTheFacts) {
    Practise();
    platform::ObjectRef first;
    // A child who does not answer: the wall comes down to the line and waits there.
    // Long stretches in frames of three steps: nothing is pressed in them.
    constexpr float LONG_FRAME = 0.06f;
    while (TheScene().Session()->SecondsPlayed() < 100.0) Run(1, LONG_FRAME);
    first = Rows().front();
    ExpectRestingOnTheLine();
    const std::size_t rows = Rows().size();

    TheScene().PauseButtonClick();
    Run(1000, LONG_FRAME);
    EXPECT_NEAR(TheScene().Session()->SecondsPlayed(), 100.0, 0.1);
    TheScene().ContinueGame();
    // The guide's pause does not count either.
    TheScene().GuideButtonClick();
    Run(500, LONG_FRAME);
    EXPECT_NEAR(TheScene().Session()->SecondsPlayed(), 100.0, 0.1);
    for (int page = 0; page < 20 && TheScene().guide->ActiveInHierarchy(); ++page) Press(TheScene().guide);
    ASSERT_FALSE(TheScene().guide->ActiveInHierarchy());

    while (TheScene().Session()->SecondsPlayed() < PracticeSession::SECONDS - 0.5) Run(1, LONG_FRAME);
    EXPECT_EQ(Summary(), nullptr);
    Run(60);
    ASSERT_NE(Summary(), nullptr);
    EXPECT_TRUE(first) << "the row that reached the line was never taken away";
    EXPECT_EQ(Rows().front(), first.get());
    EXPECT_EQ(Rows().size(), rows);
    ExpectRestingOnTheLine();
    EXPECT_EQ(Text("Canvas/PracticeSummary/Practised/Points"), "0");
    EXPECT_EQ(Text("Canvas/PracticeSummary/MovedUp"), "None");

    Press("Canvas/PracticeSummary/BackButton");
    Frames(1);
    EXPECT_EQ(engine->CurrentScreenName(), screens::FACTS_SCREEN);
}

TEST_F(PracticeTest, WithNothingDueItSaysAllDoneFirstAndOffersAShortReviewOfEightRows) {
    MasterEveryFact();
    ASSERT_EQ(facts::FactSchedule::WorkCount(Record(), Record().NowMs()), 0);
    Practise();
    ASSERT_NE(Done(), nullptr);
    EXPECT_EQ(Text("Canvas/PracticeDone/Title"), "All done for today");
    EXPECT_EQ(Summary(), nullptr);
    EXPECT_TRUE(Game::GetInstance().isPaused);
    EXPECT_TRUE(TheScene().IsOver());
    EXPECT_FALSE(TheScene().curStageTitle->activeSelf()) << "the stage title does not cover the panel";
    ASSERT_NE(TheScene().Practice(), nullptr);
    EXPECT_TRUE(TheScene().Practice()->Review());
    const float y = Rows().front()->position().y;
    Run(120);
    EXPECT_EQ(Rows().front()->position().y, y) << "nothing falls while the child reads";
    EXPECT_EQ(TheScene().Session()->SecondsPlayed(), 0.0);

    const std::size_t before = Record().Log().size();
    Press("Canvas/PracticeDone/ReviewButton");
    EXPECT_EQ(Done(), nullptr);
    EXPECT_FALSE(Game::GetInstance().isPaused);
    for (int row = 0; row < PracticeSession::REVIEW_ROWS; ++row) {
        ASSERT_EQ(Summary(), nullptr) << "after " << row << " rows";
        ASSERT_TRUE(SolveLowest()) << "row " << row;
        Run(30);
    }
    Run(1);
    ASSERT_NE(Summary(), nullptr);
    // Mastered facts answered again stay where they are.
    EXPECT_EQ(Text("Canvas/PracticeSummary/Practised/Points"), std::to_string(PairsAnswered(before)));
    EXPECT_EQ(Text("Canvas/PracticeSummary/MovedUp"), "None");
    EXPECT_EQ(Text("Canvas/PracticeSummary/NeedWork"), "None");

    // Still nothing due: another sitting says so again.
    Press("Canvas/PracticeSummary/AgainButton");
    EXPECT_EQ(Summary(), nullptr);
    ASSERT_NE(Done(), nullptr);
    EXPECT_TRUE(Game::GetInstance().isPaused);
    Press("Canvas/PracticeDone/BackButton");
    Frames(1);
    EXPECT_EQ(engine->CurrentScreenName(), screens::FACTS_SCREEN);
}

TEST_F(PracticeTest, TheSummaryNamesTheSittingsFactsInTheLanguageInForce) {
    struct Case {
        const char* lang;
        const char* movedUpHeading;
        const char* movedUp;
        const char* needWorkHeading;
        const char* needWork;
    };
    const Case cases[] = {
        {"en", "Moved up", "7\u00A0+\u00A08, 3\u00A0+\u00A04, 6\u00A0+\u00A09\u00A0and\u00A02\u00A0more", "Needs work",
         "None"},
        {"ru", "Стали лучше", "7\u00A0+\u00A08, 3\u00A0+\u00A04, 6\u00A0+\u00A09\u00A0и\u00A0ещё\u00A02", "Повторить",
         "Нет"},
        {"uz", "Yaxshilanganlar", "7\u00A0+\u00A08, 3\u00A0+\u00A04, 6\u00A0+\u00A09\u00A0va\u00A0yana\u00A02\u00A0ta",
         "Takrorlash", "Yoʻq"},
    };
    // Five facts moved up (8 + 7 answered after 7 + 8 is the same fact), one answered at mastered.
    PracticeSession scripted;
    for (const Fact& f : {Fact{7, 8}, Fact{3, 4}, Fact{8, 7}, Fact{6, 9}, Fact{5, 7}, Fact{2, 8}})
        scripted.Answered(f, {FactLevel::New, FactLevel::Learning});
    scripted.Answered({1, 1}, {FactLevel::Mastered, FactLevel::Mastered});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        MultiLangList::GetInstance().ChangeLang(c.lang);
        Practise();
        TheScene().practiceSummary->Show(scripted);
        Frames(1);
        EXPECT_EQ(Text("Canvas/PracticeSummary/Practised/Points"), "6");
        EXPECT_EQ(Text("Canvas/PracticeSummary/MovedUpHeading"), c.movedUpHeading);
        EXPECT_EQ(Text("Canvas/PracticeSummary/MovedUp"), c.movedUp);
        EXPECT_EQ(Text("Canvas/PracticeSummary/NeedWorkHeading"), c.needWorkHeading);
        EXPECT_EQ(Text("Canvas/PracticeSummary/NeedWork"), c.needWork);
    }
}

// A child who needs 4.5 s to recall each digit, for ten minutes of practice: every row waits for its answer.
TEST_F(PracticeTest, ASlowChildIsWaitedForAtTheLineAndAnswersForTenMinutes) {
    constexpr double RECALL_SECONDS = 4.5;
    constexpr float FRAME = 1.0f / 60.0f;
    Practise();
    const double end = engine->Time() + 600.0;
    platform::ObjectRef thinkingOf;  // the cell the child is working out
    double since = 0.0;
    // Every row that leaves the bottom of the wall was solved before it went.
    bool seen = false;
    platform::ObjectRef lowest;
    bool lowestSolved = false;
    int rowsGone = 0;
    int summaries = 0;
    bool rested = false;
    while (engine->Time() < end) {
        clock->Set(START_MS + static_cast<std::int64_t>(engine->Time() * 1000.0));
        if (Summary()) {
            ++summaries;
            const double closed = engine->Time();
            Frames(60);  // reading it
            Press("Canvas/PracticeSummary/AgainButton");
            ASSERT_EQ(Summary(), nullptr);
            // Paused time is no thinking time.
            since += engine->Time() - closed;
            continue;
        }
        const auto rows = Rows();
        ASSERT_FALSE(rows.empty());
        if (!seen || lowest.get() != rows.front()) {
            if (seen) {
                ++rowsGone;
                ASSERT_TRUE(lowestSolved) << "a row went unsolved at " << engine->Time() << " s";
            }
            seen = true;
            lowest = rows.front();
        }
        lowestSolved = Solved(rows.front());
        if (std::fabs(Height(rows.front()) - Wall::LOSS_HEIGHT) < 1e-4f) rested = true;
        Target* cell = HiddenTarget();
        // While it waits for a shot, frames of two steps: quicker, and fine enough for the press's timing.
        if (!cell) {
            Frames(1, 2 * FRAME);
            continue;
        }
        // The launcher goes under the new cell at once; then the child thinks.
        if (thinkingOf.get() != &cell->gameObject()) {
            thinkingOf = &cell->gameObject();
            StandUnder(cell->gameObject().position().x);
            since = engine->Time();
            continue;
        }
        // The press comes two frames into the shot: the digit shown, then the finger down.
        if (engine->Time() - since + 2 * FRAME >= RECALL_SECONDS)
            Fire(cell->symbol);
        else
            Frames(1, 2 * FRAME);
    }
    const auto& log = Record().Log();
    EXPECT_GE(log.size(), 80u);
    EXPECT_TRUE(rested) << "the wall reached the line and waited there";
    EXPECT_GE(summaries, 3);
    EXPECT_EQ(Record().LastDays().back().rowsSolved, rowsGone + (lowestSolved ? 1 : 0));
    std::vector<int> recall;
    for (const facts::Attempt& a : log) recall.push_back(a.recallMs);
    std::sort(recall.begin(), recall.end());
    EXPECT_NEAR(recall[recall.size() / 2], RECALL_SECONDS * 1000.0, 100.0) << "the child was as slow as meant";
    EXPECT_EQ(engine->GuardedExceptions(), 0);
}

TEST_F(PracticeTest, TheBotPlaysOneSittingAfterAnother) {
    Practise();
    int summaries = 0;
    bool shown = false;
    AutoplayOptions bot;
    bot.seed = 5;
    bot.wrongFirst = {{7, 8}};
    for (int frame = 0; frame < 150 * 60; ++frame) {
        InstallAutoplay(*engine, bot);
        Run(1);
        ASSERT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
        const bool now = Summary() != nullptr;
        if (now && !shown) ++summaries;
        shown = now;
    }
    EXPECT_GE(summaries, 3);
    EXPECT_GT(Record().Log().size(), 3u * PracticeSession::ROWS);
    EXPECT_EQ(engine->GuardedExceptions(), 0);
}

}  // namespace
}  // namespace sumfall::testing
