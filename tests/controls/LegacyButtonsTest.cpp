/*
 * Drives four on-screen controls with pointer events on a test canvas and checks what each one
 * exposes: held and request flags, a direction, a scale and the shift of its own rectangle. Each
 * test sends events with At, lets Frames run, and only then reads the component, so the order of
 * event, frame and check matters throughout.
 */
#include "platform/AudioSource.h"
#include "platform/Image.h"

#include "controls/ChangeButton.h"
#include "controls/ControlSplashAction.h"
#include "controls/FireButton.h"
#include "controls/MoveButton.h"
#include "support/EngineFixture.h"

namespace sumfall::testing {
namespace {

using Type = platform::InputEvent::Type;

// A window of 1080 x 1920 puts one canvas unit on one pixel, so the knob's numbers read as given.
class LegacyButtonsTest : public EngineFixture {
protected:
    LegacyButtonsTest() {
        width = 1080;
        height = 1920;
    }
    void SetUp() override {
        EngineFixture::SetUp();
        canvas = MakeCanvas();
    }
    // Window pixels have the origin top-left; the game's screen bottom-left.
    void At(Type t, int id, float x, float screenY = 100) { Pointer(t, id, x, static_cast<float>(height) - screenY); }
    platform::Object* canvas = nullptr;
};

TEST_F(LegacyButtonsTest, FireButtonIsHeldByOnePointerAndSinksWhileHeld) {
    auto* o = MakeRect(canvas, "Fire", 0, 0, 200, 200);
    auto* fire = o->AddComponent<FireButton>();
    auto* rt = o->GetComponent<platform::RectTransform>();
    // The sink is measured from this resting height, so it must be read before the first press.
    const float restY = rt->anchoredPosition.y;
    At(Type::PointerDown, 1, 50);
    Frames(1);
    EXPECT_TRUE(fire->CanFire());
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, restY - 10);
    // A second finger: its press and release change nothing.
    At(Type::PointerDown, 2, 60);
    // Pointer 2 lifts while pointer 1 still holds, so a release has to be matched by pointer id or
    // the fire state would end here.
    At(Type::PointerUp, 2, 60);
    Frames(1);
    EXPECT_TRUE(fire->CanFire());
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, restY - 10);
    At(Type::PointerUp, 1, 50);
    Frames(1);
    EXPECT_FALSE(fire->CanFire());
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, restY);
}

TEST_F(LegacyButtonsTest, ChangeButtonKeepsItsRequestUntilAcknowledgedAndSoundsOncePerPress) {
    auto* o = MakeRect(canvas, "Change", 0, 0, 200, 200);
    o->AddComponent<platform::AudioSource>()->clip = "click";
    auto* change = o->AddComponent<ChangeButton>();
    // The second round proves that Changed() clears the request and leaves the button ready. Two
    // pointers go down per round, yet the sound count grows by one: 1, then 2.
    for (int press = 1; press <= 2; ++press) {
        At(Type::PointerDown, 1, 50);
        At(Type::PointerDown, 2, 60);  // taken while held: refused
        At(Type::PointerUp, 2, 60);
        At(Type::PointerUp, 1, 50);
        Frames(1);
        // Both pointers are already up, so the request outlives the press and ends only with
        // Changed().
        EXPECT_TRUE(change->CanChange());
        EXPECT_EQ(backend->played.size(), static_cast<std::size_t>(press));
        change->Changed();
        EXPECT_FALSE(change->CanChange());
    }
    EXPECT_FLOAT_EQ(o->GetComponent<platform::RectTransform>()->anchoredPosition.y, 0);
}

TEST_F(LegacyButtonsTest, MoveButtonKnobFollowsWithinItsHalfWidthWithADeadZone) {
    auto* slider = MakeRect(canvas, "Slider", 0, 0, 1080, 200);
    auto* knob = engine->CreateObject("Knob", slider);
    knob->AddComponent<platform::RectTransform>()->Place({0, 0}, {200, 200}, {500, 100});  // h = 100
    knob->AddComponent<platform::Image>();
    auto* move = slider->AddComponent<MoveButton>();
    Frames(1);
    auto knobX = [&] { return knob->GetComponent<platform::RectTransform>()->ScreenPosition().x; };
    struct Case {
        float p, direction, knob;
    };
    At(Type::PointerDown, 1, 560);
    Frames(1);
    EXPECT_FLOAT_EQ(move->inputDirection.x, 0.6f);
    // With the knob's rest at 500 and h = 100, direction is (p - 500) / h: 560 gives 0.6. Offsets
    // of 0.1 and 0.19 report 0 although the knob still follows, while 0.21 passes. At 650 the
    // pointer is beyond h, so the knob returns to 500 and the direction stays at the -1 left by
    // the 400 case; the order of the cases therefore matters.
    for (Case c :
         {Case{510, 0, 510}, {560, 0.6f, 560}, {400, -1, 400}, {650, -1, 500}, {519, 0, 519}, {521, 0.21f, 521}}) {
        At(Type::PointerMove, 1, c.p);
        Frames(1);
        EXPECT_NEAR(move->inputDirection.x, c.direction, 1e-5f) << c.p;
        EXPECT_FLOAT_EQ(move->inputDirection.y, 0) << c.p;
        EXPECT_NEAR(knobX(), c.knob, 1e-3f) << c.p;
    }
    EXPECT_EQ(log->lines.back().second, "600 | 600 | 521");
    At(Type::PointerUp, 1, 521);
    Frames(1);
    EXPECT_EQ(move->inputDirection, (platform::Vec2{0, 0}));
    EXPECT_NEAR(knobX(), 500, 1e-3f);
}

TEST_F(LegacyButtonsTest, SplashActionSwellsTheNearestImageWhileHeld) {
    auto* button = MakeRect(canvas, "Button", 0, 0, 200, 200);
    button->AddComponent<platform::Image>();
    // Starting at 0.7 shows that both scales are absolute: the press gives 1.2, not 0.84, and the
    // release gives 1.0, not 0.7.
    button->SetLocalScale({0.7f, 0.7f, 0.7f});
    auto* icon = MakeRect(button, "Icon", 0, 0, 200, 200);
    // The icon has no Image of its own, so the press has to act on its parent, the button.
    icon->AddComponent<ControlSplashAction>();
    At(Type::PointerDown, 1, 100);
    Frames(1);
    EXPECT_FLOAT_EQ(button->localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(button->localScale().y, 1.2f);
    At(Type::PointerUp, 1, 100);
    Frames(1);
    EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
}

}  // namespace
}  // namespace sumfall::testing
