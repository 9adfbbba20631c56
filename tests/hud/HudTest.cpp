/*
 * Drives the HUD parts through simulated frames and compares the life bar, labels, overlay,
 * hearts, face and menu buttons with what is expected after each step. A test starts an effect
 * with one call, then advances in short frames, so that each tick of a repeating call shows as a
 * separate change of scale, alpha or colour. The fixture sets up one face, which the life bar and
 * the lives label affect without being handed it, so its animator shows their side effects. It is
 * shared by all cases of a test, so its state has to settle or be reset between them.
 */
#include <vector>

#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "game/Game.h"
#include "hud/Face.h"
#include "hud/FaceLook.h"
#include "hud/ImageFlash.h"
#include "hud/InvaderLife.h"
#include "hud/Menu.h"
#include "hud/UserHearts.h"
#include "hud/UserLife.h"
#include "support/EngineFixture.h"

namespace sumfall::testing {
namespace {

// Each tick of the HUD's repeating calls lands in its own frame: frames of 1/200 s against ticks of 0.01 and
// 0.06 s.
constexpr float FINE = 0.005f;

class HudTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base class comes first because the engine must exist before an object can be
        // created.
        EngineFixture::SetUp();
        Game::ResetInstanceForTests();
        // The animator holds the moods as named values; Face sets them and FaceLook, on the same
        // object, picks the picture.
        faceObj = engine->CreateObject("Face");
        animator = faceObj->AddComponent<platform::Animator>();
        face = faceObj->AddComponent<Face>();
        faceObj->AddComponent<FaceLook>();
    }
    void TearDown() override {
        // The engine goes before the game, so that no component is left running when the instance
        // is dropped.
        EngineFixture::TearDown();
        Game::ResetInstanceForTests();
    }

    platform::Object* faceObj = nullptr;
    platform::Animator* animator = nullptr;
    Face* face = nullptr;
};

TEST_F(HudTest, TheLifeBarShrinksInTenTicksFlashingAndShowsTheNewLifeAtTheEnd) {
    struct Case {
        int start;  // life before, of 1000
        int loss;
        // The share of life left, never below zero: 300 - 500 ends at 0, not at -0.2.
        float end;
        int ticks;  // shrinking ticks before the last
        // Whether the loss uses up the life, which marks the face as dead.
        bool rip;
    };
    for (const Case& c :
         {Case{1000, 100, 0.9f, 9, false}, Case{300, 500, 0.0f, 9, true}, Case{1000, 0, 1.0f, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.start << " - " << c.loss);
        platform::Object* bar = engine->CreateObject("Bar");
        auto* image = bar->AddComponent<platform::Image>();
        auto* text = engine->CreateObject("Text")->AddComponent<platform::TextLabel>();
        auto* life = engine->CreateObject("Life")->AddComponent<InvaderLife>();
        life->lifeStatusBar = bar;
        life->lifeStatusText = text;
        Frames(1);
        life->SetMaxLife(1000);
        EXPECT_EQ(text->text, "1000");
        EXPECT_FLOAT_EQ(bar->localScale().x, 1.0f);
        // Reaches the lower starting life by a real loss, here 700, and lets that shrinking run
        // out so that the measured one starts from a bar at rest.
        if (c.start < 1000) {
            life->MinusLife(1000 - c.start);
            Seconds(1.0f, FINE);
        }
        const float from = c.start / 1000.0f;
        life->MinusLife(c.loss);
        // The face learns the final life at once, while the bar takes its ticks to get there.
        EXPECT_FLOAT_EQ(animator->GetFloat("Life"), c.end);
        EXPECT_EQ(animator->GetBool("RIP"), c.rip);
        std::vector<float> scales;
        std::vector<float> greens;
        std::vector<std::string> texts;
        // Stops once the bar has the exact end value; 200 frames of 0.005 s make one second, so a
        // bar that never arrives cannot hang the test.
        for (int i = 0; i < 200 && (scales.empty() || scales.back() != c.end); ++i) {
            const float before = bar->localScale().x;
            Frames(1, FINE);
            // A tick is recognised by the changed scale. With no loss the scale never changes, so
            // one sample is taken in the second frame and the loop ends soon after.
            if (bar->localScale().x != before || (c.loss == 0 && scales.empty() && i > 0)) {
                scales.push_back(bar->localScale().x);
                greens.push_back(image->color.g);
                texts.push_back(text->text);
            }
            if (c.loss == 0 && i > 2) break;
        }
        if (c.loss > 0) {
            // Ten steps of a tenth, in single precision: the tenth may land a hair above the end and take one
            // more tick to snap.
            ASSERT_GE(static_cast<int>(scales.size()), c.ticks + 1);
            ASSERT_LE(static_cast<int>(scales.size()), c.ticks + 2);
            for (int k = 0; k < c.ticks; ++k) {
                // For 1000 - 100 the bar goes from 1.0 to 0.9 in hundredths: 0.99 at k = 0, 0.91
                // at k = 8, and then the end value itself.
                EXPECT_NEAR(scales[k], from - (from - c.end) * (k + 1) / 10.0f, 1e-4f);
                EXPECT_EQ(greens[k], k % 2 == 0 ? 0.0f : 1.0f) << "green toggles each tick";
                EXPECT_EQ(texts[k], std::to_string(c.start)) << "the number waits for the end";
            }
            EXPECT_FLOAT_EQ(scales.back(), c.end);
        }
        EXPECT_EQ(text->text, std::to_string(std::max(0, c.start - c.loss)));
        EXPECT_EQ(image->color.g, 1.0f);
        EXPECT_EQ(image->color.b, 1.0f);
        // The repeating call has to stop itself, or the bar would go on flashing.
        EXPECT_FALSE(life->IsInvoking("Blink"));
        engine->Destroy(bar);
        engine->Destroy(&text->gameObject());
        engine->Destroy(&life->gameObject());
        // The animator belongs to the fixture, so a dead face would carry over into the next case.
        animator->SetBool("RIP", false);
        Frames(1);
    }
}

TEST_F(HudTest, FadesStepTheAlphaOnlyAndEndExactlyAfterTheirTicks) {
    struct Case {
        const char* name;
        // A pointer to the member function that starts the fade, so that one loop can test all
        // three.
        void (ImageFlash::*start)();
        // Number of alpha steps; one more tick then sets the exact end value.
        int limit;
        bool in;
    };
    for (const Case& c :
         {Case{"fast in", &ImageFlash::FastUnhide, 40, true}, Case{"slow in", &ImageFlash::SlowUnhide, 100, true},
          Case{"slow out", &ImageFlash::SlowHide, 100, false}}) {
        SCOPED_TRACE(c.name);
        platform::Object* o = engine->CreateObject("Overlay");
        auto* image = o->AddComponent<platform::Image>();
        // An alpha of 0.7 is neither 0 nor 1, so the first tick is a visible change whichever way
        // the fade goes.
        image->color = {0, 0, 0, 0.7f};
        auto* flash = o->AddComponent<ImageFlash>();
        // The fade has to switch the object on itself, since an overlay is normally off when it
        // starts.
        o->SetActive(false);
        (flash->*c.start)();
        EXPECT_TRUE(o->activeSelf());
        // Every tick changes the alpha, so the changes are the ticks.
        std::vector<float> alphas;
        float last = image->color.a;
        // A tick of 0.01 s takes two frames, so 101 ticks need about 202 of the 240 frames; the
        // rest would expose a tick too many.
        for (int i = 0; i < 2 * c.limit + 40; ++i) {
            Frames(1, FINE);
            if (image->color.a != last) alphas.push_back(image->color.a);
            last = image->color.a;
        }
        ASSERT_EQ(alphas.size(), static_cast<std::size_t>(c.limit + 1));
        for (int k = 0; k < c.limit; ++k) {
            // With 40 steps a fade in gives 0, 0.025, 0.05 and so on up to 0.975; a fade out is
            // the same series taken from 1.
            const float step = (1.0f / static_cast<float>(c.limit)) * static_cast<float>(k);
            EXPECT_FLOAT_EQ(alphas[k], c.in ? step : 1.0f - step) << k;
        }
        EXPECT_EQ(alphas[c.limit], c.in ? 1.0f : 0.0f);
        EXPECT_EQ(image->color.r, 0.0f);
        EXPECT_FALSE(flash->IsInvoking(c.in ? "UnhideAnimate" : "HideAnimate"));
        engine->Destroy(o);
        Frames(1);
    }
}

TEST_F(HudTest, UnhideTakesTheOverlayAwayMidFade) {
    platform::Object* o = engine->CreateObject("Overlay");
    o->AddComponent<platform::Image>();
    auto* flash = o->AddComponent<ImageFlash>();
    flash->FastUnhide();
    // The fast fade needs about 0.4 s for its 40 steps, so this stops it halfway.
    Seconds(0.2f, FINE);
    flash->Unhide();
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(HudTest, HeartsFollowTheLivesFromTheirFirstChange) {
    std::vector<platform::Object*> hearts;
    auto* row = engine->CreateObject("Hearts")->AddComponent<UserHearts>();
    for (int i = 0; i < 5; ++i) hearts.push_back(engine->CreateObject("Heart"));
    row->hearts = hearts;
    Game& g = Game::GetInstance();
    struct Case {
        int lives;
        int shown;
    };
    // The order matters. Zero lives come first and leave all five hearts on, because the row has
    // not seen a change yet; 3 is the first change it acts on. Seven lives still light no more
    // than the five hearts there are.
    for (const Case& c : {Case{0, 5}, Case{3, 3}, Case{2, 2}, Case{7, 5}}) {
        SCOPED_TRACE(c.lives);
        g.userLifeCount = c.lives;
        Frames(1);
        int shown = 0;
        for (int i = 0; i < 5; ++i) {
            shown += hearts[i]->activeSelf();
            // The hearts go out from the end of the row: with two lives, 0 and 1 stay lit.
            EXPECT_EQ(hearts[i]->activeSelf(), i < c.shown);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(HudTest, TheFaceFlinchesAndLaughsForAFifthOfASecondAndItsPictureFollowsItsMood) {
    Frames(1);
    auto* look = faceObj->GetComponent<FaceLook>();
    EXPECT_EQ(look->CurrentSprite(), FaceLook::CALM);
    face->MakeLaugh();
    EXPECT_EQ(look->CurrentSprite(), FaceLook::LAUGH);
    face->MakeHurt();
    // No time has passed since the laugh began, so being hurt takes precedence over it in the
    // picture.
    EXPECT_EQ(look->CurrentSprite(), FaceLook::HURT);
    // Checked at 0.15 s and 0.25 s, one on each side of the fifth of a second.
    Seconds(0.15f);
    EXPECT_TRUE(animator->GetBool("Hurt"));
    Seconds(0.1f);
    EXPECT_FALSE(animator->GetBool("Hurt"));
    EXPECT_FALSE(animator->GetBool("Laugh"));
    face->Life(0.5f);
    EXPECT_EQ(look->CurrentSprite(), FaceLook::CALM);
    // No life left shows the dead face at once, without waiting for a frame.
    face->Life(0.0f);
    EXPECT_EQ(look->CurrentSprite(), FaceLook::RIP);
}

TEST_F(HudTest, ALabelBlinkTogglesTenTimesAndRestoresOnTheEleventhTick) {
    struct Case {
        bool minus;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.minus ? "minus" : "plus");
        auto* label = engine->CreateObject("Lives")->AddComponent<platform::TextLabel>();
        label->color = {1, 1, 1, 1};
        auto* blink = label->gameObject().AddComponent<UserLife>();
        Frames(1);
        c.minus ? blink->MinusLife() : blink->PlusLife();
        EXPECT_EQ(animator->GetBool("Laugh"), c.minus) << "a lost life makes the invader laugh";
        int toggles = 0;
        platform::Color last = label->color;
        // 300 frames make 1.5 s, while eleven ticks take 0.66 s at the slower rate, so toggling
        // that failed to stop would be counted.
        for (int i = 0; i < 300; ++i) {
            Frames(1, FINE);
            if (!(label->color == last)) ++toggles;
            last = label->color;
        }
        // Ten flips; on a white label the tenth already lands on white, so the restore changes nothing.
        EXPECT_EQ(toggles, 10);
        EXPECT_FALSE(blink->IsInvoking(c.minus ? "MinusBlink" : "PlusBlink"));
        EXPECT_EQ(label->color, (platform::Color{1, 1, 1, 1}));
        engine->Destroy(&label->gameObject());
        // Outlasts the laugh of 0.2 s, because the next case expects the face not to be laughing.
        Seconds(0.3f);
    }
}

TEST_F(HudTest, ThePauseMenuButtonsTakeNoPressUntilEnabled) {
    auto* canvas = MakeCanvas();
    platform::Object* menuObj = MakeRect(canvas, "Menu", 0, 0, 1080, 1920);
    std::vector<platform::Image*> images;
    int clicks = 0;
    // The buttons are 200 high, so taps at 500 and 1100 hit their middles.
    for (float y : {400.0f, 1000.0f}) {
        platform::Object* b = MakeRect(menuObj, "Button", 240, y, 600, 200);
        images.push_back(b->AddComponent<platform::Image>());
        b->AddComponent<platform::Button>()->AddListener([&clicks] { ++clicks; });
    }
    auto* menu = menuObj->AddComponent<Menu>();
    menu->continueButton = images[0];
    menu->exitButton = images[1];
    Frames(1);
    const auto tap = [&](float canvasY) {
        // Turns a canvas height, counted from the top, into a pointer position counted from the
        // bottom at half the scale: 500 becomes 710 and 1100 becomes 410. The 270 across is 540 on
        // the canvas, the middle of a button from 240 to 840.
        const float y = 960.0f - canvasY / 2.0f;
        Pointer(platform::InputEvent::Type::PointerDown, 0, 270, y);
        Frames(1);
        Pointer(platform::InputEvent::Type::PointerUp, 0, 270, y);
        Frames(1);
    };
    tap(500);
    tap(1100);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(images[0]->enabled);
    // Enabling must not replay the two presses made before, so the count ends at 2 and not at 4.
    menu->setEnabled();
    tap(500);
    tap(1100);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace sumfall::testing
