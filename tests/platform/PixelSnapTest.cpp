// Draw commands moved onto whole pixels for the browser's kept canvas (platform/PixelSnap).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/PixelSnap.h"

namespace sumfall::platform {
namespace {

DrawCommand Command(DrawCommand::Kind kind, Rect rect, float rotation = 0.0f) {
    DrawCommand c;
    c.kind = kind;
    c.rect = rect;
    c.rotation = rotation;
    return c;
}

TEST(PixelSnap, MovesEachKindOntoWholePixels) {
    using K = DrawCommand::Kind;
    struct Case {
        const char* what;
        DrawCommand in;
        Rect out;
    };
    // The sprite and the fill reach the same numbers by different ways. The sprite rounds its
    // width, 41.5 to 42; the fill rounds its right edge, 10.4 + 41.5 = 51.9 to 52, and takes off
    // the left edge at 10. The circle's centre 12.3, 13.2 goes to 12, 13 and its radius 2.6 to
    // 2.5, which puts the corner at 9.5, 10.5.
    const Case cases[] = {
        {"a sprite: its corner to the nearest pixel, its size to whole pixels",
         Command(K::Sprite, {10.4f, 20.6f, 41.5f, 42.2f}),
         {10, 21, 42, 42}},
        {"text as a sprite", Command(K::Text, {3.49f, 7.5f, 100.2f, 30.7f}), {3, 8, 100, 31}},
        {"a sprite too small for a pixel keeps one", Command(K::Sprite, {5.2f, 5.2f, 0.3f, 0.3f}), {5, 5, 1, 1}},
        {"a fill: each edge to the nearest pixel", Command(K::Fill, {10.4f, 20.6f, 41.5f, 42.2f}), {10, 21, 42, 42}},
        {"a thin fill keeps a pixel", Command(K::Fill, {10.0f, 4.0f, 0.4f, 50.0f}), {10, 4, 1, 50}},
        {"a circle: centre to a pixel, radius to half pixels",
         Command(K::Circle, {9.7f, 9.7f, 5.2f, 7.0f}),
         {9.5f, 10.5f, 5, 5}},
        {"a turned command is left where it is",
         Command(K::Sprite, {10.4f, 20.6f, 41.5f, 42.2f}, 30.0f),
         {10.4f, 20.6f, 41.5f, 42.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawCommand d = c.in;
        PixelSnap::Apply(d);
        EXPECT_EQ(d.rect, c.out);
    }
}

TEST(PixelSnap, FillsThatMeetStillMeetAndColoursTakeTheCanvasSteps) {
    DrawList list;
    // Each fill begins where the one before ends. The shared edges 13.37, 26.74 and 40.11 go to
    // 13, 27 and 40, so widths vary between 13 and 14 but no gap or overlap appears.
    for (int i = 0; i < 20; ++i) list.commands.push_back(Command(DrawCommand::Kind::Fill, {i * 13.37f, 0, 13.37f, 5}));
    // Channels are held to 0..1 and rounded to steps of 1/255: 0.5 is 127.5 steps and becomes 128,
    // 0.1234 is 31.5 less a little and becomes 31.
    list.commands[0].color = {0.5f, 1.2f, -0.1f, 0.1234f};
    PixelSnap::Apply(list);
    for (std::size_t i = 1; i < list.commands.size(); ++i)
        EXPECT_EQ(list.commands[i - 1].rect.x + list.commands[i - 1].rect.w, list.commands[i].rect.x) << i;
    const Color k = list.commands[0].color;
    EXPECT_EQ(k, (Color{128 / 255.0f, 1, 0, 31 / 255.0f}));
}

// What it is for: a row creeping down a fifth of a pixel a frame changes the snapped picture only in the frames
// where it crosses a pixel.
TEST(PixelSnap, ACreepingRowChangesOnlyWhenItCrossesAPixel) {
    DrawList before;
    int changed = 0;
    for (int frame = 0; frame < 100; ++frame) {
        DrawList now;
        for (int i = 0; i < 15; ++i)
            now.commands.push_back(
                Command(DrawCommand::Kind::Sprite, {24.0f + i * 45.1f, 300.0f + frame * 0.2f, 42, 42}));
        PixelSnap::Apply(now);
        if (frame > 0 && !now.SameLook(before)) ++changed;
        before = now;
    }
    // In 100 frames the row goes from 300 to 319.8, so its snapped place goes from 300 to 320, one
    // pixel at a time.
    EXPECT_EQ(changed, 20);
}

TEST(PixelSnap, RoundsAsTheLibraryDoes) {
    // Halves and values past where floats are whole, both sides of zero, then a sweep in small steps.
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values{0.0f, 0.5f, 1.5f, 2.5f, 0.49999997f, 8388607.5f, 16777216.0f, 1e30f, inf};
    // The loop walks a copy, because push_back may move the vector's storage and leave the loop's
    // iterators dangling.
    for (const float v : std::vector<float>(values)) values.push_back(-v);
    for (float v = -3000.0f; v < 3000.0f; v += 0.09375f) values.push_back(v + 0.001f);
    for (const float v : values) {
        const float want = std::round(v), got = PixelSnap::Round(v);
        EXPECT_EQ(want, got) << v;
        // Zero and minus zero compare equal, so the sign needs a check of its own: -0.4 has to
        // round to -0.0.
        EXPECT_EQ(std::signbit(want), std::signbit(got)) << v;
    }
    // NaN is unequal even to itself, so it can't go through the comparisons above.
    EXPECT_TRUE(std::isnan(PixelSnap::Round(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace sumfall::platform
