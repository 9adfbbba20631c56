#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/TextureCache.h"

namespace sumfall::testing {
namespace {

using platform::TextureCache;

// Entries without textures stand for pictures of the given size; the cache only counts them.
TEST(TextureCacheTest, WhatAFrameUsedOutlivesTheBudgetUntilTheNextFrame) {
    TextureCache cache(2, 1u << 20);
    const TextureCache::Entry* a = &cache.Insert("a", nullptr, 10, 10);
    cache.Insert("b", nullptr, 10, 10);
    cache.Insert("c", nullptr, 10, 10);
    // Over its two entries, but all three were used in this frame: the first one found is still there.
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.Find("a"), a);

    cache.NextFrame();  // the least recently used goes: b, since a was just found again
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.Find("b"), nullptr);
    ASSERT_NE(cache.Find("c"), nullptr);
    cache.NextFrame();
    cache.Insert("d", nullptr, 10, 10);  // a, unused since the first frame, makes room
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.Find("c"), nullptr);
    EXPECT_NE(cache.Find("d"), nullptr);
}

// An entry carried on from the last frame is touched, not found again, so it stays at the back of the order
// while in use. An insert over the budget puts it back in front and drops an unused one: what the insert hands
// back must still be the entry just made, not the one it kept (the pause panel was drawn with the background).
TEST(TextureCacheTest, InsertHandsBackTheNewEntryWhenItKeepsATouchedOneOverTheBudget) {
    TextureCache cache(2, 1u << 20);
    const TextureCache::Entry& background = cache.Insert("background", nullptr, 540, 1260);
    cache.Insert("title", nullptr, 520, 130);
    for (const char* key : {"panel", "pill", "button"}) {
        SCOPED_TRACE(key);
        cache.NextFrame();
        cache.Touch(background);
        const TextureCache::Entry& made = cache.Insert(key, nullptr, 410, 320);
        EXPECT_EQ(made.width, 410);
        EXPECT_EQ(&made, cache.Find(key));
        EXPECT_EQ(cache.size(), 2u);
    }
    ASSERT_NE(cache.Find("background"), nullptr);
    EXPECT_EQ(cache.Find("background")->width, 540);
}

TEST(TextureCacheTest, PixelsCountAgainstTheBudgetAndTheirTextureIsMadeOnce) {
    TextureCache cache(8, 1u << 20);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pixels, nullptr);
    const TextureCache::Entry& e = cache.Insert("a", nullptr, 16, 16, false, pixels);
    EXPECT_TRUE(e.usable());
    EXPECT_EQ(cache.bytes(), 16u * 16u * 4u);
    EXPECT_FALSE(cache.Insert("failed", nullptr, 0, 0).usable());

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Texture* t = cache.TextureOf(*cache.Find("a"), renderer);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache.TextureOf(*cache.Find("a"), renderer), t);
    EXPECT_EQ(cache.bytes(), 2u * 16u * 16u * 4u);
    cache.Clear();  // textures go before their renderer
    EXPECT_EQ(cache.bytes(), 0u);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace sumfall::testing
