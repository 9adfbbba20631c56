#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "controls/GameScreenFixture.h"
#include "facts/ColumnFacts.h"

namespace sumfall::testing {
namespace {

class AutoplayTest : public GameScreenFixture {
protected:
    // Runs with the bot on every screen until the event is reported or the simulated time runs out;
    // returns the simulated seconds it took, or -1.
    double RunUntil(const std::string& event, const AutoplayOptions& bot, double limitSeconds) {
        const double start = engine->Time();
        while (engine->Time() - start < limitSeconds) {
            InstallAutoplay(*engine, bot);
            Frames(1);
            if (analytics->Count(event) > 0) return engine->Time() - start;
        }
        return -1;
    }
    int LevelOf(const std::string& event) const {
        for (const auto& e : analytics->events)
            if (e.name == event) return e.values.at("Level");
        return -1;
    }
};

TEST_F(AutoplayTest, BotWinsStagesFromTheirStartAndTheProgressRises) {
    struct Case {
        int stage;
        const char* next;
    };
    for (Case c : {Case{1, screens::GAME_SCREEN}, {8, screens::GAME_SCREEN}, {16, screens::CREDITS_SCREEN}}) {
        SCOPED_TRACE(c.stage);
        analytics->events.clear();
        Play(c.stage);
        const double seconds =
            RunUntil("Player Win", AutoplayOptions{static_cast<std::uint64_t>(c.stage), false, {}}, 1800);
        ASSERT_GT(seconds, 0) << "no win within 30 simulated minutes";
        std::printf("[ bot      ] stage %d won in %.1f simulated seconds\n", c.stage, seconds);
        RecordProperty("stage" + std::to_string(c.stage) + "_seconds", static_cast<int>(seconds));
        EXPECT_EQ(LevelOf("Player Win"), c.stage);
        EXPECT_EQ(analytics->Count("Player Lose"), 0);
        EXPECT_EQ(engine->GuardedExceptions(), 0);
        Seconds(Scene::NEXT_STAGE_SECONDS + 0.2f);
        EXPECT_EQ(engine->CurrentScreenName(), c.next);
        EXPECT_EQ(Game::GetInstance().GetUserProgress(), c.stage + 1);
    }
}

TEST_F(AutoplayTest, BotFiringWrongDigitsLosesOnceAndIsBackAtTheMenuTenSecondsLater) {
    Play(1);
    const double seconds = RunUntil("Player Lose", AutoplayOptions{3, true, {}}, 300);
    ASSERT_GT(seconds, 0);
    EXPECT_EQ(analytics->Count("Player Lose"), 1);
    EXPECT_EQ(LevelOf("Player Lose"), 1);
    EXPECT_EQ(Game::GetInstance().userLifeCount, 0);
    // The bot waits like a player: no more presses reach a lost stage.
    Seconds(Scene::LOSS_COUNTDOWN_SECONDS - 0.2f);
    EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
    Seconds(0.4f);
    EXPECT_EQ(engine->CurrentScreenName(), screens::MENU_SCREEN);
    EXPECT_EQ(analytics->Count("Player Lose"), 1);
    EXPECT_EQ(analytics->Count("Player Win"), 0);
}

TEST_F(AutoplayTest, BotWalksFromTheMenuIntoTheFrontierStage) {
    // Both ways of installing it: looked up every frame, and looked up only once another screen is built (as the
    // game's loops do); the second must find every new screen, the stage's among them, and win there.
    for (const bool remembered : {false, true}) {
        SCOPED_TRACE(remembered);
        Game::GetInstance().SaveUserProgress(3);
        engine->LoadScreenNow(screens::MENU_SCREEN);
        int screenChecked = -1;
        int* checked = remembered ? &screenChecked : nullptr;
        for (int i = 0; i < 600 && engine->CurrentScreenName() != screens::GAME_SCREEN; ++i) {
            InstallAutoplay(*engine, AutoplayOptions{}, checked);
            Frames(1);
        }
        EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
        EXPECT_EQ(Game::GetInstance().GetCurStageID(), 3);
        if (!remembered) continue;
        analytics->events.clear();
        for (int i = 0; i < 60 * 600 && analytics->Count("Player Win") == 0; ++i) {
            InstallAutoplay(*engine, AutoplayOptions{}, checked);
            Frames(1);
        }
        EXPECT_EQ(LevelOf("Player Win"), 3);
    }
}

// Stage 9 adds a digit to a three-digit number: its hundreds and tens are copied down and ask no fact. A child
// who gets every fact with a 0 wrong first gets those wrong only where a 0 is added to a digit, never at a copy.
TEST_F(AutoplayTest, BotsWrongFirstDigitsGoOnlyToColumnsThatAskTheFact) {
    Play(9);
    AutoplayOptions bot{6, false, {}};
    for (int b = 0; b <= 9; ++b) bot.wrongFirst.push_back({0, b});
    std::set<const platform::Object*> seen;
    int wrong = 0;
    int right = 0;
    for (int frame = 0; frame < 60 * 180 && !TheScene().IsWon(); ++frame) {
        InstallAutoplay(*engine, bot);
        Frames(1);
        for (platform::Object* shot : engine->FindObjectsWithTag("Bullet")) {
            if (!seen.insert(shot).second) continue;
            const auto* row = TheWall().Rows().front()->GetComponentInChildren<TargetsRow>();
            std::vector<char16_t> symbols;
            int under = -1;
            for (const auto& ref : row->targets) {
                const Target* t = ref->GetComponent<Target>();
                if (!t->isDisplayed && std::fabs(ref->position().x - shot->position().x) < 0.3f)
                    under = static_cast<int>(symbols.size());
                symbols.push_back(t->symbol);
            }
            ASSERT_GE(under, 0) << "a shot under a hidden cell";
            const char16_t fired = shot->GetComponentInChildren<Symbol>()->symbol;
            if (fired == symbols[static_cast<std::size_t>(under)]) {
                ++right;
                continue;
            }
            ++wrong;
            const auto column =
                facts::DecomposeRow(std::span<const char16_t>(symbols))[static_cast<std::size_t>(under)];
            ASSERT_TRUE(column);
            EXPECT_TRUE(column->IsFact()) << "a wrong digit at a copied digit or a lone carry";
            EXPECT_TRUE(column->fact.a == 0 || column->fact.b == 0);
        }
    }
    std::printf("[ bot      ] stage 9, facts with a 0 wrong first: %d wrong and %d right digits\n", wrong, right);
    EXPECT_GT(wrong, 0);
}

}  // namespace
}  // namespace sumfall::testing
