/*
 * Tests the launcher's movement and its shield on small hand-made scenes instead of the full game
 * screen. In the movement tests a drag point on the ControlCatapult surface is read by Move, which
 * puts the launcher on a column of the play field. The shield tests drive Catapult directly and
 * watch the scale of its bubble, the sounds played and the enabled flag over counted frames.
 */
#include "platform/AudioSource.h"
#include "platform/Camera.h"

#include "controls/Catapult.h"
#include "controls/ControlCatapult.h"
#include "controls/Move.h"
#include "game/Game.h"
#include "support/EngineFixture.h"
#include "support/FakePlayField.h"

namespace sumfall::testing {
namespace {

// Builds a camera, a drag surface and a launcher whose Move works on a fake play field. Stage 1 is
// loaded first, as Move heeds the pause flag in Game.
class LauncherTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Game::ResetInstanceForTests();
        Game::GetInstance().Load(1);
        camera = MakeCamera()->GetComponent<platform::Camera>();
        auto* canvas = MakeCanvas();
        auto* surfaceObj = MakeRect(canvas, "ControlCatapult", 0, 400, 1080, 1520);
        surface = surfaceObj->AddComponent<ControlCatapult>();
        launcher = engine->CreateObject("Launcher");
        launcher->SetPosition({0, -3, 0});
        launcher->AddComponent<Move>()->field = &field;
        field.launcher = launcher;
        Step();
    }
    // A frame here lasts exactly one FIXED_STEP, so frames and fixed steps go together.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(platform::Engine::FIXED_STEP);
    }
    // Sets the drag point in world units, leaving out the camera; the press and drag test covers
    // that conversion.
    void PointAt(float worldX) {
        surface->inputDirection = {worldX, 1.0f, 0.0f};
        Step();
    }

    // Move is given its address, so the field lives in the fixture and not in SetUp.
    FakePlayField field;
    platform::Camera* camera = nullptr;
    ControlCatapult* surface = nullptr;
    platform::Object* launcher = nullptr;
};

TEST_F(LauncherTest, StandsOnTheNearestColumnWithTiesToTheEvenOne) {
    struct Case {
        float pointer, column;
    };
    // Columns are 0.7 apart. A pointer at 1.0 is 1.43 columns out and goes to column 1; 0.35 is
    // exactly 0.5 and goes to 0, while 1.05 is exactly 1.5 and goes to column 2, at 1.4.
    for (Case c : {Case{1.0f, 0.7f},
                   {-1.2f, -1.4f},
                   {0.2f, 0.0f},
                   {0.35f, 0.0f},
                   {1.05f, 1.4f},
                   {-0.35f, 0.0f},
                   {-1.05f, -1.4f},
                   {4.9f, 4.9f},
                   {-4.9f, -4.9f}}) {
        PointAt(c.pointer);
        EXPECT_NEAR(launcher->position().x, c.column, 1e-5f) << c.pointer;
        EXPECT_FLOAT_EQ(launcher->position().y, -3.0f);
    }
}

TEST_F(LauncherTest, ColumnsOnOrPastTheScreenEdgeAreNeverTaken) {
    // The screen is 11.2 wide: columns +-8 (x = +-5.6) lie on its edges.
    for (float edge : {5.5f, 5.6f, 7.0f, -5.5f, -5.6f, -40.0f}) {
        // Starting from a valid column makes a refusal visible as staying there. Even 5.5, inside
        // the screen, is refused, since its nearest column is 8, at 5.6.
        PointAt(2.1f);
        PointAt(edge);
        EXPECT_NEAR(launcher->position().x, 2.1f, 1e-5f) << edge;
    }
}

TEST_F(LauncherTest, StaysBeforeTheFirstPressAndWhilePaused) {
    launcher->SetPosition({0.3f, -3, 0});  // not a column: only a press may move it
    Step(5);
    EXPECT_FLOAT_EQ(launcher->position().x, 0.3f);
    Game::GetInstance().isPaused = true;
    PointAt(2.0f);
    EXPECT_FLOAT_EQ(launcher->position().x, 0.3f);
    Game::GetInstance().isPaused = false;
    // The point set during the pause was kept: 2.0 is nearest to column 3, at 2.1, and no new
    // press is needed.
    Step();
    EXPECT_NEAR(launcher->position().x, 2.1f, 1e-5f);
}

TEST_F(LauncherTest, PressAndDragOnTheSurfaceMoveTheDragPointAndReleaseKeepsIt) {
    // Turns a world point into the window position a finger would have there, the reverse of what
    // the surface does with a press.
    auto windowAt = [&](float worldX, float worldY) {
        const platform::Vec3 s = camera->WorldToScreen({worldX, worldY, 0});
        return engine->ScreenToWindow({s.x, s.y});
    };
    auto a = windowAt(1.0f, 2.0f);
    Pointer(platform::InputEvent::Type::PointerDown, 1, a.x, a.y);
    Step(2);
    EXPECT_NEAR(surface->inputDirection.x, 1.0f, 0.02f);
    EXPECT_NEAR(surface->inputDirection.y, 2.0f, 0.02f);
    EXPECT_NEAR(launcher->position().x, 0.7f, 1e-5f);
    auto b = windowAt(-2.8f, 2.0f);
    Pointer(platform::InputEvent::Type::PointerMove, 1, b.x, b.y);
    // Move and release arrive before the same frame, so the release must not discard the last
    // position.
    Pointer(platform::InputEvent::Type::PointerUp, 1, b.x, b.y);
    Step(2);
    EXPECT_NEAR(launcher->position().x, -2.8f, 1e-5f);
    EXPECT_NEAR(surface->inputDirection.x, -2.8f, 0.02f);
}

// Holds a launcher with a Catapult and a child named Shield, the bubble, which starts at scale
// zero.
class ShieldTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeLauncher();
    }
    // May be called again within a test: bubble and catapult then point to the newest launcher,
    // and the earlier one stays in the scene.
    void MakeLauncher() {
        auto* launcher = engine->CreateObject("Launcher");
        launcher->AddComponent<platform::AudioSource>();
        bubble = engine->CreateObject("Shield", launcher);
        bubble->SetLocalScale({0, 0, 0});
        catapult = launcher->AddComponent<Catapult>();
        Frames(1);
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& p : backend->played) out.push_back(p.clip);
        return out;
    }
    platform::Object* bubble = nullptr;
    Catapult* catapult = nullptr;
};

TEST_F(ShieldTest, BubbleGrowsATenthPerFrameToOnePointOneAtAnyFrameRate) {
    // Growth goes by frames, not by time, so a slow and a fast rate must give the same sizes. Each
    // rate gets a new launcher, as the last bubble is already grown.
    for (float dt : {1.0f / 30.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(dt);
        MakeLauncher();
        catapult->ActivateShield();
        std::vector<float> drawn;
        for (int i = 0; i < 14; ++i) {
            engine->Frame(dt);
            drawn.push_back(bubble->localScale().x);
        }
        // The first frame still draws 0, the fourth 0.3 and the twelfth 1.1.
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(drawn[i], 0.1f * i, 1e-5f) << i;
        EXPECT_NEAR(drawn[13], 1.1f, 1e-5f);
        EXPECT_TRUE(catapult->IsShieldEnabled());
    }
}

TEST_F(ShieldTest, LastsTenSecondsOfFrameTimeThenShrinksInThirteenFrames) {
    catapult->ActivateShield();
    int frames = 0;
    // The limit keeps a shield that never ends from hanging the test.
    while (catapult->IsShieldEnabled() && frames < 10000) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 10.0f, 2.0f / 60.0f);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"shield_up", "shield_down"}));
    std::vector<float> shrink;
    for (int i = 0; i < 20; ++i) {
        const float before = bubble->localScale().x;
        Frames(1);
        // Only changes are recorded, so frames in which the bubble rests do not count.
        if (bubble->localScale().x != before) shrink.push_back(bubble->localScale().x);
    }
    ASSERT_EQ(shrink.size(), 13u);
    // The first size is 1.2, a step above the 1.1 it held; the twelfth is 1.2 - 1.1 = 0.1, and the
    // thirteenth is zero.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(shrink[i], 1.2f - 0.1f * i, 1e-5f) << i;
    EXPECT_NEAR(shrink[12], 0.0f, 1e-6f);
}

TEST_F(ShieldTest, SecondActivationRestartsTheTenSecondsAndPlaysAgain) {
    catapult->ActivateShield();
    Seconds(6.0f);
    catapult->ActivateShield();
    // Now 15.9 seconds after the first activation but only 9.9 after the second, so a first
    // countdown still running would have ended the shield.
    Seconds(9.9f);
    EXPECT_TRUE(catapult->IsShieldEnabled());
    Seconds(0.2f);
    EXPECT_FALSE(catapult->IsShieldEnabled());
    // A single shield_down shows that the replaced countdown does not end the shield a second
    // time.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"shield_up", "shield_up", "shield_down"}));
}

TEST_F(ShieldTest, CountdownRunsWhileThePlayIsPaused) {
    // This fixture's SetUp leaves Game alone, so the test prepares it before setting the pause
    // flag.
    Game::ResetInstanceForTests();
    Game::GetInstance().Load(1);
    Game::GetInstance().isPaused = true;
    catapult->ActivateShield();
    Seconds(10.1f);
    EXPECT_FALSE(catapult->IsShieldEnabled());
}

}  // namespace
}  // namespace sumfall::testing
