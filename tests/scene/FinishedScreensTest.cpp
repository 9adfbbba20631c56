/*
 * Drives the game screen through the guide, a win, a loss and the HUD, partly by simulated taps
 * and partly by direct calls on the scene. The tests start a stage with Play, let frames or
 * seconds pass, and then read back label texts, panel state, the current screen or the list of
 * draw commands. Score, lives, pause and stage live in the one Game instance, which outlasts a
 * loop pass. Cases that count points therefore reset it first, then add the earlier score, then
 * call Play.
 */
#include "platform/Image.h"
#include "platform/TextLabel.h"

#include "controls/GameScreenFixture.h"
#include "game/ScreenNames.h"
#include "hud/InvaderLife.h"
#include "lang/GuideTap.h"
#include "scene/ResultPanel.h"

namespace sumfall::testing {
namespace {

class FinishedScreensTest : public GameScreenFixture {
protected:
    // A missing object fails the expectation but still gives an empty string, so the test runs on
    // and reports its other checks too.
    std::string Label(const char* name) {
        platform::Object* o = engine->Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
        return label ? label->text : std::string();
    }
    // The centre is worked out once, before the tap, because the press may close or replace the
    // screen that holds the object. Down and up get a frame each, so the game sees them as
    // separate steps.
    void Press(platform::Object* o) {
        const platform::Vec2 c = CentreOf(o);
        Pointer(Type::PointerDown, 1, c.x, c.y);
        Frames(1);
        Pointer(Type::PointerUp, 1, c.x, c.y);
        Frames(1);
    }
    platform::Object* Guide() { return TheScene().guide; }
    // Taps through every page of the open guide; the tap on the last page closes it.
    void ReadTheGuideToTheEnd() {
        // Twenty taps is a ceiling, so a guide that never closes fails the assertion below instead
        // of looping for ever.
        for (int i = 0; i < 20 && Guide()->ActiveInHierarchy(); ++i) Press(Guide());
        ASSERT_FALSE(Guide()->ActiveInHierarchy());
    }
    // Relies on the wall keeping its lowest row at the front of the list.
    float LowestRowHeight() { return TheWall().Rows().front()->position().y; }
    // Sinks the wall until its lowest row is just below the loss line.
    void SinkTheWallBelowTheLine() {
        const platform::Camera& camera = *engine->MainCamera();
        // The loss line is a viewport height, while rows have world positions, so the target is
        // converted through the camera. The 0.02 puts the row clearly past the line and not on it.
        const float target = camera.ViewportToWorld({0, Wall::LOSS_HEIGHT - 0.02f, 0}).y;
        const float dy = target - LowestRowHeight();
        // Each row moves by the same amount, which keeps the spacing between rows as it was.
        for (platform::Object* r : TheWall().Rows()) {
            const platform::Vec3 p = r->position();
            r->SetPosition({p.x, p.y + dy, p.z});
        }
    }
    // With one life set, a single call takes the count to zero, however many lives the stage began
    // with.
    void LoseTheLastLife() {
        Game::GetInstance().userLifeCount = 1;
        TheScene().minusPlayerLife();
    }
    // The panel must be on screen when this is called, since the result is read straight from its
    // component.
    const StageResult& Shown(const char* panel) { return engine->Find(panel)->GetComponent<ResultPanel>()->Shown(); }
};

// The score runs over the stages of a run, so the second stage's label starts at the first's points.
TEST_F(FinishedScreensTest, TheScoreLabelShowsTheRunsTotalFromTheFirstFrameOfAStage) {
    for (int points : {0, 340}) {
        Game::ResetInstanceForTests();
        Game::GetInstance().AddScore(points);
        Play(2);
        EXPECT_EQ(Label("ScoreText"), std::to_string(points));
    }
}

TEST_F(FinishedScreensTest, TheInvadersLifeNumberShowsZeroOnceItIsSpent) {
    Play(1);
    const std::int32_t life = TheScene().InvaderLifeLeft();
    // The first hit leaves 1, the second leaves exactly 0 and the third overshoots. With a life of
    // 100 the hits are 99, 1 and 50, and the number must stay at 0, not fall to -50.
    for (std::int32_t points : {life - 1, 1, 50}) {
        TheScene().AddPoints(points);
        Seconds(1.0f);
    }
    EXPECT_EQ(TheScene().InvaderLifeLeft(), 0);
    EXPECT_EQ(Label("LifeText"), "0");
}

TEST_F(FinishedScreensTest, TheGuidePausesTheGameWhileOpenAndResumesItWhenClosed) {
    Play(1);
    Seconds(1.0f);
    ASSERT_FALSE(Game::GetInstance().isPaused);
    Press(engine->Find("GuideButton"));
    ASSERT_TRUE(Guide()->ActiveInHierarchy());
    EXPECT_TRUE(Game::GetInstance().isPaused);
    // Taken with the guide already open, so the exact comparison a second later catches even the
    // smallest movement.
    const float y = LowestRowHeight();
    Seconds(1.0f);
    EXPECT_EQ(LowestRowHeight(), y) << "the wall fell behind the guide";
    ReadTheGuideToTheEnd();
    EXPECT_FALSE(Game::GetInstance().isPaused);
    Seconds(0.5f);
    EXPECT_LT(LowestRowHeight(), y);
}

TEST_F(FinishedScreensTest, AGamePausedBeforeTheGuideOpenedStaysPausedWhenItCloses) {
    Play(1);
    // The pause comes before the guide here, so closing the guide has to restore the earlier state
    // and not simply resume.
    TheScene().PauseButtonClick();
    TheScene().GuideButtonClick();
    ASSERT_TRUE(Guide()->ActiveInHierarchy());
    ReadTheGuideToTheEnd();
    EXPECT_TRUE(Game::GetInstance().isPaused);
    // Opened again from play, it pauses and resumes as usual.
    TheScene().ContinueGame();
    TheScene().GuideButtonClick();
    EXPECT_TRUE(Game::GetInstance().isPaused);
    ReadTheGuideToTheEnd();
    EXPECT_FALSE(Game::GetInstance().isPaused);

    // The pause key does not resume the game behind the open guide.
    TheScene().GuideButtonClick();
    Key(platform::Key::Escape);
    Frames(1);
    Key(platform::Key::Escape, false);
    Frames(1);
    EXPECT_TRUE(Game::GetInstance().isPaused);
    // Escape must not open the pause menu either, or it would lie together with the guide.
    EXPECT_EQ(engine->Find("PauseMenu"), nullptr);
    ReadTheGuideToTheEnd();
    EXPECT_FALSE(Game::GetInstance().isPaused);
}

TEST_F(FinishedScreensTest, NextGoesOnAtOnceAndAnUntouchedWinPanelGoesOnByItselfOnce) {
    struct Case {
        int stage;
        bool pressNext;
        const char* then;
    };
    // Stage 16 is the last, so its Next leads to the credits and not to another game screen.
    const Case cases[] = {
        {2, true, screens::GAME_SCREEN},
        {2, false, screens::GAME_SCREEN},
        {16, true, screens::CREDITS_SCREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + (c.pressNext ? " Next" : " untouched"));
        Game::ResetInstanceForTests();
        // 340 points from earlier stages plus 120 in this one make the total of 460, while the
        // stage line shows the 120 alone.
        Game::GetInstance().AddScore(340);
        Play(c.stage);
        TheScene().AddPoints(120);
        TheScene().Win();
        Frames(1);
        ASSERT_NE(engine->Find("WinPanel"), nullptr);
        EXPECT_EQ(Label("WinPanel/Stage"), "Stage " + std::to_string(c.stage));
        EXPECT_EQ(Label("WinPanel/StagePoints/Points"), "120");
        EXPECT_EQ(Label("WinPanel/TotalPoints/Points"), "460");
        EXPECT_EQ(Label("WinPanel/Counter"), "5");
        Seconds(1.0f);
        if (c.pressNext) {
            Press(engine->Find("WinPanel/NextButton"));
        } else {
            // One second has already passed, so this reaches about 4.9 of the counter's 5 seconds
            // with the panel still up. The 0.2 after it goes over to about 5.1.
            Seconds(3.9f);
            ASSERT_NE(engine->Find("WinPanel"), nullptr) << "went on before its time";
            Seconds(0.2f);
        }
        EXPECT_EQ(engine->CurrentScreenName(), c.then);
        EXPECT_EQ(engine->Find("WinPanel"), nullptr);
        EXPECT_EQ(Game::GetInstance().GetUserProgress(), c.stage + 1);
        if (c.stage < 16) {
            EXPECT_EQ(Game::GetInstance().GetCurStageID(), c.stage + 1);
            // The timer of the panel left behind does not move the run on a second time.
            Seconds(6.0f);
            // Six seconds outlast the five of the counter, so a timer still alive would have
            // skipped a stage by now.
            EXPECT_EQ(Game::GetInstance().GetCurStageID(), c.stage + 1);
        }
    }
}

TEST_F(FinishedScreensTest, TryAgainReplaysTheStageAndMenuGoesToTheMenuAtOnce) {
    struct Case {
        const char* button;
        const char* then;
    };
    for (const Case& c : {Case{"PlayAgainButton", screens::GAME_SCREEN}, Case{"ExitButton", screens::MENU_SCREEN}}) {
        SCOPED_TRACE(c.button);
        Game::GetInstance().SaveUserProgress(5);
        Play(3);
        LoseTheLastLife();
        Seconds(1.0f);
        EXPECT_EQ(Label(("GameOverPanel/" + std::string(c.button) + "/Text").c_str()),
                  c.then == screens::MENU_SCREEN ? "Menu" : "Try Again");
        Press(engine->Find(("GameOverPanel/" + std::string(c.button)).c_str()));
        EXPECT_EQ(engine->CurrentScreenName(), c.then);
        EXPECT_EQ(engine->Find("GameOverPanel"), nullptr);
        if (c.then == screens::GAME_SCREEN) {
            EXPECT_EQ(Game::GetInstance().GetCurStageID(), 3);
            // The lives were spent a moment ago, so 3 shows that the replay begins with a full
            // count.
            EXPECT_EQ(Game::GetInstance().userLifeCount, 3);
            EXPECT_FALSE(Game::GetInstance().isPaused);
            Seconds(10.0f);
            EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN) << "the countdown went on behind the replay";
        }
    }
}

// The stars rule: three for a stage won without losing a life, one fewer for each life lost, at least one.
TEST_F(FinishedScreensTest, TheWinPanelsStarsCountTheLivesLostInTheStage) {
    struct Case {
        int livesLost;
        int stars;
    };
    // The count is 3 less the lives lost, held at 1 or more: 2 lost gives 1, and 5 lost would give
    // -2 but still gives 1.
    for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.livesLost);
        EXPECT_EQ(StageResult::StarsFor(c.livesLost), c.stars);
        Game::ResetInstanceForTests();
        Play(1);
        Game::GetInstance().userLifeCount = 8;  // rewards can give lives to lose
        // Even the longest case leaves 8 - 5 = 3 lives, so the stage is not lost before Win is
        // called.
        for (int i = 0; i < c.livesLost; ++i) TheScene().minusPlayerLife();
        TheScene().Win();
        Frames(1);
        EXPECT_EQ(Shown("WinPanel").Stars(), c.stars);
        int whole = 0;
        for (int i = 1; i <= StageResult::MAX_STARS; ++i) {
            platform::Object* star = engine->Find("WinPanel/Star" + std::to_string(i));
            ASSERT_NE(star, nullptr);
            const bool earned = star->GetComponent<platform::Image>()->color == platform::Color{};
            // Compares two yes-or-no answers: full size must go with the default colour, and a
            // smaller size with any other.
            EXPECT_EQ(earned, star->localScale().x == 1.0f) << "an unearned star is smaller as well as dim";
            whole += earned;
        }
        EXPECT_EQ(whole, c.stars);
    }
}

TEST_F(FinishedScreensTest, TheLossPanelSaysWhyTheStageWasLostAndShowsItsPoints) {
    struct Case {
        const char* cause;
        bool livesRunOut;
        const char* shown;
        const char* hidden;
        const char* text;
    };
    const Case cases[] = {
        {"no lives left", true, "ReasonNoLives", "ReasonWall", "No lives left"},
        {"the wall reached the line", false, "ReasonWall", "ReasonNoLives", "The wall reached the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        Game::ResetInstanceForTests();
        Game::GetInstance().AddScore(340);
        Play(2);
        TheScene().AddPoints(120);
        if (c.livesRunOut) {
            LoseTheLastLife();
        } else {
            Seconds(1.0f);
            SinkTheWallBelowTheLine();
            Frames(2);
            // Untouched lives prove that the wall alone caused this loss.
            EXPECT_EQ(Game::GetInstance().userLifeCount, 3);
        }
        ASSERT_TRUE(TheScene().IsLose());
        Frames(1);
        EXPECT_EQ(Label(("GameOverPanel/" + std::string(c.shown)).c_str()), c.text);
        EXPECT_EQ(engine->Find("GameOverPanel/" + std::string(c.hidden)), nullptr);
        EXPECT_EQ(Label("GameOverPanel/StagePoints/Points"), "120");
        EXPECT_EQ(Label("GameOverPanel/TotalPoints/Points"), "460");
        // Zero is kept for a loss, since a win earns at least one star.
        EXPECT_EQ(Shown("GameOverPanel").Stars(), 0);
    }
}

// The rows enter from the top of the screen, behind the HUD: the band hides them there, and everything of the
// HUD is drawn over the band.
TEST_F(FinishedScreensTest, TheHudBandIsDrawnOpaqueOverEnteringRowsAndUnderTheLivesHeartsAndScore) {
    Play(1);
    Frames(3);
    // Nothing below runs another frame, so the indexes found here all belong to the same drawing.
    const auto& commands = backend->last().commands;
    // The index is the drawing order, so a higher one lies on top. An object that was not drawn
    // gives -1.
    auto indexOf = [&](const platform::Object* o) {
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (commands[i].source == o) return static_cast<int>(i);
        return -1;
    };
    platform::Object* band = engine->Find("HudPanel");
    ASSERT_NE(band, nullptr);
    const int bandAt = indexOf(band);
    ASSERT_GE(bandAt, 0);
    const platform::Rect bandRect = commands[bandAt].rect;
    EXPECT_EQ(commands[bandAt].color.a, 1.0f) << "a veil lets the rows show through the numbers";

    // Cells of a row still entering lie partly under the band, and are drawn before it.
    int cellsUnder = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // A cell's command names the cell itself, so the walk goes up its parents to a row.
        // Commands with no row above them are skipped.
        const platform::Object* src = commands[i].source;
        while (src && !src->GetComponent<TargetsRow>()) src = src->parent();
        if (!src) continue;
        // Screen y grows downwards, so a cell is under the band when its top edge is above the
        // band's bottom edge. For a band from 0 to 100, a cell starting at 80 counts and one at
        // 100 does not.
        if (commands[i].rect.y < bandRect.y + bandRect.h) {
            ++cellsUnder;
            EXPECT_LT(static_cast<int>(i), bandAt) << src->name() << " drawn over the band";
        }
    }
    // Without this the loop would pass even if it had found no cell to compare.
    EXPECT_GT(cellsUnder, 0) << "no row was entering behind the HUD";

    for (const char* name : {"LifeBar", "LifeText", "Hearts/Heart1", "HeartCount", "StageText", "ScoreText"}) {
        SCOPED_TRACE(name);
        platform::Object* o = engine->Find(name);
        ASSERT_NE(o, nullptr);
        const int at = indexOf(o);
        ASSERT_GE(at, 0);
        EXPECT_GT(at, bandAt);
        const platform::Rect r = commands[at].rect;
        EXPECT_GE(r.y, bandRect.y);
        EXPECT_LE(r.y + r.h, bandRect.y + bandRect.h) << "sticks out below the band";
    }
}

}  // namespace
}  // namespace sumfall::testing
