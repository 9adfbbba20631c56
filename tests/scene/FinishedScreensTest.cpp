#include "platform/TextLabel.h"

#include "controls/GameScreenFixture.h"
#include "hud/InvaderLife.h"
#include "lang/GuideTap.h"

namespace sumfall::testing {
namespace {

class FinishedScreensTest : public GameScreenFixture {
protected:
    std::string Label(const char* name) {
        platform::Object* o = engine->Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
        return label ? label->text : std::string();
    }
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
        for (int i = 0; i < 20 && Guide()->ActiveInHierarchy(); ++i) Press(Guide());
        ASSERT_FALSE(Guide()->ActiveInHierarchy());
    }
    float LowestRowHeight() { return TheWall().Rows().front()->position().y; }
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
    EXPECT_EQ(engine->Find("PauseMenu"), nullptr);
    ReadTheGuideToTheEnd();
    EXPECT_FALSE(Game::GetInstance().isPaused);
}

}  // namespace
}  // namespace sumfall::testing
