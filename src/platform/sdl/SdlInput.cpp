/*
 * Turns one SDL event at a time into at most one InputEvent, appended to the caller's list.
 * Between calls it remembers whether the left button is down and which pointer id each finger
 * holds, so a move or release whose press was not recorded is dropped. Losing the focus or going
 * to the background clears both records. Positions come out in drawable pixels, which relies on
 * the scale and drawable size having been set beforehand.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace sumfall::platform {

// Scancodes name a key's place on the keyboard, not the letter printed on it, so A and D stay side
// by side on every layout. Keypad digits and Enter count as the main ones, and an unlisted key is
// still reported, as Other.
Key SdlInput::KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1:
            return Key::Num1;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2:
            return Key::Num2;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3:
            return Key::Num3;
        case SDL_SCANCODE_4:
        case SDL_SCANCODE_KP_4:
            return Key::Num4;
        case SDL_SCANCODE_5:
        case SDL_SCANCODE_KP_5:
            return Key::Num5;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_P:
            return Key::P;
        case SDL_SCANCODE_F3:
            return Key::F3;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        default:
            return Key::Other;
    }
}

// Returns the id a finger already holds, or -1 for an unknown finger unless allocate is set. Ids
// start at 1 because 0 is the mouse. With fingers on 1 and 2, lifting the first frees 1, and the
// next finger down gets 1 again while the other keeps 2.
int SdlInput::FingerPointer(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest free id, so ids stay small however many touches a session sees.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInput::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A finger also arrives as a synthetic mouse; it is already reported as itself.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A release counts only after a recorded press: if the focus went while the button was
            // held, mouseDown_ is already false and the late release is dropped.
            if (!down && !mouseDown_) return;
            mouseDown_ = down;
            ev.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            ev.pointerId = 0;
            // Mouse positions arrive in window points: with a scale of 2, x = 100 becomes pixel
            // 200.
            ev.x = static_cast<float>(e.button.x) * scaleX_;
            ev.y = static_cast<float>(e.button.y) * scaleY_;
            out.push_back(ev);
            return;
        }
        case SDL_MOUSEMOTION:
            // The mouse moves as a pointer only while its button is held, like a finger; hovering
            // reports nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            ev.type = InputEvent::Type::PointerMove;
            ev.pointerId = 0;
            ev.x = static_cast<float>(e.motion.x) * scaleX_;
            ev.y = static_cast<float>(e.motion.y) * scaleY_;
            out.push_back(ev);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // With SDL_HINT_MOUSE_TOUCH_EVENTS the mouse also arrives as a finger; it is reported as the mouse.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Only a finger going down may take a new id; a motion or release must find the one it
            // was given.
            const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;  // a finger that went down before we were watching
            ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                      : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                               : InputEvent::Type::PointerMove;
            ev.pointerId = id;
            // Finger positions are fractions of the window: 0.25 across a drawable 1080 wide is
            // pixel 270.
            ev.x = e.tfinger.x * static_cast<float>(drawableW_);
            ev.y = e.tfinger.y * static_cast<float>(drawableH_);
            // The id is already copied into the event, so it can be freed for the next finger
            // here.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            out.push_back(ev);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyOf(e.key.keysym.scancode);
            // A held arrow keeps stepping the launcher; a held Esc or digit must not pause or fire again and again.
            const bool steps = key == Key::Left || key == Key::Right || key == Key::A || key == Key::D;
            // Only repeated presses are filtered; releases always pass, so a key reported down is
            // also reported up.
            if (e.type == SDL_KEYDOWN && e.key.repeat && !steps) return;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.key = key;
            out.push_back(ev);
            return;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The last state is not kept, so a window that both loses the focus and is
                    // minimised reports FocusLost twice.
                    ev.type = InputEvent::Type::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    ev.type = InputEvent::Type::FocusGained;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ev.type = InputEvent::Type::Resized;
                    // This is the size last given to SetDrawableSize, so the caller must refresh
                    // it before passing the event on, as SdlBackend::PollEvents does.
                    ev.width = drawableW_;
                    ev.height = drawableH_;
                    break;
                default:
                    return;
            }
            if (ev.type == InputEvent::Type::FocusLost) {
                // Releases that happen while we are away never arrive; the engine lets go of every pointer.
                mouseDown_ = false;
                fingers_.clear();
            }
            out.push_back(ev);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            // Handled like a lost focus: held pointers are forgotten, so later moves and releases
            // of them are ignored.
            mouseDown_ = false;
            fingers_.clear();
            ev.type = InputEvent::Type::FocusLost;
            out.push_back(ev);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            ev.type = InputEvent::Type::FocusGained;
            out.push_back(ev);
            return;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            ev.type = InputEvent::Type::Quit;
            out.push_back(ev);
            return;
        default:
            return;
    }
}

}  // namespace sumfall::platform
