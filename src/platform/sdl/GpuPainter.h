#pragma once

#include <SDL.h>

#include "platform/sdl/Painter.h"
#include "platform/sdl/PictureCache.h"

namespace sumfall::platform {

class SdlWindow;

// Draws every frame whole through SDL's renderer: the bars and background cleared, then each command as the
// picture cache resolves it, copied, tinted and turned by the renderer. The software painter draws through it
// what it cannot draw by hand.
class GpuPainter : public Painter {
public:
    GpuPainter(const SdlWindow& window, PictureCache& pictures) : window_(window), pictures_(pictures) {}

    Shown Paint(const DrawList& list) override;
    void DrawAgain(const DrawList& last) override { DrawWhole(last); }

    // The frame into the renderer's target, not shown.
    void DrawWhole(const DrawList& list);
    // One command as resolved, queued on the renderer.
    void Emit(const DrawCommand& c, const PictureCache::Resolved& r);
    // SDL's queued drawing done (before drawing by hand into the same pixels); always: even when nothing was
    // queued through Emit.
    void Flush(bool always = false);
    // Drawing was queued on the renderer other than through Emit.
    void Queued() { pending_ = true; }

private:
    void Copy(SDL_Texture* texture, const SDL_FRect& dst, float rotation, const SDL_FPoint* centre);
    void DrawFill(const DrawCommand& c);
    void DrawCircle(const DrawCommand& c);

    const SdlWindow& window_;
    PictureCache& pictures_;
    bool pending_ = false;
};

}  // namespace sumfall::platform
