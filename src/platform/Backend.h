#pragma once

#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/InputEvent.h"
#include "platform/TextMetrics.h"

namespace sumfall::platform {

struct IVec2 {
    int x = 0;
    int y = 0;
};

// What the engine needs of a window system. Chosen once by the app.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Drawable size in pixels.
    [[nodiscard]] virtual IVec2 WindowSize() const = 0;
    virtual void Render(const DrawList& list) = 0;
    // Looks soon to be drawn (a button as a press swells it), in window pixels: a backend that makes something
    // the first time a look is drawn may make it now, at a quiet moment of its own, so that the frame that first
    // draws the look is not the slow one. Nothing is shown, and later frames look the same either way.
    virtual void Prepare(const DrawList& /*looks*/) {}
    [[nodiscard]] virtual TextMetrics& Metrics() = 0;
    virtual void PlaySound(const std::string& clip, float volume) = 0;
    // Writes the last rendered frame as PNG.
    [[nodiscard]] virtual bool SaveScreenshot(const std::string& path) = 0;
    // Called by the loop once a frame, after the frame is drawn: holds the frame rate where the window system
    // does not (a backend whose frames are paced by someone else, or not at all, does nothing).
    virtual void PaceFrame() = 0;
    // A short buzz of the device, where it has a vibrator the program may use (a phone's browser); desktops and
    // the headless backend have none.
    [[nodiscard]] virtual bool CanVibrate() const { return false; }
    virtual void Vibrate(int /*ms*/) {}
};

}  // namespace sumfall::platform
