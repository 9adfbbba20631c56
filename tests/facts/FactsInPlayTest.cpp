// The learning record fed by real play on the game screen, and practice's rules, on the headless engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/TextLabel.h"

#include "autoplay/AutoplayBot.h"
#include "controls/GameScreenFixture.h"
#include "facts/ColumnFacts.h"
#include "facts/FactLadder.h"
#include "facts/FactRecord.h"
#include "facts/FactSchedule.h"
#include "facts/PracticeRows.h"
#include "facts/RecordFixture.h"
#include "game/ScreenNames.h"

namespace sumfall::testing {
namespace {

using facts::Fact;
using facts::FactLevel;
using facts::FactRecord;

class FactsInPlayTest : public RecordedGameFixture {
protected:
    static FactRecord& Record() { return FactRecord::GetInstance(); }
    void Practise() {
        Game::GetInstance().LoadPractice();
        engine->LoadScreenNow(screens::GAME_SCREEN);
        Frames(2);
    }
    // The column fact of a hidden cell of the lowest row.
    facts::ColumnFact FactOf(const Target& target) {
        const auto* row = target.gameObject().parent()->GetComponentInChildren<TargetsRow>();
        std::vector<char16_t> symbols;
        std::size_t at = 0;
        for (const auto& ref : row->targets) {
            const Target* t = ref->GetComponent<Target>();
            if (t == &target) at = symbols.size();
            symbols.push_back(t->symbol);
        }
        const auto columns = facts::DecomposeRow(std::span<const char16_t>(symbols));
        EXPECT_TRUE(columns[at]);
        return columns[at].value_or(facts::ColumnFact{});
    }
    // Fires a digit at a cell from under it; returns the engine's time of the press.
    double Fire(const Target& target, char16_t digit) {
        StandUnder(target.gameObject().position().x);
        Show(0, digit);
        const double pressed = engine->Time() + 1.0 / 60.0;
        Tap(0);
        UntilBulletsAreGone();
        return pressed;
    }
    // The record as these pairs stand, as if days of play had led there.
    void UseRecord(const std::vector<facts::fixtures::PairState>& pairs) {
        const auto fixture = facts::fixtures::RecordWith(clock, pairs);
        std::string error;
        ASSERT_TRUE(Record().FromJson(fixture->ToJson(), error)) << error;
    }
};

// How the recall time is measured is FactTracker's (tests/scene/FactTrackerTest.cpp); here the record's side of
// a stage: what an answered cell becomes, a wrong digit before the right one, and the solved row saved.
TEST_F(FactsInPlayTest, AStageDigitIsAnAttemptOfItsColumnFactAndASolvedRowIsSaved) {
    Play(1);  // one hidden digit a row, the ones of a + b
    Target* cell = HiddenTarget();
    ASSERT_NE(cell, nullptr);
    const facts::ColumnFact fact = FactOf(*cell);
    const char16_t wrongDigit = cell->symbol == u'9' ? u'0' : static_cast<char16_t>(cell->symbol + 1);
    Fire(*cell, wrongDigit);
    Fire(*cell, cell->symbol);
    ASSERT_TRUE(cell->isDisplayed);

    const auto& log = Record().Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_FALSE(log[0].right);
    EXPECT_TRUE(log[0].firstTry);
    EXPECT_TRUE(log[1].right);
    EXPECT_FALSE(log[1].firstTry) << "the right digit after a wrong one is no first try";
    for (const facts::Attempt& a : log) {
        EXPECT_EQ(a.fact, fact.fact);
        EXPECT_EQ(a.source, 1);
    }
    const facts::FactStats& s = Record().Stats(fact.fact);
    EXPECT_EQ(s.attempts, 2);
    EXPECT_EQ(s.wrong, 1);
    EXPECT_EQ(s.firstTries, 1);
    EXPECT_EQ(s.firstTryRight, 0);
    EXPECT_EQ(s.level, FactLevel::NeedsWork);
    EXPECT_EQ(Record().Stats(fact.fact.Turned()).level, FactLevel::NeedsWork) << "and so does its turnaround";
    // The row is solved: counted for the day, and the record is saved.
    EXPECT_EQ(Record().LastDays().back().rowsSolved, 1);
    EXPECT_TRUE(storage->files_.count(storage->PersistentDataPath() + FactRecord::FILE_NAME));
}

TEST_F(FactsInPlayTest, PracticeLosesNothingHasNoSkullNoRewardAndShowsItsFacts) {
    Practise();
    Scene& scene = TheScene();
    Game& game = Game::GetInstance();
    const int lives = game.userLifeCount;
    for (int i = 0; i < 5; ++i) scene.minusPlayerLife();
    EXPECT_EQ(game.userLifeCount, lives);
    EXPECT_FALSE(scene.IsLose());
    // Points bring no reward and leave the invader whole, so the wall never runs out.
    const int life = scene.InvaderLifeLeft();
    for (int i = 0; i < 20; ++i) scene.AddPoints(100);
    EXPECT_EQ(scene.InvaderLifeLeft(), life);
    EXPECT_EQ(game.universalBullet.GetCount() + game.freezeTime.GetCount() + game.shield.GetCount(), 0);
    EXPECT_EQ(game.GetScore(), 0) << "the run's score, which the stages carry on, is not practice's";
    EXPECT_EQ(engine->Find("Canvas/ScoreText")->GetComponent<platform::TextLabel>()->text, "2000");
    // Nothing ends practice at the line: the wall waits there, no row goes, nothing is lost.
    const auto rows = TheWall().Rows().size();
    scene.GameOver();
    Frames(1);
    EXPECT_FALSE(scene.IsLose());
    EXPECT_EQ(TheWall().Rows().size(), rows);
    Seconds(40.0f);
    EXPECT_TRUE(engine->FindObjectsWithTag("Skull").empty());
    EXPECT_FALSE(engine->Find("Skull"));

    auto text = [&](const char* path) { return engine->Find(path)->GetComponent<platform::TextLabel>()->text; };
    EXPECT_EQ(text("Canvas/StageText"), "Practice");
    EXPECT_EQ(text("Canvas/PracticeLine").rfind("Practising: ", 0), 0u) << text("Canvas/PracticeLine");
    // The invader's life and the hearts are put away: nothing is lost here.
    EXPECT_EQ(engine->Find("Canvas/LifeBar"), nullptr);
    EXPECT_EQ(engine->Find("Canvas/Hearts"), nullptr);
    MultiLangList::GetInstance().ChangeLang("ru");
    Practise();
    EXPECT_EQ(text("Canvas/StageText"), "Тренировка");
    EXPECT_EQ(text("Canvas/PracticeLine").rfind("Тренируем: ", 0), 0u);

    // Leaving goes back to the Facts screen, where practice is started from.
    TheScene().ExitGame();
    Frames(1);
    EXPECT_EQ(engine->CurrentScreenName(), screens::FACTS_SCREEN);
    EXPECT_TRUE(log->lines.empty() || !log->HasProblems());
}

TEST_F(FactsInPlayTest, AFactReachingMasteredInPracticeIsCelebratedInTheLanguageInForce) {
    // Every fact known well and not due; 3 + 4 one quick answer short of mastered, due now, a day after it
    // last stepped up.
    UseRecord(facts::fixtures::AllPairs(FactLevel::Strong, facts::FactLadder::DAY_MS,
                                        {{{3, 4}, FactLevel::Strong, -60'000}}));
    ASSERT_EQ(Record().Stats({3, 4}).level, FactLevel::Strong);
    MultiLangList::GetInstance().ChangeLang("uz");
    Practise();
    Target* cell = HiddenTarget();
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(FactOf(*cell).fact, (Fact{3, 4}));
    StandUnder(cell->gameObject().position().x);
    Show(0, cell->symbol);
    Tap(0);
    std::string shown;
    for (int i = 0; i < 120 && shown.empty(); ++i) {
        Frames(1);
        // Practice pays no "+N", so the one floating text is the celebration.
        if (platform::Object* o = engine->Find("Canvas/FloatingText"))
            if (auto* label = o->GetComponent<platform::TextLabel>()) shown = label->text;
    }
    EXPECT_EQ(Record().Stats({3, 4}).level, FactLevel::Mastered);
    EXPECT_EQ(shown, "3 + 4: oʻzlashtirildi!");
}

// A child who knows the rest of the table but not 7 + 8 and 6 + 9, played by the bot in practice: practice
// brings the two in, comes back to them, yet gives them no more than about one row in three.
TEST_F(FactsInPlayTest, PracticeComesBackToTheFactsTheChildGetsWrongAmongKnownOnes) {
    std::vector<facts::fixtures::PairState> known;
    for (const facts::fixtures::PairState& p : facts::fixtures::AllPairs(FactLevel::Growing, -60'000))
        if (!(p.fact == Fact{7, 8}) && !(p.fact == Fact{6, 9})) known.push_back(p);
    UseRecord(known);
    Practise();
    AutoplayOptions bot;
    bot.seed = 3;
    bot.wrongFirst = {{7, 8}, {6, 9}};
    for (int frame = 0; frame < 20000; ++frame) {
        InstallAutoplay(*engine, bot);
        Frames(1);
        clock->Advance(1000 / 60);
        if (engine->CurrentScreenName() != screens::GAME_SCREEN) break;
    }
    const Fact weak[] = {{7, 8}, {8, 7}, {6, 9}, {9, 6}};
    int answers = 0;
    int weakAnswers = 0;
    for (const facts::Attempt& a : Record().Log()) {
        ++answers;
        if (std::find(std::begin(weak), std::end(weak), a.fact) != std::end(weak) && a.firstTry) ++weakAnswers;
    }
    ASSERT_GT(answers, 60);
    EXPECT_LE(weakAnswers * 3, answers + 3) << weakAnswers << " of " << answers;
    // Each comes back about once a minute, when it is due again.
    EXPECT_GE(weakAnswers, 6) << "and it does come back to them";
    for (const Fact& f : weak) {
        SCOPED_TRACE(std::to_string(f.a) + " + " + std::to_string(f.b));
        EXPECT_EQ(Record().Stats(f).level, FactLevel::NeedsWork);
    }
    // Every fact the child knows was answered right at once.
    for (int i = 0; i < facts::FACT_COUNT; ++i) {
        const Fact f = Fact::FromIndex(i);
        if (std::find(std::begin(weak), std::end(weak), f) == std::end(weak)) {
            EXPECT_EQ(Record().Stats(f).wrong, 0) << f.a << " + " << f.b;
        }
    }
    EXPECT_EQ(engine->GuardedExceptions(), 0);
}

}  // namespace
}  // namespace sumfall::testing
