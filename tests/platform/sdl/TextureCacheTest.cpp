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

TEST(TextureCacheTest, KeptPixelsCountAgainstTheBudgetAndGoWithTheirEntry) {
    TextureCache cache(8, 1u << 20);
    cache.Insert("a", nullptr, 16, 16);
    EXPECT_EQ(cache.bytes(), 16u * 16u * 4u);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(cache.KeepPixels("a", pixels));
    EXPECT_EQ(cache.bytes(), 2u * 16u * 16u * 4u);
    EXPECT_EQ(cache.Find("a")->pixels, pixels);
    // Nothing to keep them for: freed, not leaked (the sanitizer build checks).
    EXPECT_FALSE(cache.KeepPixels("missing", SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888)));
    cache.Clear();
    EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
}  // namespace sumfall::testing
