#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/GpuPainter.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureCache.h"

namespace sumfall::platform {

class SdlWindow;

// Draws into the window's own pixels, which keep the last frame: commands are placed on whole pixels, only the
// 16 px tiles that changed are redrawn and sent, and untransformed copies and fills are drawn by hand
// (SoftBlit); the rest goes through SDL's software renderer. With the picture cache bypassed every frame is
// drawn whole: the reference drawing.
class SoftwarePainter : public Painter {
public:
    SoftwarePainter(const SdlWindow& window, PictureCache& pictures)
        : window_(window), pictures_(pictures), sdl_(window, pictures) {}

    Shown Paint(const DrawList& list) override;
    void Invalidate() override { fullNext_ = true; }
    void DrawAgain(const DrawList& last) override;
    [[nodiscard]] long LastRedrawnPixels() const override { return lastRedrawn_; }

private:
    // A command as drawn here: whole pixels, and the box of pixels it can touch.
    struct Placed {
        DrawCommand cmd;
        SDL_Rect bounds{0, 0, 0, 0};
        std::uint64_t look = 0;  // hash of what it shows, to compare quickly
        // Worked out the first time a frame draws it, for every damaged area it crosses, and carried on to the
        // next frame's command in the same place when that only moved and no cached picture was dropped.
        PictureCache::Resolved resolved;
        std::uint64_t resolvedIn = 0;
    };

    void Place(const DrawCommand& c, Placed& out);
    void CarryResolved();
    void Damage(std::vector<SDL_Rect>& out);
    void Emit(const DrawCommand& c, const PictureCache::Resolved& r);

    const SdlWindow& window_;
    PictureCache& pictures_;
    GpuPainter sdl_;  // what is not drawn by hand
    bool painted_ = false;
    bool fullNext_ = true;  // the window's pixels are not known to hold the last frame
    std::vector<Placed> placed_, placedBefore_;
    std::uint64_t frameNumber_ = 0;
    std::uint64_t evictionsAtEnd_ = 0;  // pictures dropped from the cache by the end of the last frame
    // While a frame is drawn: the window's pixels when SoftBlit can draw into them, and the area drawn.
    SDL_Surface* canvas_ = nullptr;
    SDL_Rect clip_{0, 0, 0, 0};
    std::vector<std::uint8_t> tiles_;
    std::vector<SDL_Rect> damage_;
    long lastRedrawn_ = 0;
    Rect placedViewport_;
    Color placedClear_;
};

}  // namespace sumfall::platform
