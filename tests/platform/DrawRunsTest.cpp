// Runs of commands a backend draws from kept pictures (platform/DrawRuns): which commands form them, and which
// picture each look gets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/DrawRuns.h"
#include "platform/Object.h"
#include "platform/PixelSnap.h"

#include "autoplay/AutoplayBot.h"
#include "controls/GameScreenFixture.h"

namespace sumfall::platform {
namespace {

// One command a letter: a, b: keepable sprites of groups 1 and 2; r turned, z resizing, f off whole pixels, F a
// fill (all of group 1); 0 a sprite of no group.
DrawList ListOf(const std::string& letters) {
    DrawList list;
    float x = 0;
    for (const char ch : letters) {
        DrawCommand c;
        c.kind = ch == 'F' ? DrawCommand::Kind::Fill : DrawCommand::Kind::Sprite;
        c.sprite = "cell";
        c.rect = {x, 10, 30, 30};
        c.group = ch == 'b' ? 2 : ch == '0' ? 0 : 1;
        if (ch == 'r') c.rotation = 15.0f;
        if (ch == 'z') c.resizing = true;
        if (ch == 'f') c.rect.x += 0.5f;
        list.commands.push_back(c);
        x += 34;
    }
    return list;
}

TEST(DrawRuns, RunsAreConsecutiveKeepableSpritesOfOneGroup) {
    using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
    const std::pair<const char*, Runs> cases[] = {
        {"aaaa", {{0, 4}}},
        {"aaa", {}},
        {"aaaabbbb", {{0, 4}, {4, 8}}},
        {"aaraaaa", {{3, 7}}},
        {"aazaaaaa", {{3, 8}}},
        {"aaaafaaaa", {{0, 4}, {5, 9}}},
        {"aaaaFaaaa", {{0, 4}, {5, 9}}},
        {"0000", {}},
    };
    std::vector<DrawRun> runs;
    for (const auto& [letters, want] : cases) {
        SCOPED_TRACE(letters);
        DrawRuns::Find(ListOf(letters), runs);
        Runs got;
        for (const DrawRun& r : runs) got.emplace_back(r.begin, r.end);
        EXPECT_EQ(got, want);
    }
}

TEST(DrawRuns, ARunMovedByWholePixelsKeepsItsPictureAndAChangedOneGetsAnother) {
    RunPictures pictures;
    DrawList list = ListOf("aaaaa");
    const DrawRun run{0, 5};
    const RunPictures::Use first = pictures.Get(list, run, {0, 10});
    EXPECT_TRUE(first.isNew);
    // The row a pixel lower, its corner with it.
    for (DrawCommand& c : list.commands) c.rect.y += 1;
    const RunPictures::Use moved = pictures.Get(list, run, {0, 11});
    EXPECT_FALSE(moved.isNew);
    EXPECT_EQ(moved.id, first.id);
    // One cell revealed: another look, another picture; the first look still has its own.
    list.commands[2].sprite = "cell_solved";
    const RunPictures::Use changed = pictures.Get(list, run, {0, 11});
    EXPECT_TRUE(changed.isNew);
    EXPECT_NE(changed.id, first.id);
    list.commands[2].sprite = "cell";
    EXPECT_EQ(pictures.Get(list, run, {0, 11}).id, first.id);
    // A picture that could not be kept is made again under a new number, and the page is told to free it.
    pictures.Drop(first.id);
    const RunPictures::Use again = pictures.Get(list, run, {0, 11});
    EXPECT_TRUE(again.isNew);
    EXPECT_NE(again.id, first.id);
    EXPECT_EQ(pictures.TakeForgotten(), std::vector<int>{first.id});
    EXPECT_TRUE(pictures.TakeForgotten().empty());
}

TEST(DrawRuns, BeyondTheLimitTheLeastRecentlyUsedPictureGoes) {
    RunPictures pictures;
    DrawList list = ListOf("aaaa");
    const DrawRun run{0, 4};
    std::vector<int> ids;
    for (std::size_t i = 0; i < RunPictures::MAX; ++i) {
        list.commands[0].color.r = static_cast<float>(i) / 100.0f;
        ids.push_back(pictures.Get(list, run, {0, 10}).id);
    }
    // The first look used again: the second is now the oldest.
    list.commands[0].color.r = 0.0f;
    EXPECT_FALSE(pictures.Get(list, run, {0, 10}).isNew);
    list.commands[0].color.r = 0.99f;
    EXPECT_TRUE(pictures.Get(list, run, {0, 10}).isNew);
    EXPECT_EQ(pictures.size(), RunPictures::MAX);
    EXPECT_EQ(pictures.TakeForgotten(), std::vector<int>{ids[1]});
}

class DrawRunsInPlay : public testing::GameScreenFixture {};

// What it is for: on whole pixels, every cell and symbol of the wall is drawn as part of its row's runs.
TEST_F(DrawRunsInPlay, TheWallsCellsAndSymbolsAreDrawnAsTheirRowsRuns) {
    Play(8);
    for (int i = 0; i < 240; ++i) {
        InstallAutoplay(*engine, AutoplayOptions{8, false, {}});
        Frames(1);
    }
    DrawList list = backend->last();
    PixelSnap::Apply(list);
    std::vector<DrawRun> runs;
    DrawRuns::Find(list, runs);
    std::vector<bool> inRun(list.commands.size(), false);
    for (const DrawRun& r : runs)
        for (std::size_t i = r.begin; i < r.end; ++i) inRun[i] = true;
    int cells = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        const Object* cell = c.source ? c.source->parent() : nullptr;
        const Object* row = cell ? cell->parent() : nullptr;
        if (!row || !row->CompareTag("TargetsRow") || c.sprite == "row_mark") continue;
        ++cells;
        EXPECT_EQ(c.group, row->id()) << c.sprite;
        EXPECT_TRUE(inRun[i]) << c.sprite << " at " << c.rect.x << "," << c.rect.y;
    }
    EXPECT_GT(cells, 60);
}

}  // namespace
}  // namespace sumfall::platform
