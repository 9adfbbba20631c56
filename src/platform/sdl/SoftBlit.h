#pragma once

#include <SDL.h>

#include <cstdint>

namespace sumfall::platform {

// The software renderer's common drawing, done straight in the window's pixels: SDL blends one pixel at a
// time, these four. Destinations are 32-bit XRGB or ARGB surfaces (the window); sources ARGB8888 with straight
// alpha, or the destination's own format for opaque copies. Everything is clipped to clip and to the surface.
class SoftBlit {
public:
    // Whether these functions can draw into s at all.
    [[nodiscard]] static bool CanDrawInto(const SDL_Surface* s);

    // rect filled with 0xRRGGBB.
    static void Fill(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& rect, std::uint32_t rgb);
    // rect covered by 0xRRGGBB at alpha (0-255).
    static void BlendFill(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& rect, std::uint32_t rgb,
                          std::uint32_t alpha);
    // src copied with its top-left corner at (x, y): replaced when opaque is true (src in dst's format),
    // blended by its alpha otherwise (src ARGB8888).
    static void Copy(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Surface* src, int x, int y, bool opaque);

    // One pixel blended as Copy does it, for checking: 0xAARRGGBB over 0xRRGGBB.
    [[nodiscard]] static std::uint32_t BlendPixel(std::uint32_t src, std::uint32_t dst);
};

}  // namespace sumfall::platform
