/*
 * Checks SoftBlit's clipped fills, copies and blends pixel by pixel on small in-memory SDL
 * surfaces, without a window or renderer. BlendPixel serves as the reference: one test pins it to
 * known values, and another compares the rectangle operations against it over a whole surface,
 * including the pixels that must stay untouched.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "platform/sdl/SoftBlit.h"

namespace sumfall::testing {
namespace {

using platform::SoftBlit;
using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The pointer is null if SDL can't create the surface, so tests assert on it before touching
// pixels.
Surface Make(int w, int h, Uint32 format) {
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface};
}

// pitch counts bytes, so the row is found on a byte pointer before casting to 32-bit pixels.
// Nothing checks the bounds; x and y must lie on the surface.
std::uint32_t& At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// Exact: round(v / 255) of each channel's mix, the same for the four-pixel path and the one-pixel tail.
TEST(SoftBlitTest, BlendingMatchesTheOnePixelRuleEverywhereAndStaysInsideTheClip) {
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(11);
    auto window = Make(23, 9, SDL_PIXELFORMAT_RGB888);
    auto sprite = Make(13, 5, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(window && sprite);
    ASSERT_TRUE(SoftBlit::CanDrawInto(window.get()));
    for (int y = 0; y < window->h; ++y)
        for (int x = 0; x < window->w; ++x) At(window.get(), x, y) = random() & 0xFFFFFF;
    // Whole runs of clear and solid pixels take their own short cuts; the rest is random alpha.
    for (int y = 0; y < sprite->h; ++y)
        for (int x = 0; x < sprite->w; ++x) {
            const std::uint32_t a = y == 0 ? 0 : y == 1 ? 255 : random() & 0xFF;
            At(sprite.get(), x, y) = (a << 24) | (random() & 0xFFFFFF);
        }
    // Taken before drawing, because the expected values are computed from the old pixels.
    auto before = Make(23, 9, SDL_PIXELFORMAT_RGB888);
    SDL_BlitSurface(window.get(), nullptr, before.get(), nullptr);

    // Covers x 3 to 17 and y 1 to 7. The sprite, placed at x 2, loses its first column.
    const SDL_Rect clip{3, 1, 15, 7};
    SoftBlit::Copy(window.get(), clip, sprite.get(), 2, 2, false);
    SoftBlit::BlendFill(window.get(), clip, {10, 0, 20, 3}, 0x3366CC, 153);
    for (int y = 0; y < window->h; ++y)
        for (int x = 0; x < window->w; ++x) {
            std::uint32_t want = At(before.get(), x, y) & 0xFFFFFF;
            const bool inClip = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            if (inClip && x >= 2 && x < 2 + sprite->w && y >= 2 && y < 2 + sprite->h)
                want = SoftBlit::BlendPixel(At(sprite.get(), x - 2, y - 2), want);
            // The fill's right edge, x 30, lies beyond the window, so the clip alone bounds it on
            // that side.
            if (inClip && x >= 10 && y < 3) want = SoftBlit::BlendPixel((153u << 24) | 0x3366CC, want);
            ASSERT_EQ(At(window.get(), x, y) & 0xFFFFFF, want) << "at " << x << "," << y;
        }
}

TEST(SoftBlitTest, TheOnePixelRuleRoundsEachChannel) {
    struct Case {
        std::uint32_t src, dst, want;
    };
    // Colours aren't premultiplied: white with alpha 0 changes nothing. Black with alpha 0x80 over
    // white leaves 255 * 127 / 255 = 127, or 0x7F.
    for (const Case& c : {Case{0x00FFFFFF, 0x102030, 0x102030}, Case{0xFFABCDEF, 0x102030, 0xABCDEF},
                          Case{0x80FFFFFF, 0x000000, 0x808080}, Case{0x80000000, 0xFFFFFF, 0x7F7F7F},
                          Case{0x01FF0000, 0x000000, 0x010000}})
        EXPECT_EQ(SoftBlit::BlendPixel(c.src, c.dst), c.want) << std::hex << c.src << " over " << c.dst;
}

TEST(SoftBlitTest, FillsAndOpaqueCopiesReplaceOnlyTheClippedPart) {
    auto window = Make(8, 8, SDL_PIXELFORMAT_RGB888);
    auto tile = Make(4, 4, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(window && tile);
    SDL_FillRect(window.get(), nullptr, 0x000000);
    // This leaves the top byte zero, which BlendPixel would read as fully clear, so the tile needs
    // the opaque copy below.
    SDL_FillRect(tile.get(), nullptr, 0xABCDEF);
    SoftBlit::Fill(window.get(), {0, 0, 8, 8}, {-3, -3, 5, 5}, 0x112233);  // off the surface's corner
    SoftBlit::Copy(window.get(), {0, 0, 6, 8}, tile.get(), 4, 4, true);    // the clip cuts its right half
    // The fill spans -3 to 1 on both axes, so (1, 1) is its last pixel.
    EXPECT_EQ(At(window.get(), 1, 1) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(At(window.get(), 2, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(At(window.get(), 5, 5) & 0xFFFFFF, 0xABCDEFu);
    EXPECT_EQ(At(window.get(), 6, 5) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace sumfall::testing
