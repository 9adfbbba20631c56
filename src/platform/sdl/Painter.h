#pragma once

#include <SDL.h>

#include "platform/DrawList.h"

namespace sumfall::platform {

// Draws frames into the window and shows them. There are two, chosen once with the renderer: the GPU painter
// draws every frame whole through SDL's renderer; the software painter redraws only what changed, by hand where
// it can, straight into the window's own pixels.
class Painter {
public:
    virtual ~Painter() = default;

    // When the last frame was sent to the display and how long that took; nothing sent: the window already
    // showed the frame.
    struct Shown {
        bool sent = false;
        double start = 0.0;
        double seconds = 0.0;
    };
    virtual Shown Paint(const DrawList& list) = 0;
    // The window's pixels were lost or not shown: the next frame is drawn whole.
    virtual void Invalidate() {}
    // Draws what the window shows again into the renderer's current target (a screenshot); last: the last
    // frame handed to Paint.
    virtual void DrawAgain(const DrawList& last) = 0;
    // Window pixels redrawn by the last Paint (0 when nothing changed on screen; the GPU painter redraws all).
    [[nodiscard]] virtual long LastRedrawnPixels() const { return 0; }

    [[nodiscard]] static double Now() {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
};

}  // namespace sumfall::platform
