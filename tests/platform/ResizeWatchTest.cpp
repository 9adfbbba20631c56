// Sprites whose drawn size changed lately are marked, for the browser to draw them from a size it keeps
// (platform/ResizeWatch).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ResizeWatch.h"

namespace sumfall::platform {
namespace {

// The watch only tells objects apart by address: stand-ins do.
const Object* Source(int i) {
    static int slots[4];
    return reinterpret_cast<const Object*>(&slots[i]);
}

DrawCommand Sprite(int source, float w, std::string name = "lifebar_fill") {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Sprite;
    c.rect = {10, 10, w, 32};
    c.sprite = std::move(name);
    c.source = Source(source);
    return c;
}

TEST(ResizeWatch, MarksASpriteFromItsFirstChangeUntilItsSizeHasStoodStill) {
    ResizeWatch watch;
    const auto frame = [&watch](std::vector<DrawCommand> commands) {
        DrawList list;
        list.commands = std::move(commands);
        watch.Mark(list);
        return list;
    };
    // A bar appears (not a change), holds, then shrinks a pixel a frame for five frames.
    EXPECT_FALSE(frame({Sprite(0, 216)}).commands[0].resizing) << "a first appearance";
    EXPECT_FALSE(frame({Sprite(0, 216)}).commands[0].resizing);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(frame({Sprite(0, 216.0f - i)}).commands[0].resizing) << i;
    // It stays marked while it stands still, HOLD_FRAMES counted from its last change, then is drawn at its size.
    for (int i = 1; i < ResizeWatch::HOLD_FRAMES; ++i) EXPECT_TRUE(frame({Sprite(0, 211)}).commands[0].resizing) << i;
    EXPECT_FALSE(frame({Sprite(0, 211)}).commands[0].resizing);

    // Only sprites that changed are marked; glyphs, fills and commands of no object never are.
    DrawCommand glyph = Sprite(2, 40, std::string(DrawCommand::GLYPH_PREFIX) + "7");
    DrawCommand fill = Sprite(3, 40);
    fill.kind = DrawCommand::Kind::Fill;
    DrawCommand loose = Sprite(0, 40);
    loose.source = nullptr;
    frame({Sprite(0, 211), Sprite(1, 50), glyph, fill, loose});
    glyph.rect.w = fill.rect.w = loose.rect.w = 60;
    const DrawList mixed = frame({Sprite(0, 211), Sprite(1, 60), glyph, fill, loose});
    EXPECT_FALSE(mixed.commands[0].resizing) << "the bar still stands";
    EXPECT_TRUE(mixed.commands[1].resizing) << "the bubble grew";
    EXPECT_FALSE(mixed.commands[2].resizing);
    EXPECT_FALSE(mixed.commands[3].resizing);
    EXPECT_FALSE(mixed.commands[4].resizing);

    // An object gone for a frame is forgotten: back at another size, that is a first appearance.
    frame({});
    EXPECT_FALSE(frame({Sprite(1, 80)}).commands[0].resizing);
}

TEST(ResizeWatch, TextsAreWatchedByTheirFontSizeApartFromTheirObjectsSprite) {
    ResizeWatch watch;
    const auto frame = [&watch](float fontPx, const char* words) {
        DrawCommand text;
        text.kind = DrawCommand::Kind::Text;
        text.rect = {10, 10, 40, 40};
        text.text = words;
        text.fontPx = fontPx;
        text.source = Source(0);
        // The button under the digit, drawn by the same object.
        DrawList list;
        list.commands = {Sprite(0, 90), text};
        watch.Mark(list);
        return list;
    };
    EXPECT_FALSE(frame(80, "4").commands[1].resizing) << "a first appearance";
    EXPECT_FALSE(frame(80, "7").commands[1].resizing) << "other words at the same size";
    const DrawList popping = frame(84, "7");
    EXPECT_TRUE(popping.commands[1].resizing) << "the digit grew";
    EXPECT_FALSE(popping.commands[0].resizing) << "its button did not";
    for (int i = 1; i < ResizeWatch::HOLD_FRAMES; ++i) EXPECT_TRUE(frame(84, "7").commands[1].resizing) << i;
    EXPECT_FALSE(frame(84, "7").commands[1].resizing);
}

TEST(ResizeWatch, AMarkIsPartOfTheLookSoTheAreaIsPaintedAgainWhenItEnds) {
    DrawCommand a = Sprite(0, 100);
    DrawCommand b = a;
    b.resizing = true;
    EXPECT_FALSE(a.SameLook(b));
}

}  // namespace
}  // namespace sumfall::platform
