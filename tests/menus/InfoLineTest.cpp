/*
 * Checks that a long statistics line, handed to the engine as its info text, fits the view at
 * several window sizes without losing a word. The line may be drawn in several pieces, which are
 * picked out of the draw list by colour, so the test measures each piece and then joins them
 * again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/DrawList.h"

#include "app/FrameStats.h"
#include "menus/MenuScreensFixture.h"

namespace sumfall {
namespace {

class InfoLineTest : public testing::MenuScreensFixture {};

// The F3 line's pieces: the text commands in its own pale yellow.
std::vector<platform::DrawCommand> InfoPieces(const platform::DrawList& list) {
    std::vector<platform::DrawCommand> out;
    for (const auto& c : list.commands)
        if (c.kind == platform::DrawCommand::Kind::Text && c.color.r == 1.0f && c.color.g == 1.0f && c.color.b == 0.6f)
            out.push_back(c);
    return out;
}

TEST_F(InfoLineTest, TheStatisticsLineStaysInsideThePhoneAndTheNarrowestWindow) {
    Open("Scenes/MenuScene");
    // The widest figures a slow, busy run would show.
    const std::string line = app::FrameStats::FormatLine(1000, 1234.56, 98765.43, 123456, 4096.5);
    engine->SetInfoText(line);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{200, 200}, std::pair{200, 960}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend->Resize(w, h);
        Frames(1);
        // Read only after the frame, so that it holds the layout for the new size.
        const platform::DrawList& list = engine->LastDrawList();
        const auto pieces = InfoPieces(list);
        ASSERT_FALSE(pieces.empty());
        // Joining the pieces with single spaces must give back the original line, so a dropped,
        // repeated or reordered word fails even when each piece fits.
        std::string joined;
        for (const auto& p : pieces) {
            SCOPED_TRACE(p.text);
            EXPECT_GE(p.rect.x, list.viewport.x);
            EXPECT_LE(p.rect.x + p.rect.w, list.viewport.x + list.viewport.w + 0.01f) << "runs off the right edge";
            EXPECT_LE(p.rect.y + p.rect.h, list.viewport.y + list.viewport.h + 0.01f);
            joined += (joined.empty() ? "" : " ") + p.text;
        }
        EXPECT_EQ(joined, line) << "every word shows, in order";
    }
}

}  // namespace
}  // namespace sumfall
