/*
 * Checks how SdlInput turns raw SDL events into the game's InputEvents, with no window or SDL
 * initialisation. Small builders make zeroed SDL events with just the fields a test cares about,
 * and the fixture passes a list of them, in order, through one translator that remembers held
 * pointers between events. Tests set the scale or drawable size first where coordinates or sizes
 * matter. They then check the exact number of results before indexing them, because events that
 * must be dropped show up only as a shorter list.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/SdlInput.h"

namespace sumfall::testing {
namespace {

using platform::InputEvent;
using platform::Key;
using Type = platform::InputEvent::Type;

// SDL_Event is a union, so the type decides which member is filled: motion for moves, button for
// presses and releases. Passing SDL_TOUCH_MOUSEID as which makes the event look like one SDL
// synthesised from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels. The default
// touch device 3 only has to differ from SDL_MOUSE_TOUCHID, which marks a finger made from the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is set; the keycode, which depends on the keyboard layout, stays zero.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// data1 and data2 stay zero, so a resize built here carries no size of its own.
SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // The translator keeps its state from one event to the next, so the order of the list is part
    // of each test. One event may add nothing to the result, so positions in the output don't
    // match positions in the input.
    std::vector<InputEvent> Feed(const std::vector<SDL_Event>& events) {
        std::vector<InputEvent> out;
        for (const SDL_Event& e : events) input.Translate(e, out);
        return out;
    }
    platform::SdlInput input;
};

TEST_F(SdlInputTest, MouseIsPointerZeroInDrawablePixelsAndMovesOnlyWhileHeld) {
    // A high-DPI window: 540x960 points drawn on 1080x1920 pixels.
    input.SetScale(2.0f, 2.0f);
    input.SetDrawableSize(1080, 1920);
    // Six events give three: the move before the press, and the move and second release after the
    // button is up, are dropped. The press at (100, 200) comes out as (200, 400) under the scale
    // of 2.
    const auto out = Feed({Mouse(SDL_MOUSEMOTION, 10, 10), Mouse(SDL_MOUSEBUTTONDOWN, 100, 200),
                           Mouse(SDL_MOUSEMOTION, 110, 220), Mouse(SDL_MOUSEBUTTONUP, 120, 240),
                           Mouse(SDL_MOUSEMOTION, 130, 250), Mouse(SDL_MOUSEBUTTONUP, 130, 250)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::PointerDown);
    EXPECT_EQ(out[1].type, Type::PointerMove);
    EXPECT_EQ(out[2].type, Type::PointerUp);
    for (const auto& e : out) EXPECT_EQ(e.pointerId, 0);
    EXPECT_FLOAT_EQ(out[0].x, 200.0f);
    EXPECT_FLOAT_EQ(out[0].y, 400.0f);
    EXPECT_FLOAT_EQ(out[2].x, 240.0f);
    EXPECT_FLOAT_EQ(out[2].y, 480.0f);
}

TEST_F(SdlInputTest, EachFingerIsReportedOnceWithASmallReusedId) {
    input.SetDrawableSize(500, 1000);
    // Eight events give five. Finger 1001 gets id 1 and lands at 0.1 * 500 = 50, 0.2 * 1000 = 200;
    // finger 2002 gets id 2. Lifting 1001 frees id 1, which finger 3003 then takes. The two
    // synthetic events and the motion of unknown finger 9999 add nothing and use up no id.
    const auto out = Feed({
        Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.2f),
        // The same finger as a synthetic mouse, and the mouse as a synthetic finger: neither counts twice.
        Mouse(SDL_MOUSEBUTTONDOWN, 50, 200, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID),
        Finger(SDL_FINGERDOWN, 2002, 0.5f, 0.5f),
        Finger(SDL_FINGERMOTION, 2002, 0.6f, 0.5f),
        Finger(SDL_FINGERUP, 1001, 0.1f, 0.2f),
        Finger(SDL_FINGERDOWN, 3003, 0.3f, 0.3f),
        // A finger that went down before we were watching.
        Finger(SDL_FINGERMOTION, 9999, 0.3f, 0.3f),
    });
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].pointerId, 1);
    EXPECT_FLOAT_EQ(out[0].x, 50.0f);
    EXPECT_FLOAT_EQ(out[0].y, 200.0f);
    EXPECT_EQ(out[1].pointerId, 2);
    EXPECT_EQ(out[2].type, Type::PointerMove);
    EXPECT_FLOAT_EQ(out[2].x, 300.0f);
    EXPECT_EQ(out[3].type, Type::PointerUp);
    EXPECT_EQ(out[3].pointerId, 1);
    EXPECT_EQ(out[4].type, Type::PointerDown);
    EXPECT_EQ(out[4].pointerId, 1);
}

TEST_F(SdlInputTest, KeysMapByPositionAndOnlyMovementRepeats) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // Keypad digits and keypad Enter share a Key with their main-block twins. The last two entries
    // pin the fallback: a key without a mapping gives Key::Other.
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_RIGHT, Key::Right},  {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},     {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_1, Key::Num1},        {SDL_SCANCODE_KP_1, Key::Num1},    {SDL_SCANCODE_5, Key::Num5},
        {SDL_SCANCODE_KP_5, Key::Num5},     {SDL_SCANCODE_3, Key::Num3},       {SDL_SCANCODE_KP_3, Key::Num3},
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_P, Key::P},          {SDL_SCANCODE_F3, Key::F3},
        {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_6, Key::Other},       {SDL_SCANCODE_Q, Key::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::SdlInput::KeyOf(c.code), c.key) << SDL_GetScancodeName(c.code);

    // The repeated Escape is swallowed, so holding it acts once, while a repeated Left still comes
    // through as a KeyDown. That leaves three results from four events.
    const auto out = Feed({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true),
                           KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT, true)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::KeyDown);
    EXPECT_EQ(out[1].type, Type::KeyUp);
    EXPECT_EQ(out[2].type, Type::KeyDown);
    EXPECT_EQ(out[2].key, Key::Left);
}

TEST_F(SdlInputTest, WindowAndAppEventsBecomeFocusResizeAndQuit) {
    input.SetDrawableSize(720, 1280);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    // Minimising and going to the background count as losing focus, and their opposites as gaining
    // it. SDL_WINDOWEVENT_MOVED yields nothing, hence nine events in and eight out.
    const auto out =
        Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
              Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_SIZE_CHANGED),
              Window(SDL_WINDOWEVENT_MOVED), background, foreground, quit});
    const std::vector<Type> expected = {Type::FocusLost, Type::FocusGained, Type::FocusLost,   Type::FocusGained,
                                        Type::Resized,   Type::FocusLost,   Type::FocusGained, Type::Quit};
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(out[i].type, expected[i]) << i;
    // The size comes from SetDrawableSize, since the event itself holds zeros; the drawable size
    // must therefore be current before a resize is translated.
    EXPECT_EQ(out[4].width, 720);
    EXPECT_EQ(out[4].height, 1280);
}

TEST_F(SdlInputTest, LosingFocusForgetsHeldPointers) {
    // The release happens elsewhere and never arrives; after focus returns, the old press must not linger.
    const auto out = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f),
                           Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
                           Mouse(SDL_MOUSEMOTION, 20, 20), Mouse(SDL_MOUSEBUTTONUP, 20, 20),
                           Finger(SDL_FINGERMOTION, 5, 0.2f, 0.2f), Finger(SDL_FINGERDOWN, 6, 0.2f, 0.2f)});
    // The five are two presses, the focus loss and gain, and finger 6 going down. The later mouse
    // move and release and finger 5's motion are dropped because their presses were forgotten.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[4].type, Type::PointerDown);
    // Id 1 was finger 5's; getting it again shows that losing focus also frees the ids.
    EXPECT_EQ(out[4].pointerId, 1);
}

}  // namespace
}  // namespace sumfall::testing
