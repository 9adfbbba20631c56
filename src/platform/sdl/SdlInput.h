#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/InputEvent.h"

namespace sumfall::platform {

// Turns SDL events into the engine's input events: the mouse is pointer 0, each finger 1 + a small index,
// positions in drawable pixels (on a high-DPI screen window points are not pixels).
class SdlInput {
public:
    // Window points to drawable pixels; 1 when they are the same.
    void SetScale(float x, float y) {
        scaleX_ = x;
        scaleY_ = y;
    }
    // Drawable size in pixels, for finger positions (which SDL gives as fractions of the window).
    void SetDrawableSize(int w, int h) {
        drawableW_ = w;
        drawableH_ = h;
    }

    // Appends what the event means to the game (often nothing).
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

    [[nodiscard]] static Key KeyOf(SDL_Scancode code);

private:
    int FingerPointer(SDL_FingerID finger, bool allocate);

    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int drawableW_ = 1;
    int drawableH_ = 1;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;  // finger -> pointer id
};

}  // namespace sumfall::platform
