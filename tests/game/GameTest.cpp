/*
 * Checks the stage catalogue, the state that belongs to a stage, the level-ups by score and the
 * weighted reward draws, through the Game singleton and its helper types. The fixture puts a
 * scripted random source into the services before it rebuilds the singleton, so a test can dictate
 * the numbers a draw receives and inspect the range it asked for. Stage queries need a successful
 * Load first, while the score runs on from stage to stage. Tests write public fields such as
 * userLifeCount directly to reach a state, then check what Load, ResetAbilities or
 * GetRandomAbility makes of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "game/Game.h"

namespace sumfall {
namespace {

using platform::Services;
using platform::fakes::ScriptedRandom;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The defaults come first: a reset after SetRandom would throw the scripted source out
        // again.
        Services::Get().ResetToDefaults();
        random = std::make_shared<ScriptedRandom>();
        Services::Get().SetRandom(random);
        // The singleton outlives a single test, so it is dropped here, and the pointer is taken
        // afterwards because an earlier one would refer to the old instance.
        Game::ResetInstanceForTests();
        game = &Game::GetInstance();
    }
    void TearDown() override { Services::Get().ResetToDefaults(); }

    Game* game = nullptr;
    std::shared_ptr<ScriptedRandom> random;
};

TEST_F(GameTest, CatalogueHoldsSixteenStagesInOrderWithTheSameLifeAndOdds) {
    const std::vector<std::string> keys = {
        "TaskNPlusNEqualX",      "TaskNPlusNEqualNX",      "TaskNPlusNEqualNR",      "TaskNPlusNEqualXX",
        "TaskNPlusNNEqualXX",    "TaskNNPlusNNEqualNR",    "TaskNNPlusNNEqualXX",    "TaskNPlusNNNEqualNNR",
        "TaskNPlusNNNEqualNRR",  "TaskNPlusNNNEqualXXX",   "TaskNNPlusNNNEqualNNR",  "TaskNNPlusNNNEqualNRR",
        "TaskNNPlusNNNEqualXXX", "TaskNNNPlusNNNEqualNNR", "TaskNNNPlusNNNEqualNRR", "TaskNNNPlusNNNEqualXXX",
    };
    Game& g = *game;
    ASSERT_EQ(g.GetStagesCount(), 16);
    // Stage ids start at 1 and the list at 0, so id 1 is compared with keys[0] and id 16 with
    // keys[15].
    for (int id = 1; id <= 16; ++id) {
        SCOPED_TRACE(id);
        g.Load(id);
        EXPECT_EQ(g.GetCurStageID(), id);
        EXPECT_EQ(g.getTask(), keys[id - 1]);
        EXPECT_EQ(g.GetImpLife(), 1000);
        const UserAbilityRatio& ratio = g.GetUserAbilityRatio();
        // The ratios are running upper bounds in percent, not shares: weights 1, 3, 3, 3 add up to
        // 10 and give 10, 40, 70 and 100.
        EXPECT_EQ(ratio.RatioUserLife(), 10.0f);
        EXPECT_EQ(ratio.RatioBullet(), 40.0f);
        EXPECT_EQ(ratio.RatioShield(), 70.0f);
        EXPECT_EQ(ratio.RatioTimer(), 100.0f);
    }
}

TEST_F(GameTest, EveryStageQueryThrowsBeforeTheFirstLoad) {
    Game& g = *game;
    const std::vector<std::pair<const char*, std::function<void()>>> queries = {
        {"GetImpLife", [&] { (void)g.GetImpLife(); }},
        {"GetUserAbilityRatio", [&] { (void)g.GetUserAbilityRatio(); }},
        {"GetCurStageID", [&] { (void)g.GetCurStageID(); }},
        {"getTask", [&] { (void)g.getTask(); }},
        {"GetRandomAbility", [&] { (void)g.GetRandomAbility(); }},
    };
    for (const auto& [name, query] : queries) {
        SCOPED_TRACE(name);
        // The exception is caught by hand because its text is compared too; a query that returns
        // normally reaches ADD_FAILURE instead.
        try {
            query();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Stage is not loaded");
        }
    }
    // 0 and 17 lie just outside the valid ids 1 to 16.
    g.Load(0);
    g.Load(17);
    EXPECT_THROW((void)g.GetCurStageID(), std::runtime_error) << "an unknown id loads nothing";
}

TEST_F(GameTest, LoadStartsTheStageAfreshButKeepsTheScore) {
    Game& g = *game;
    g.Load(5);
    g.AddScore(300);
    // Each value set here differs from what a fresh stage has, so the checks below fail if Load
    // skips a field.
    g.userLifeCount = 1;
    g.isPaused = true;
    g.universalBullet.Add();
    g.freezeTime.Add();
    g.shield.Add();

    g.Load(5);
    EXPECT_EQ(g.GetCurStageID(), 5);
    EXPECT_EQ(g.userLifeCount, 3);
    EXPECT_FALSE(g.isPaused);
    EXPECT_EQ(g.universalBullet.GetCount(), 0);
    EXPECT_EQ(g.freezeTime.GetCount(), 0);
    EXPECT_EQ(g.shield.GetCount(), 0);
    EXPECT_EQ(g.GetScore(), 300);
}

TEST_F(GameTest, LoadOfAnUnknownStageChangesNothing) {
    Game& g = *game;
    g.Load(16);
    g.userLifeCount = 2;
    g.isPaused = true;
    g.shield.Add();

    // The id has to be rejected before anything is reset, or the lives, the pause and the shield
    // would be lost although stage 16 goes on.
    g.Load(17);
    EXPECT_EQ(g.GetCurStageID(), 16);
    EXPECT_EQ(g.userLifeCount, 2);
    EXPECT_TRUE(g.isPaused);
    EXPECT_EQ(g.shield.GetCount(), 1);
}

TEST_F(GameTest, ResetAbilitiesEmptiesAllThreeStocksOnly) {
    Game& g = *game;
    g.Load(1);
    g.userLifeCount = 5;
    for (int i = 0; i < 3; ++i) {
        g.universalBullet.Add();
        g.freezeTime.Add();
        g.shield.Add();
    }
    g.ResetAbilities();
    EXPECT_EQ(g.universalBullet.GetCount(), 0);
    EXPECT_EQ(g.freezeTime.GetCount(), 0);
    EXPECT_EQ(g.shield.GetCount(), 0);
    EXPECT_EQ(g.userLifeCount, 5);
}

struct LevelUpCase {
    int before;
    int added;
    bool levelUp;
};

TEST_F(GameTest, LevelUpWhenTheAdditionReachesOrPassesAMultipleOf256) {
    // A level-up means that score / 256 in whole numbers grew with the latest addition: 1000 + 23
    // = 1023 stays at 3, 1000 + 24 = 1024 reaches 4. Passing several multiples at once, as 200 +
    // 600 does, still counts, and {256, 0} shows that an earlier level-up is not kept.
    const LevelUpCase cases[] = {
        {0, 0, false},    {0, 255, false}, {0, 256, true},    {255, 1, true},   {256, 255, false}, {511, 1, true},
        {200, 600, true}, {256, 0, false}, {1000, 23, false}, {1000, 24, true}, {767, 1, true},    {768, 1000, true},
    };
    for (const LevelUpCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " + " << c.added);
        // Scores add up within an instance, so each case needs a new one; the fixture's game
        // pointer is stale from here on.
        Game::ResetInstanceForTests();
        Game& g = Game::GetInstance();
        g.AddScore(c.before);
        g.AddScore(c.added);
        EXPECT_EQ(g.GetScore(), c.before + c.added);
        EXPECT_EQ(g.IsLevelUp(), c.levelUp);
    }
}

TEST_F(GameTest, LevelUpThresholdsRunOnAcrossStages) {
    Game& g = *game;
    g.Load(1);
    g.AddScore(300);
    g.Load(2);
    // 300 + 211 = 511 is one short of 2 * 256, so the next single point must tip it.
    g.AddScore(211);
    EXPECT_EQ(g.GetScore(), 511);
    EXPECT_FALSE(g.IsLevelUp()) << "256 above the stage's start is not a level-up";
    g.AddScore(1);
    EXPECT_TRUE(g.IsLevelUp());
}

TEST(UserAbilityTest, CountStaysWithinZeroToTen) {
    UserAbility a;
    a.Remove();
    EXPECT_EQ(a.GetCount(), 0);
    // Twelve additions stop at ten, and the removal that follows gives 9, so the two surplus ones
    // were not remembered.
    for (int i = 0; i < 12; ++i) a.Add();
    EXPECT_EQ(a.GetCount(), 10);
    a.Remove();
    EXPECT_EQ(a.GetCount(), 9);
    a.Clear();
    EXPECT_EQ(a.GetCount(), 0);
}

TEST_F(GameTest, RewardDrawFollowsTheCatalogueThresholds) {
    // Each pair of cases sits on both sides of a bound, which belongs to the lower reward: 10 is
    // still a life, 11 is a bullet.
    const std::pair<int, const char*> cases[] = {
        {1, "life"},    {10, "life"},   {11, "bullet"}, {40, "bullet"},
        {41, "shield"}, {70, "shield"}, {71, "timer"},  {99, "timer"},
    };
    const UserAbilityRatio ratio(1, 3, 3, 3);
    for (const auto& [r, kind] : cases) {
        SCOPED_TRACE(r);
        // The record of calls is emptied so that the size check below counts this draw alone.
        random->intCalls.clear();
        random->ints = {r};
        EXPECT_EQ(ratio.GetRandom(), kind);
        ASSERT_EQ(random->intCalls.size(), 1u);
        EXPECT_EQ(random->intCalls[0], std::make_pair(1, 100)) << "1 to 99, 100 excluded";
    }
}

TEST_F(GameTest, OtherWeightsMakeOtherThresholds) {
    const UserAbilityRatio even(1, 1, 1, 1);
    EXPECT_EQ(even.RatioUserLife(), 25.0f);
    EXPECT_EQ(even.RatioBullet(), 50.0f);
    EXPECT_EQ(even.RatioShield(), 75.0f);
    EXPECT_EQ(even.RatioTimer(), 100.0f);
    const std::pair<int, const char*> cases[] = {{25, "life"}, {26, "bullet"}, {75, "shield"}, {76, "timer"}};
    for (const auto& [r, kind] : cases) {
        random->ints = {r};
        EXPECT_EQ(even.GetRandom(), kind) << r;
    }
}

TEST_F(GameTest, TenLivesRedrawLifeUntilAnotherRewardComes) {
    game->Load(1);
    game->userLifeCount = 10;
    // 5, 1 and 10 all mean a life and are refused at ten lives; 55 falls between 41 and 70 and
    // ends the redrawing as a shield, after four calls.
    random->ints = {5, 1, 10, 55};
    EXPECT_EQ(game->GetRandomAbility(), "shield");
    EXPECT_EQ(random->intCalls.size(), 4u);

    game->userLifeCount = 9;
    random->ints = {5};
    EXPECT_EQ(game->GetRandomAbility(), "life");
}

TEST_F(GameTest, TenLivesNeverDrawLifeOverManyUnscriptedDraws) {
    game->Load(3);
    game->userLifeCount = 12;
    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const std::string k = game->GetRandomAbility();
        ASSERT_NE(k, "life");
        if (k == "bullet") ++seen[0];
        if (k == "shield") ++seen[1];
        if (k == "timer") ++seen[2];
    }
    // Without life, the numbers 11 to 99 remain: 30 for bullets, 30 for shields and 29 for timers.
    // If they are equally likely, 3000 draws give about 1011, 1011 and 978, so 800 leaves a wide
    // margin for chance.
    for (int n : seen) EXPECT_GT(n, 800) << "about a third each";
}

}  // namespace
}  // namespace sumfall
