/*
 * Presses buttons with simulated fingers and judges the pressed look by the draw commands of the
 * last frame, not only by the button's own flag. Each check copies a button's command at rest,
 * pushes input, runs a frame so that it is handled and drawn, then looks the command up again.
 * CheckEveryButton does this for the buttons of one screen or panel, and the first test calls it
 * for each case in its table. The second test follows a single menu button through a cancelled
 * press and then a completed one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/DrawList.h"

#include "controls/GameScreenFixture.h"
#include "game/ScreenNames.h"

namespace sumfall::testing {
namespace {

using platform::Button;
using platform::DrawCommand;

class PressedButtonsTest : public GameScreenFixture {
protected:
    // The first command drawn for the button or anything it carries: its face.
    const DrawCommand* FaceOf(const platform::Object* button) {
        // Climbs from each command's source through its parents, so an image or label drawn by a
        // child counts for the button too.
        for (const DrawCommand& c : backend->last().commands)
            for (const platform::Object* o = c.source; o; o = o->parent())
                if (o == button) return &c;
        // Null means nothing was drawn for it. Buttons() filters on that; the other callers
        // dereference the result, so they may only ask about a button that is on screen.
        return nullptr;
    }
    void Focus(bool on) {
        platform::InputEvent e;
        e.type = on ? Type::FocusGained : Type::FocusLost;
        engine->PushInput(e);
        Frames(1);
    }
    // Every button a player can see on the screen, or on the panel over it.
    std::vector<Button*> Buttons(const char* panel) {
        platform::Object* root = panel ? engine->Find(panel) : &engine->MainCanvas()->gameObject();
        EXPECT_NE(root, nullptr) << panel;
        std::vector<Button*> out;
        if (!root) return out;
        // Buttons that are not interactable are left out, since the checks demand a pressed look.
        // A frame must have been drawn before this runs, as FaceOf reads the last one.
        for (Button* b : root->GetComponentsInChildren<Button>())
            if (b->IsActiveAndEnabled() && b->interactable && FaceOf(&b->gameObject())) out.push_back(b);
        return out;
    }
    static void ExpectPressedLook(const DrawCommand& rest, const DrawCommand& held) {
        EXPECT_NEAR(held.color.r, rest.color.r * Button::PRESSED_SHADE, 1e-4);
        EXPECT_NEAR(held.color.g, rest.color.g * Button::PRESSED_SHADE, 1e-4);
        EXPECT_NEAR(held.color.b, rest.color.b * Button::PRESSED_SHADE, 1e-4);
        EXPECT_EQ(held.color.a, rest.color.a);
        EXPECT_NEAR(held.rect.w, rest.rect.w * Button::PRESSED_SCALE, 1.0);
        EXPECT_NEAR(held.rect.x + held.rect.w / 2, rest.rect.x + rest.rect.w / 2, 1.0) << "it shrinks about its centre";
        EXPECT_NEAR(held.rect.y + held.rect.h / 2, rest.rect.y + rest.rect.h / 2, 1.0);
    }
    static void ExpectRestLook(const DrawCommand& rest, const DrawCommand& now) {
        // Compared exactly, without a tolerance: letting go has to bring back the very same
        // values, so repeated presses cannot drift.
        EXPECT_TRUE(now.color == rest.color);
        EXPECT_EQ(now.rect.w, rest.rect.w);
        EXPECT_EQ(now.rect.x, rest.rect.x);
    }

    // For every button of the screen: pressed while held over it, at rest once the finger slides off, pressed
    // again back over it, at rest after the finger slid off again and let go there; nothing is clicked.
    void CheckEveryButton(const std::string& where, const char* panel) {
        const std::vector<Button*> buttons = Buttons(panel);
        ASSERT_FALSE(buttons.empty()) << where;
        const std::string screen = engine->CurrentScreenName();
        for (Button* b : buttons) {
            platform::Object* o = &b->gameObject();
            SCOPED_TRACE(where + ": " + o->name());
            int clicks = 0;
            // Goes in front of the button's own handlers and is taken out from the same place at
            // the end of the round. It refers to the local counter, so it must not stay behind
            // after that.
            b->onClick.insert(b->onClick.begin(), [&clicks] { ++clicks; });
            // A copy, because the frames that follow draw new commands.
            const DrawCommand rest = *FaceOf(o);
            const platform::Vec2 c = CentreOf(o);
            Pointer(Type::PointerDown, 9, c.x, c.y);
            Frames(1);
            ASSERT_TRUE(b->pressed()) << "something covers it";
            ExpectPressedLook(rest, *FaceOf(o));
            // The point (2, 2), near the window's corner, stands for "off the button"; a button
            // reaching that far would fail the rest check.
            Pointer(Type::PointerMove, 9, 2.0f, 2.0f);
            Frames(1);
            ExpectRestLook(rest, *FaceOf(o));
            Pointer(Type::PointerMove, 9, c.x, c.y);
            Frames(1);
            ExpectPressedLook(rest, *FaceOf(o));
            // No move comes first: the finger was last seen over the button, so the position
            // carried by the release itself has to decide that this is no click.
            Pointer(Type::PointerUp, 9, 2.0f, 2.0f);
            Frames(1);
            ExpectRestLook(rest, *FaceOf(o));
            EXPECT_EQ(clicks, 0);
            EXPECT_EQ(engine->CurrentScreenName(), screen);
            b->onClick.erase(b->onClick.begin());
        }
    }
};

TEST_F(PressedButtonsTest, EveryButtonOfEveryScreenLooksPressedOnlyWhileAFingerHoldsItOverIt) {
    struct Case {
        const char* name;
        const char* screen;
        const char* panel;  // the panel over the screen, whose buttons are the ones in reach
        // Opens the panel once the game screen runs; null where the screen itself is tested.
        void (Scene::*open)();
    };
    const Case cases[] = {
        {"menu", screens::MENU_SCREEN, nullptr, nullptr},
        {"stages", screens::STAGES_SCREEN, nullptr, nullptr},
        {"credits", screens::CREDITS_SCREEN, nullptr, nullptr},
        {"game", screens::GAME_SCREEN, nullptr, nullptr},
        {"pause menu", screens::GAME_SCREEN, "PauseMenu", &Scene::PauseButtonClick},
        {"loss panel", screens::GAME_SCREEN, "GameOverPanel", &Scene::GameOver},
        {"win panel", screens::GAME_SCREEN, "WinPanel", &Scene::Win},
    };
    for (const Case& c : cases) {
        // Progress and stage are set before the screen loads, and again for each case, so no case
        // depends on what the one before left.
        Game::GetInstance().SaveUserProgress(3);
        Game::GetInstance().Load(1);
        engine->LoadScreenNow(c.screen);
        Frames(2);
        if (c.open) {
            (TheScene().*c.open)();
            Seconds(1.5f);  // the pause menu takes presses once it has appeared
        }
        CheckEveryButton(c.name, c.panel);
    }
}

TEST_F(PressedButtonsTest, AReleaseOverTheButtonClicksAndACancelledPressDoesNotAndBothLeaveItAtRest) {
    engine->LoadScreenNow(screens::MENU_SCREEN);
    Frames(2);
    platform::Object* language = engine->Find("LanguageButton");
    // One copy serves both rounds, so the face must also look the same after the language has
    // changed.
    const DrawCommand rest = *FaceOf(language);
    const platform::Vec2 c = CentreOf(language);
    // The cancelled round goes first: the completed click switches the language from "en" to "ru",
    // after which "en" could no longer show that nothing happened.
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "released");
        Pointer(Type::PointerDown, 4, c.x, c.y);
        Frames(1);
        ExpectPressedLook(rest, *FaceOf(language));
        if (cancelled) {
            // Losing focus ends the press while the finger is still down. Focus returns before the
            // release, so that late release over the button must not count as a click.
            Focus(false);
            ExpectRestLook(rest, *FaceOf(language));
            Focus(true);
        }
        Pointer(Type::PointerUp, 4, c.x, c.y);
        Frames(1);
        EXPECT_EQ(MultiLangList::GetInstance().Lang(), cancelled ? "en" : "ru");
        ExpectRestLook(rest, *FaceOf(language));
    }
}

}  // namespace
}  // namespace sumfall::testing
