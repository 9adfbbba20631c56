#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/RectTransform.h"

#include "controls/CountdownRing.h"
#include "controls/FreezeFrost.h"
#include "controls/GameScreenFixture.h"

namespace sumfall::testing {
namespace {

// Freeze and shield, started through their option buttons, show that they run and for how long.
class AbilityTimerTest : public GameScreenFixture {
protected:
    CountdownRing& Ring(const char* name) { return *Launcher()->Find(name)->GetComponent<CountdownRing>(); }
    // Dots of the ring drawn this frame, and how many of them at full strength.
    std::pair<int, int> DrawnDots(const char* name) {
        platform::Object* ring = Launcher()->Find(name);
        int drawn = 0, lit = 0;
        for (const auto& c : backend->last().commands) {
            if (c.kind != platform::DrawCommand::Kind::Circle || !c.source || c.source->parent() != ring) continue;
            ++drawn;
            lit += c.color.a > 0.9f;
        }
        return {drawn, lit};
    }
    // The tint and the three frosted strips, drawn this frame.
    bool FrostDrawn() {
        const platform::Object* tint = engine->Find("Frost")->Find("Tint");
        const bool tinted = std::any_of(backend->last().commands.begin(), backend->last().commands.end(),
                                        [&](const platform::DrawCommand& c) { return c.source == tint; });
        const int strips = backend->CountSprite("frost_left") + backend->CountSprite("frost_right") +
                           backend->CountSprite("frost_top");
        EXPECT_EQ(tinted, strips == 3) << "a part of the frost";
        return tinted;
    }
    // Presses and releases an option showing the ability's icon.
    void Use(char16_t icon) {
        Game& game = Game::GetInstance();
        (icon == u'T' ? game.freezeTime : game.shield).Add();
        Show(2, icon);
        Tap(2);
    }
};

TEST_F(AbilityTimerTest, EachRingShowsTheShareOfItsTenSecondsLeftAndGoesAtTheEnd) {
    struct Case {
        char16_t icon;
        const char* ring;
        const char* other;
    };
    for (Case c : {Case{u'T', "FreezeRing", "ShieldRing"}, {u'S', "ShieldRing", "FreezeRing"}}) {
        SCOPED_TRACE(c.ring);
        Play(1);
        Frames(1);
        EXPECT_EQ(DrawnDots(c.ring).first, 0) << "shown before use";
        Use(c.icon);
        const float left0 = c.icon == u'T' ? TheScene().FreezeSecondsLeft() : LauncherShield().SecondsLeft();
        EXPECT_GT(left0, 9.9f);
        float elapsed = 0.0f;
        for (float at : {2.5f, 5.0f, 9.0f}) {
            Seconds(at - elapsed);
            elapsed = at;
            const float left = c.icon == u'T' ? TheScene().FreezeSecondsLeft() : LauncherShield().SecondsLeft();
            EXPECT_NEAR(Ring(c.ring).Fraction(), left / 10.0f, 1e-6f) << at;
            EXPECT_NEAR(Ring(c.ring).Fraction(), 1.0f - at / 10.0f, 0.01f) << at;
            const auto [drawn, lit] = DrawnDots(c.ring);
            EXPECT_EQ(drawn, CountdownRing::DOTS) << at;
            EXPECT_EQ(lit, static_cast<int>(std::ceil(left / 10.0f * CountdownRing::DOTS))) << at;
            EXPECT_EQ(DrawnDots(c.other).first, 0) << "the other ring shows";
        }
        Seconds(1.2f);
        EXPECT_FALSE(TheWall().isSlowdown);
        EXPECT_FALSE(LauncherShield().IsShieldEnabled());
        EXPECT_FALSE(Ring(c.ring).IsShown());
        EXPECT_EQ(DrawnDots(c.ring).first, 0) << "left behind at the end";
    }
}

// A shield or a freeze is a reward: a pause (and so the guide, the house ad, a hidden window) does not use it up.
TEST_F(AbilityTimerTest, AShieldOrAFreezeKeepsItsSecondsThroughATwelveSecondPause) {
    for (const char16_t icon : {u'S', u'T'}) {
        SCOPED_TRACE(icon == u'S' ? "shield" : "freeze");
        Play(1);
        Frames(1);
        Use(icon);
        auto left = [&] { return icon == u'T' ? TheScene().FreezeSecondsLeft() : LauncherShield().SecondsLeft(); };
        Seconds(2.0f);
        const float before = left();
        TheScene().PauseButtonClick();
        Seconds(12.0f);
        EXPECT_NEAR(left(), before, 1.0f / 60.0f);
        TheScene().ContinueGame();
        Seconds(before - 0.5f);
        EXPECT_TRUE(icon == u'T' ? TheWall().isSlowdown : LauncherShield().IsShieldEnabled()) << "still on after it";
        Seconds(1.0f);
        EXPECT_FALSE(icon == u'T' ? TheWall().isSlowdown : LauncherShield().IsShieldEnabled());
    }
}

TEST_F(AbilityTimerTest, FrostCoversTheWallWhileTheFreezeLastsAndOnlyThen) {
    Play(1);
    FreezeFrost& frost = *engine->Find("Frost")->GetComponent<FreezeFrost>();
    // The shield is no freeze.
    Use(u'S');
    Seconds(1.0f);
    EXPECT_FALSE(FrostDrawn());
    Use(u'T');
    // On for as long as the wall falls slowly, its clock stopped by the pause; thawing over its last seconds.
    int frames = 0;
    float last = 1.0f;
    while (TheWall().isSlowdown && frames < 2000) {
        if (frames == 300) TheScene().PauseButtonClick();
        if (frames == 400) TheScene().ContinueGame();
        // Under the pause panel's opaque night the wall is not drawn, frost and all; the freeze waits.
        const bool underTheNight = frames > 300 && frames <= 400;
        ASSERT_TRUE(underTheNight ? frost.Strength() > 0.0f : FrostDrawn()) << "frame " << frames;
        EXPECT_LE(frost.Strength(), last + 1e-6f);
        last = frost.Strength();
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR((frames - 100) / 60.0f, 10.0f, 0.1f) << "ten seconds of play besides the pause";
    EXPECT_LT(last, 0.5f) << "no thaw before the end";
    EXPECT_FALSE(FrostDrawn());
    // Over the wall's reach: the screen's width from the loss line up, and no press is taken from the drag surface.
    const platform::Rect r = engine->Find("Frost")->GetComponent<platform::RectTransform>()->ScreenRect();
    const platform::Camera& camera = *engine->MainCamera();
    const platform::Vec3 line = camera.ViewportToWorld({0.5f, Wall::LOSS_HEIGHT, 0.0f});
    EXPECT_NEAR(r.y, camera.WorldToScreen(line).y, 0.5f);
    EXPECT_NEAR(r.y + r.h, static_cast<float>(engine->ScreenHeight()), 0.5f);
    EXPECT_NEAR(r.w, static_cast<float>(engine->ScreenWidth()), 0.5f);
    const float x0 = Launcher()->position().x;
    Use(u'T');
    const platform::Vec2 from = engine->ScreenToWindow({r.x + r.w * 0.2f, r.y + r.h * 0.5f});
    const platform::Vec2 to = engine->ScreenToWindow({r.x + r.w * 0.8f, r.y + r.h * 0.5f});
    Pointer(Type::PointerDown, 9, from.x, from.y);
    Frames(1);
    Pointer(Type::PointerMove, 9, to.x, to.y);
    Frames(1);
    Pointer(Type::PointerUp, 9, to.x, to.y);
    Frames(10);
    ASSERT_TRUE(FrostDrawn());
    EXPECT_GT(Launcher()->position().x, x0 + 1.0f) << "the frost took the drag";
}

}  // namespace
}  // namespace sumfall::testing
