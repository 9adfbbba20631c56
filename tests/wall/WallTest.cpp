/*
 * Plays a stage in fixed steps and checks how the falling wall of rows, the skulls and the mover
 * behave through positions, score, lives, sounds and logged events. A typical test starts a stage,
 * fills the wall, moves the lowest row to a chosen height, then hits targets and steps the frames
 * that let the outcome show. Rows are ordered lowest first, so the front row is the one that pays,
 * loses or is removed. Pause, score and lives live in the shared Game instance, so a test that
 * pauses play has to lift the pause before it can go on.
 */
#include <algorithm>
#include <cmath>

#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"
#include "platform/TriggerBody.h"

#include "controls/Catapult.h"
#include "hud/InvaderLife.h"
#include "scene/StageFixture.h"
#include "screens/WallTemplates.h"
#include "wall/MoveVertical.h"
#include "wall/Skull.h"

namespace sumfall::testing {
namespace {

constexpr float STEP = platform::Engine::FIXED_STEP;

class WallTest : public StageFixture {
protected:
    // Rows lowest first, each exactly one pitch above the one below it.
    void ExpectContiguous() {
        const auto r = rows();
        // Starting at 1 compares each row with the one below it; a wall of no rows or one row
        // passes without a check.
        for (std::size_t i = 1; i < r.size(); ++i)
            EXPECT_NEAR(r[i]->position().y - r[i - 1]->position().y, Wall::ROW_PITCH, 1e-3f) << "row " << i;
    }
    float WallY() { return scene().GetWall()->position().y; }
    int Skulls() { return static_cast<int>(engine->FindObjectsWithTag("Skull").size()); }
};

TEST_F(WallTest, QuickEntryFillsFromTheTopAndEveryRowLeavingTheZoneBringsOneContiguousRow) {
    StartStage(1);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_FLOAT_EQ(rows()[0]->position().y, WallY());
    const auto first = Targets(rows()[0]);
    // An assertion rather than an expectation, because the loop below indexes fifteen targets.
    ASSERT_EQ(first.size(), 15u);
    // Columns are 0.7 apart around the middle one: index 0 lies at -4.9, index 7 at 0 and index 14
    // at 4.9.
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(first[i]->gameObject().position().x, (i - 7) * 0.7f, 1e-5f);

    FillWall();
    const auto filled = rows();
    EXPECT_GE(filled.size(), 4u) << "the quick entry stacks rows until the lowest is below 0.7";
    EXPECT_LT(LowestHeight(), Wall::QUICK_ENTRY_HEIGHT);
    // The quick entry has to stop at the first crossing of the threshold, so the lowest row may be
    // under it by less than 0.01.
    EXPECT_GT(LowestHeight(), Wall::QUICK_ENTRY_HEIGHT - 0.01f);
    EXPECT_GT(filled.back()->position().y, WallY() - 0.11f) << "new rows are born at the top";
    ExpectContiguous();

    // Normal fall: 0.0035 a step, and each 0.7 of fall brings exactly one row.
    const float before = rows().front()->position().y;
    Frames(3, STEP);
    EXPECT_NEAR(before - rows().front()->position().y, 3 * Wall::fallSpeed, 1e-4f);
    const std::size_t count = rows().size();
    Frames(400, STEP);  // 1.4 world units of fall
    // 400 steps of 0.0035 make 1.4, two pitches of 0.7, hence two more rows. The count is a net
    // one, so a row lost on the way would show here as well.
    EXPECT_EQ(rows().size(), count + 2);
    ExpectContiguous();
}

// The slow fall is a reward: ten seconds of play, a pause not counted.
TEST_F(WallTest, SlowFallRunsTenSecondsOfPlayAndAPauseStopsItsClock) {
    StartStage(1);
    FillWall();
    wall().SlowdownFall();
    const float y0 = rows().front()->position().y;
    Frames(10, STEP);
    // Ten slowed steps cover 0.007 instead of 0.035, a gap far wider than the tolerance.
    EXPECT_NEAR(y0 - rows().front()->position().y, 10 * Wall::fallSpeed / 5, 1e-4f);
    Game::GetInstance().isPaused = true;
    // Twelve seconds outlast the whole reward, so a clock that ran on during the pause would have
    // ended it by now.
    Frames(static_cast<int>(12.0f / STEP), STEP);
    Game::GetInstance().isPaused = false;
    EXPECT_TRUE(wall().isSlowdown);
    // The ten steps measured above count as play too, so this stops a little short of ten seconds.
    Frames(static_cast<int>(9.5f / STEP), STEP);
    EXPECT_TRUE(wall().isSlowdown);
    // The casts to int drop part of a step; the two extra steps make sure the ten seconds are
    // really passed.
    Frames(static_cast<int>(0.5f / STEP) + 2, STEP);
    EXPECT_FALSE(wall().isSlowdown);
}

TEST_F(WallTest, ARevealPaysByTheRowsHeightOnceAndTheSolvingRevealStillPays) {
    struct Case {
        int stage;  // 1 hides one digit a row, 4 two
        float height;
        int points;
    };
    // The expected points lie on a line from 0 at height 0.33 to 100 at 0.70. Height 0.515 is
    // halfway and pays 50; 1.0 gives 0.67 / 0.37 * 100 = 181.08, paid as 181, so 100 is no upper
    // limit.
    for (const Case& c : {Case{1, 0.70f, 100}, Case{1, 0.33f, 0}, Case{4, 0.515f, 50}, Case{4, 1.0f, 181}}) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " at " << c.height);
        StartStage(c.stage);
        FillWall();
        MoveLowestTo(c.height);
        // Held as a reference because the row may be destroyed in the next step; the reference
        // then tests false, where a plain pointer would dangle.
        platform::ObjectRef lowest = rows().front();
        const auto hidden = Hidden(lowest.get());
        ASSERT_FALSE(hidden.empty());
        // Taken before the hit, which changes what is hidden. One hidden digit means that this
        // reveal solves the row.
        const bool solves = hidden.size() == 1;
        const int score = Game::GetInstance().GetScore();
        Hit(hidden.front(), hidden.front()->symbol);
        Frames(1, STEP);
        EXPECT_EQ(Game::GetInstance().GetScore() - score, c.points);
        EXPECT_EQ(static_cast<bool>(lowest), !solves) << "a solved row goes in the step that pays for it";
        auto* face = engine->Find("Face")->GetComponent<platform::Animator>();
        EXPECT_EQ(face->GetBool("Hurt"), solves);
        // Covers both outcomes: a row that stays with one digit revealed must not pay again, nor
        // may the row that follows a removed one.
        Frames(5, STEP);
        EXPECT_EQ(Game::GetInstance().GetScore() - score, c.points) << "paid once";
    }
}

TEST_F(WallTest, ARevealAboveTheLowestRowIsPaidWhenThatRowBecomesTheLowest) {
    StartStage(1);
    FillWall();
    MoveLowestTo(0.6f);
    platform::Object* second = rows()[1];
    // Stage 1 hides one digit a row, so this hit solves the second row while it is still above the
    // lowest and not yet due any points.
    Hit(Hidden(second).front(), Hidden(second).front()->symbol);
    Frames(2, STEP);
    EXPECT_EQ(Game::GetInstance().GetScore(), 0);
    Hit(Hidden(rows().front()).front(), Hidden(rows().front()).front()->symbol);
    Frames(1, STEP);  // the lowest goes, paying
    const int afterFirst = Game::GetInstance().GetScore();
    EXPECT_GT(afterFirst, 0);
    Frames(1, STEP);  // the second is solved already: removed and paid once
    EXPECT_GT(Game::GetInstance().GetScore(), afterFirst);
}

TEST_F(WallTest, RowsComeOnlyWhileTheInvaderHasLifeAndTheEmptiedWallWins) {
    StartStage(1);
    FillWall();
    scene().lifeBar->MinusLife(1000);
    Frames(1, STEP);
    const std::size_t count = rows().size();
    // The same 400 steps bring two rows while the invader is alive, so an unchanged count shows
    // that the supply has stopped.
    Frames(400, STEP);  // rows leave the zone, none is added
    EXPECT_EQ(rows().size(), count);
    // Solves the wall from the bottom, one row a step. The index stays below count, so the
    // unsigned count - i - 1 ends at 0 and cannot wrap.
    for (std::size_t i = 0; i < count; ++i) {
        for (Target* t : Hidden(rows().front())) Hit(t, t->symbol);
        Frames(1, STEP);
        EXPECT_EQ(rows().size(), count - i - 1);
    }
    EXPECT_FALSE(wall().HasRows());
    Frames(3, STEP);
    EXPECT_TRUE(scene().IsWon());
    EXPECT_EQ(analytics->Count("Player Win"), 1);
}

TEST_F(WallTest, TheLossLineEndsTheStageOnceHoweverLongTheRowStaysThere) {
    StartStage(2);
    FillWall();
    MoveLowestTo(0.32f);
    // Runs well past the loss, so that an event logged in every step at the line would push the
    // count below over one.
    Frames(30, STEP);
    EXPECT_TRUE(scene().IsLose());
    EXPECT_TRUE(Game::GetInstance().isPaused);
    EXPECT_EQ(analytics->Count("Player Lose"), 1);
    // Reads the last event, so the loss must also be the latest thing logged.
    EXPECT_EQ(analytics->events.back().values.at("Level"), 2);
    EXPECT_TRUE(engine->Find("GameOverPanel"));
    const float y = rows().front()->position().y;
    Frames(10, STEP);
    // Compared exactly, without a tolerance: the rows must not move at all.
    EXPECT_EQ(rows().front()->position().y, y) << "the rows stand still once lost";
}

TEST_F(WallTest, InPracticeTheWallRestsOnTheLineUntilTheLowestRowIsSolvedAndThenFallsOn) {
    // Practice does not go through StartStage: the mode is set first, then the screen is loaded
    // directly and given two frames.
    Game::GetInstance().LoadPractice();
    engine->LoadScreenNow("Scenes/GameScene");
    Frames(2, STEP);
    FillWall();
    MoveLowestTo(Wall::LOSS_HEIGHT + 0.02f);
    // Enough steps to come down the last 0.02 of height and settle, so the row and count taken
    // next describe a wall at rest.
    Frames(200, STEP);
    platform::ObjectRef lowest = rows().front();
    const std::size_t count = rows().size();
    EXPECT_NEAR(LowestHeight(), Wall::LOSS_HEIGHT, 1e-4f);
    Frames(static_cast<int>(60.0f / STEP), STEP);
    EXPECT_TRUE(lowest) << "no row is taken away at the line";
    EXPECT_EQ(rows().front(), lowest.get());
    EXPECT_NEAR(LowestHeight(), Wall::LOSS_HEIGHT, 1e-4f);
    EXPECT_EQ(rows().size(), count) << "a wall at rest brings no rows";
    ExpectContiguous();
    EXPECT_FALSE(scene().IsLose());
    EXPECT_FALSE(Game::GetInstance().isPaused);

    for (Target* t : Hidden(lowest.get())) Hit(t, t->symbol);
    Frames(2, STEP);
    EXPECT_FALSE(lowest);
    const float y = rows().front()->position().y;
    // Heights are not world units: one pitch of 0.7 in the world adds more than 0.01 but less than
    // 0.1 of height. The two bounds together tell the next row, a pitch above the line, from one
    // already resting on it.
    EXPECT_NEAR(LowestHeight(), Wall::LOSS_HEIGHT, 0.1f);
    EXPECT_GT(LowestHeight(), Wall::LOSS_HEIGHT + 0.01f) << "the next row stands a pitch higher";
    Frames(10, STEP);
    EXPECT_NEAR(y - rows().front()->position().y, 10 * Wall::fallSpeed, 1e-4f) << "and falls as usual";
    ExpectContiguous();
}

TEST_F(WallTest, SkullsComeEveryTenToFourteenSecondsInAColumnLevelWithTheLowestRowAndNotWhilePaused) {
    StartStage(1);
    FillWall();
    Game::GetInstance().isPaused = true;
    // Longer than the longest wait of fourteen seconds, so a skull clock running through the pause
    // would be caught.
    Frames(static_cast<int>(20.0f / STEP), STEP);
    EXPECT_EQ(Skulls(), 0);
    Game::GetInstance().isPaused = false;
    int frames = 0;
    // The limit of 800 ends the loop when no skull comes, and the assertion after it then fails
    // instead of the test hanging.
    while (Skulls() == 0 && frames < 800) {
        Frames(1, STEP);
        ++frames;
    }
    ASSERT_EQ(Skulls(), 1);
    // Half a second of slack on either side of the ten to fourteen seconds.
    EXPECT_GE(frames * STEP, 9.5f);
    EXPECT_LE(frames * STEP, 14.5f);
    const platform::Object* skull = engine->FindWithTag("Skull");
    // Dividing by the column spacing gives a column number, which must be whole. It runs from -7
    // to 6, while the targets reach 7, so the last column on the right gets no skull.
    const float column = skull->position().x / 0.7f;
    EXPECT_NEAR(column, std::round(column), 1e-4f);
    EXPECT_GE(column, -7.0f - 1e-4f);
    EXPECT_LE(column, 6.0f + 1e-4f);
    EXPECT_NEAR(skull->position().y, rows().front()->position().y, 0.05f);
}

TEST_F(WallTest, TheSkullCostsALifeAtTheLauncherUnlessTheShieldIsUp) {
    // The unshielded run comes first because the ricochet check reads the total played, not a
    // difference; an earlier ricochet still in the count would fail it.
    for (bool shield : {false, true}) {
        SCOPED_TRACE(shield ? "shield up" : "shield down");
        StartStage(1);
        platform::Object* launcher = scene().GetCatapult();
        if (shield) launcher->GetComponent<Catapult>()->ActivateShield();
        Frames(30);  // the bubble grows
        const platform::Vec3 at = launcher->position();
        // Placed straight above the launcher, so that falling alone brings the two together.
        platform::ObjectRef skull = engine->Instantiate(screens::SkullTemplate(scene()), {at.x, at.y + 1.2f, 0});
        const int explosions = Played("explosion");
        Frames(60, STEP);
        EXPECT_FALSE(skull);
        EXPECT_EQ(Game::GetInstance().userLifeCount, shield ? 3 : 2);
        EXPECT_EQ(Played("explosion") - explosions, shield ? 0 : 1);
        EXPECT_EQ(Played("ricochet") > 0, shield);
    }
}

TEST_F(WallTest, ASkullThatMissesTheLauncherEndsAtopTheOptionsInSightAndCostsNothing) {
    StartStage(1);
    const platform::Vec3 at = scene().GetCatapult()->position();
    const float optionsTop = scene().OptionsTopY();
    // Below the launcher and its shield's reach, so ending there changes no outcome.
    ASSERT_LT(optionsTop, at.y - 0.8f - 0.6f) << "the launcher stands above the options, so it meets a skull first";
    const int explosions = Played("explosion");
    // 2.1 is three columns to the side, which lets the skull fall past the launcher.
    platform::ObjectRef skull = engine->Instantiate(screens::SkullTemplate(scene()), {at.x + 2.1f, at.y + 1.2f, 0});
    float lowestEdge = at.y;
    for (int i = 0; i < 600 && skull; ++i) {
        // Measured before each step, since the skull may be gone after it. 0.3 is taken from its
        // centre to get the lower edge.
        lowestEdge = std::min(lowestEdge, skull->position().y - 0.3f);
        Frames(1, STEP);
    }
    EXPECT_FALSE(skull) << "it ends rather than falling on behind the buttons";
    EXPECT_GT(lowestEdge, optionsTop - 0.05f) << "never drawn lower than the options' top edge";
    EXPECT_EQ(Game::GetInstance().userLifeCount, 3);
    EXPECT_EQ(Played("explosion") - explosions, 0);
}

TEST_F(WallTest, TargetsAnswerBulletsByTagAndSymbol) {
    struct Case {
        const char* name;
        bool hitHidden;
        int bullet;  // 0 universal, 1 matching digit, 2 another digit
        bool revealed;
        int livesLost;
        int row = 0;     // 0 the lowest, the only one shots reach
        int clinks = 0;  // a stopped shot: a shown cell of the lowest row
    };
    for (const Case& c : {Case{"matching", true, 1, true, 0}, Case{"wrong digit", true, 2, false, 1},
                          Case{"universal", true, 0, true, 0}, Case{"shown cell", false, 2, true, 0, 0, 1},
                          Case{"shown cell of a row above", false, 2, true, 0, 1, 0}}) {
        SCOPED_TRACE(c.name);
        StartStage(10);  // at least three hidden digits: one reveal leaves the row (and the target) standing
        FillWall();
        ASSERT_GT(rows().size(), static_cast<std::size_t>(c.row));
        Target* target = nullptr;
        // The inequality picks a hidden target when hitHidden is true and a shown one when it is
        // false. The last match in the row wins.
        for (Target* t : Targets(rows()[c.row]))
            if (t->isDisplayed != c.hitHidden) target = t;
        ASSERT_NE(target, nullptr);
        // Differs from the target's symbol whatever that is: 2 when it is 1, otherwise 1.
        const char16_t other = target->symbol == u'1' ? u'2' : u'1';
        const int explosions = Played("explosion");
        const int clinks = Played("clink");
        Hit(target, c.bullet == 0 ? char16_t{0} : (c.bullet == 1 ? target->symbol : other));
        Frames(1, STEP);
        EXPECT_EQ(target->isDisplayed, c.revealed);
        EXPECT_EQ(3 - Game::GetInstance().userLifeCount, c.livesLost);
        // Shown cells count as revealed from the start, so hitHidden is needed to expect an
        // explosion only for a fresh reveal.
        EXPECT_EQ(Played("explosion") - explosions, c.hitHidden && c.revealed ? 1 : 0);
        EXPECT_EQ(Played("clink") - clinks, c.clinks);
    }
}

TEST_F(WallTest, ABulletFlyingUpAColumnTouchesOnlyThatColumnsTarget) {
    StartStage(1);
    FillWall();
    const auto targets = Targets(rows().front());
    for (int i = 0; i < 15; ++i) {
        auto* body = targets[i]->gameObject().GetComponent<platform::TriggerBody>();
        const platform::Rect box = body->WorldBox();
        const float x = (i - 7) * 0.7f;
        // The symbol bullet's body is 0.3 wide, centred on its column.
        EXPECT_GT(box.x, x - 0.7f + 0.15f) << i;
        // The box has to end before the bullet of the next column begins. For the middle column, x
        // = 0, the neighbours' bullets come as near as 0.55 on both sides, and a hidden box 1.2 *
        // 0.5 = 0.6 wide fits between them.
        EXPECT_LT(box.x + box.w, x + 0.7f - 0.15f) << i;
        if (!targets[i]->isDisplayed) {
            EXPECT_NEAR(box.h, 0.9f, 1e-4f) << "a hidden target is 1.2 x 1.8 of 0.5";
        }
    }
}

TEST_F(WallTest, HiddenBlankAndShownCellsLookDifferentByShape) {
    StartStage(4);  // two hidden digits, so revealing one leaves the row standing
    Frames(2);
    int hidden = 0, blank = 0;
    for (Target* t : Targets(rows().front())) {
        auto* frame = t->gameObject().Find("Frame")->GetComponent<platform::SpriteRenderer>();
        auto* glyph = t->gameObject().Find("Symbol")->GetComponent<platform::SpriteRenderer>();
        // Tested before the symbol, because a hidden cell must show the question mark whatever it
        // holds.
        if (!t->isDisplayed) {
            ++hidden;
            EXPECT_EQ(glyph->sprite, "glyph:?");
            EXPECT_EQ(frame->sprite, "cell_hidden");
        } else if (t->symbol == u' ') {
            ++blank;
            EXPECT_EQ(glyph->sprite, "");
            EXPECT_FLOAT_EQ(frame->color.a, 0.4f);
        } else {
            EXPECT_EQ(glyph->sprite, std::string("glyph:") + static_cast<char>(t->symbol));
        }
    }
    EXPECT_EQ(hidden, 2);
    // Of the fifteen cells two are hidden and eight blank, which leaves five that show their
    // symbol.
    EXPECT_EQ(blank, 8);
    Target* h = Hidden(rows().front()).front();
    Hit(h, h->symbol);
    Frames(1);
    EXPECT_EQ(h->gameObject().Find("Frame")->GetComponent<platform::SpriteRenderer>()->sprite, "cell_solved");
}

TEST_F(WallTest, TheMoverStepsBySpeedAndDirectionStopsWhilePausedAndRemovesFarAwayObjects) {
    StartStage(1);
    struct Case {
        float speed;
        int direction;
        platform::Vec3 start;
        bool paused;
        float dy;
        bool survives;
    };
    // The expected dy is speed times direction with no time factor: speed is a distance per fixed
    // step. The last three cases start far off at y 21 or x -12; they are removed by the step
    // unless the game is paused, when the mover neither moves nor removes.
    for (const Case& c :
         {Case{0.2f, -1, {0, 0, 0}, false, -0.2f, true}, Case{0.25f, 1, {0, 0, 0}, false, 0.25f, true},
          Case{0.0f, 1, {0, 0, 0}, false, 0.0f, true}, Case{0.2f, -1, {0, 0, 0}, true, 0.0f, true},
          Case{0.1f, 1, {0, 21.0f, 0}, false, 0.1f, false}, Case{0.1f, 1, {-12.0f, 0, 0}, false, 0.1f, false},
          Case{0.1f, 1, {0, 21.0f, 0}, true, 0.0f, true}}) {
        SCOPED_TRACE(::testing::Message() << c.speed << " " << c.direction << " y " << c.start.y);
        Game::GetInstance().isPaused = c.paused;
        platform::Object* o = engine->CreateObject("Mover");
        o->SetPosition(c.start);
        auto* mover = o->AddComponent<MoveVertical>();
        mover->speed = c.speed;
        mover->direction = c.direction;
        mover->field = &scene();
        platform::ObjectRef ref = o;
        Frames(1, 0.001f);  // starts it
        // Read after the starting frame, so that dy covers the single fixed step alone.
        const float y0 = o->position().y;
        Frames(1, STEP);
        EXPECT_EQ(static_cast<bool>(ref), c.survives);
        // The plain pointer may be used only while the reference still holds; for a removed object
        // there is nothing left to measure or destroy.
        if (ref) {
            EXPECT_NEAR(o->position().y - y0, c.dy, 1e-5f);
            engine->Destroy(o);
        }
        // Lifted here so that a paused case does not carry over into what runs next.
        Game::GetInstance().isPaused = false;
        Frames(1, 0.001f);
    }
}

}  // namespace
}  // namespace sumfall::testing
