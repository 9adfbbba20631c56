// Repainting only the part a frame changed (platform/DirtyRegion, used by the browser's Canvas 2D) against
// repainting everything, on a model canvas where each command stamps its pixels in a way that depends on the
// order (an opaque fill sets its whole pixels): over bot-played stages and over random edits (moves, recolours,
// insertions, removals, swaps, twins). The kept picture leaves out what a later opaque fill hides
// (DirtyRegion::Unhidden), as the browser's backend does; the whole repaint draws everything.
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/DirtyRegion.h"
#include "platform/PixelSnap.h"

#include "autoplay/AutoplayBot.h"
#include "controls/GameScreenFixture.h"

namespace sumfall::testing {
namespace {

using platform::DirtyRegion;
using platform::DrawCommand;
using platform::DrawList;
using platform::Rect;

// A canvas sampled every STEP pixels; a command's stamp depends on what is under it, so order matters.
class ModelCanvas {
public:
    static constexpr int STEP = 6;
    ModelCanvas(int width, int height)
        : width_(width),
          height_(height),
          cols_(width / STEP),
          rows_(height / STEP),
          pixels_(static_cast<std::size_t>(cols_ * rows_), 0) {}

    // Paints the list where `inside` says so, the commands `drawn` allows (all without it).
    void Paint(const DrawList& list, const std::function<bool(int, int)>& inside,
               const std::function<bool(std::size_t)>& drawn = nullptr) {
        const std::uint32_t base = Key(list.clear.r, list.clear.g, 0);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                if (inside(c * STEP, r * STEP)) At(c, r) = base;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            if (drawn && !drawn(i)) continue;
            const DrawCommand& d = list.commands[i];
            const Rect f = DirtyRegion::Turned(d.rect, 0.0f, d.rotation);
            const std::uint32_t key = Key(d.rect.x, d.color.r, static_cast<int>(d.sprite.size() + d.text.size()));
            // Only the pixels wholly inside an opaque fill take its colour alone; its edge pixels blend.
            const bool opaque = DirtyRegion::Opaque(d);
            const float ox0 = std::ceil(f.x), oy0 = std::ceil(f.y);
            const float ox1 = std::floor(f.x + f.w), oy1 = std::floor(f.y + f.h);
            for (int r = std::max(0, static_cast<int>(f.y / STEP)); r < rows_ && r * STEP < f.y + f.h; ++r)
                for (int c = std::max(0, static_cast<int>(f.x / STEP)); c < cols_ && c * STEP < f.x + f.w; ++c) {
                    const float x = static_cast<float>(c * STEP), y = static_cast<float>(r * STEP);
                    if (!(x >= f.x && y >= f.y && inside(c * STEP, r * STEP))) continue;
                    const bool set = opaque && x >= ox0 && y >= oy0 && x + 1 <= ox1 && y + 1 <= oy1;
                    At(c, r) = set ? key : At(c, r) * 31u + key;
                }
        }
    }
    [[nodiscard]] bool operator==(const ModelCanvas& o) const { return pixels_ == o.pixels_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

private:
    static std::uint32_t Key(float a, float b, int n) {
        return static_cast<std::uint32_t>(std::hash<float>{}(a)*7 + std::hash<float>{}(b)*13 + n);
    }
    std::uint32_t& At(int c, int r) { return pixels_[static_cast<std::size_t>(r * cols_ + c)]; }
    int width_, height_, cols_, rows_;
    std::vector<std::uint32_t> pixels_;
};

// Paints a run of lists both ways and holds the kept picture against the whole repaint after every frame.
class Comparison {
public:
    Comparison(int width, int height) : plain_(width, height), parts_(width, height) {}

    void Frame(const DrawList& all) {
        const auto everywhere = [](int, int) { return true; };
        plain_.Paint(all, everywhere);
        const auto reach = [](const DrawCommand& c) { return DirtyRegion::Turned(c.rect, 2.0f, c.rotation); };
        DrawList list = all;
        std::vector<Rect> reaches = DirtyRegion::Unhidden(list, reach);
        hidden_ += static_cast<int>(all.commands.size() - list.commands.size());
        const DirtyRegion::Part part =
            frames_ ? DirtyRegion::Between(last_, lastReach_, list, reaches, parts_.width(), parts_.height())
                    : DirtyRegion::Part{};
        if (part.whole) {
            parts_.Paint(list, everywhere);
        } else if (!part.areas.empty()) {
            // As the browser's backend paints: area by area, each with the commands that reach it.
            ++partial_;
            for (const DirtyRegion::Area& a : part.areas)
                for (std::size_t i = 0; i < list.commands.size(); ++i) {
                    // A circle or a turned command is never cut by an area's edge (Canvas 2D would draw its
                    // edge a little differently there); only the window's edges may cut it.
                    const Rect r = part.reaches[i];
                    const float x0 = std::max(0.0f, r.x), y0 = std::max(0.0f, r.y);
                    const float x1 = std::min(static_cast<float>(parts_.width()), r.x + r.w);
                    const float y1 = std::min(static_cast<float>(parts_.height()), r.y + r.h);
                    if (DirtyRegion::Uncut(list.commands[i]) && DirtyRegion::Touches(r, a) &&
                        !(x0 >= a.x && y0 >= a.y && x1 <= a.x + a.w && y1 <= a.y + a.h))
                        ++cut_;
                }
            for (const DirtyRegion::Area& a : part.areas)
                parts_.Paint(
                    list, [&a](int x, int y) { return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h; },
                    [&](std::size_t i) { return DirtyRegion::Touches(part.reaches[i], a); });
        } else {
            ++unchanged_;
        }
        if (!(plain_ == parts_) && firstDifference_ < 0) firstDifference_ = frames_;
        last_ = std::move(list);
        lastReach_ = std::move(reaches);
        ++frames_;
    }
    int cut_ = 0, hidden_ = 0;
    int frames_ = 0, partial_ = 0, unchanged_ = 0, firstDifference_ = -1;

private:
    ModelCanvas plain_, parts_;
    DrawList last_;
    std::vector<Rect> lastReach_;
};

class DirtyRegionTest : public GameScreenFixture {};

TEST_F(DirtyRegionTest, KeptPictureMatchesWholeRepaintOverBotPlayedStages) {
    for (const int stage : {8}) {
        SCOPED_TRACE(stage);
        Game::ResetInstanceForTests();
        platform::Services::Get().random().Seed(7);
        Play(stage);
        const platform::IVec2 size = backend->WindowSize();
        Comparison run(size.x, size.y);
        AutoplayOptions bot;
        bot.seed = static_cast<std::uint64_t>(stage);
        for (int i = 0; i < 900; ++i) {
            InstallAutoplay(*engine, bot);
            Frames(1);
            // On whole pixels, as the browser's backend paints them.
            DrawList snapped = backend->last();
            platform::PixelSnap::Apply(snapped);
            run.Frame(snapped);
        }
        EXPECT_EQ(run.firstDifference_, -1) << "the kept picture first differs at frame " << run.firstDifference_;
        EXPECT_EQ(run.cut_, 0);
        // The shortcuts were taken: most frames change only a part, and the wall's rows under the HUD's panel
        // are left out.
        EXPECT_GT(run.partial_, run.frames_ / 2);
        EXPECT_GT(run.hidden_, run.frames_);
    }
}

TEST(DirtyRegion, KeptPictureMatchesWholeRepaintOverRandomEdits) {
    std::mt19937 rng(11);
    const auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    DrawList list;
    list.clear = platform::Color::Hex(0x102030);
    const auto make = [&] {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.rect = {uniform(-40, 500), uniform(-40, 900), uniform(1, 120), uniform(1, 120)};
        // Half on whole pixels, as PixelSnap leaves most.
        if (pick(2) == 0)
            c.rect = {std::round(c.rect.x), std::round(c.rect.y), std::round(c.rect.w), std::round(c.rect.h)};
        c.rotation = pick(4) == 0 ? uniform(-180, 180) : 0.0f;
        // Half of them opaque, hiding what is under them.
        c.color = {uniform(0, 1), 0.5f, 0.5f, pick(2) == 0 ? 1.0f : 0.6f};
        return c;
    };
    for (int i = 0; i < 40; ++i) list.commands.push_back(make());
    Comparison run(540, 960);
    for (int frame = 0; frame < 400; ++frame) {
        auto& cs = list.commands;
        switch (pick(7)) {
            case 0:
                cs[pick(cs.size())].rect.x += uniform(-30, 30);
                break;
            case 1:
                cs[pick(cs.size())].color.r = uniform(0, 1);
                break;
            case 2:
                cs.insert(cs.begin() + static_cast<std::ptrdiff_t>(pick(cs.size())), make());
                break;
            case 3:
                if (cs.size() > 5) cs.erase(cs.begin() + static_cast<std::ptrdiff_t>(pick(cs.size())));
                break;
            case 4: {  // two commands trade places in the order
                const std::size_t a = pick(cs.size()), b = pick(cs.size());
                std::swap(cs[a], cs[b]);
                break;
            }
            case 5:
                cs.insert(cs.begin() + static_cast<std::ptrdiff_t>(pick(cs.size())), cs[pick(cs.size())]);
                break;
            default:
                break;  // an unchanged frame
        }
        run.Frame(list);
    }
    EXPECT_EQ(run.firstDifference_, -1) << "the kept picture first differs at frame " << run.firstDifference_;
    EXPECT_EQ(run.cut_, 0);
    EXPECT_GT(run.partial_, 200);
    EXPECT_GT(run.unchanged_, 20);
    EXPECT_GT(run.hidden_, 0);
}

// What a later opaque fill hides is left out; what it covers across a side is cut from the reach; a command that
// must not be cut keeps its reach; a fill that is not opaque, or comes first, hides nothing.
TEST(DirtyRegion, LaterOpaqueFillsHideWhatIsUnderThem) {
    const auto reach = [](const DrawCommand& c) { return c.rect; };
    const auto command = [](Rect r, float alpha = 1.0f, DrawCommand::Kind kind = DrawCommand::Kind::Fill) {
        DrawCommand c;
        c.kind = kind;
        c.rect = r;
        c.color.a = alpha;
        return c;
    };
    const DrawCommand panel = command({0.5f, 0, 100.4f, 50});  // whole pixels 1..100 across, 0..50 down
    struct Case {
        const char* what;
        DrawCommand under;
        bool kept;
        Rect shows;
    };
    const Case cases[] = {
        {"wholly under", command({10, 10, 20, 20}, 1.0f, DrawCommand::Kind::Sprite), false, {}},
        {"its top under", command({10, 40, 20, 20}, 1.0f, DrawCommand::Kind::Sprite), true, {10, 50, 20, 10}},
        {"past the side", command({90, 10, 20, 20}, 1.0f, DrawCommand::Kind::Sprite), true, {100, 10, 10, 20}},
        {"over the panel's blended edge",
         command({0, 10, 20, 20}, 1.0f, DrawCommand::Kind::Sprite),
         true,
         {0, 10, 1, 20}},
        {"a circle half under", command({10, 40, 20, 20}, 1.0f, DrawCommand::Kind::Circle), true, {10, 40, 20, 20}},
        {"a circle wholly under", command({10, 10, 20, 20}, 1.0f, DrawCommand::Kind::Circle), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.commands = {c.under, panel};
        const std::vector<Rect> shows = DirtyRegion::Unhidden(list, reach);
        ASSERT_EQ(list.commands.size(), c.kept ? 2u : 1u);
        ASSERT_EQ(shows.size(), list.commands.size());
        if (c.kept) {
            EXPECT_EQ(shows[0], c.shows);
        }
        EXPECT_EQ(shows.back(), panel.rect);
    }
    for (const DrawList& l : {DrawList{{}, {}, {command({10, 10, 20, 20}), command({0, 0, 100, 50}, 0.9f)}},
                              DrawList{{}, {}, {command({0, 0, 100, 50}), command({10, 10, 20, 20})}}}) {
        DrawList list = l;
        (void)DirtyRegion::Unhidden(list, reach);
        EXPECT_EQ(list.commands.size(), 2u);
    }
}

TEST(DirtyRegion, RepaintsWholeWhenTheFrameAroundChangesOrMostOfItMoves) {
    DrawList a;
    a.commands.push_back({});
    a.commands[0].rect = {0, 0, 10, 10};
    const auto reach = [](const DrawCommand& c) { return DirtyRegion::Turned(c.rect, 2.0f, c.rotation); };
    DrawList recoloured = a, moved = a, big = a, same = a;
    recoloured.clear = platform::Color::Hex(0x112233);
    moved.viewport = {0, 0, 50, 50};
    big.commands[0].rect = {0, 0, 100, 100};
    struct Case {
        const char* what;
        const DrawList& after;
        bool whole;
        std::size_t areas;
    };
    const Case cases[] = {
        {"the background colour", recoloured, true, 0},
        {"the game's view in the window", moved, true, 0},
        {"most of a 100x100 window", big, true, 0},
        {"nothing", same, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DirtyRegion::Part part = DirtyRegion::Between(a, c.after, 100, 100, reach);
        EXPECT_EQ(part.whole, c.whole);
        EXPECT_EQ(part.areas.size(), c.areas);
    }
    // A small change: the tiles where it was and where it is, joined into one area (the box round them wastes
    // little), and the command drawn.
    DrawList nudged = a;
    nudged.commands[0].rect.x = 40;
    const DirtyRegion::Part part = DirtyRegion::Between(a, nudged, 200, 200, reach);
    ASSERT_FALSE(part.whole);
    ASSERT_EQ(part.areas.size(), 1u);
    EXPECT_EQ(part.areas[0], (DirtyRegion::Area{0, 0, 56, 16}));
    ASSERT_EQ(part.reaches.size(), 1u);
    EXPECT_TRUE(DirtyRegion::Touches(part.reaches[0], part.areas[0]));
    EXPECT_FALSE(DirtyRegion::Touches(part.reaches[0], {64, 0, 32, 32}));
}

// The tile map is kept from one frame to the next and cleared where it was marked: a frame's areas are the same
// whatever frames, at whatever window size, came before it.
TEST(DirtyRegion, AreasDoNotDependOnTheFramesBefore) {
    const auto reach = [](const DrawCommand& c) { return DirtyRegion::Turned(c.rect, 2.0f, c.rotation); };
    const auto list = [](std::initializer_list<Rect> rects) {
        DrawList l;
        for (const Rect& r : rects) {
            DrawCommand c;
            c.rect = r;
            l.commands.push_back(c);
        }
        return l;
    };
    const DrawList a = list({{10, 10, 20, 20}, {300, 12, 40, 40}});
    const DrawList b = list({{12, 10, 20, 20}, {302, 12, 40, 40}});
    const DirtyRegion::Part first = DirtyRegion::Between(a, b, 540, 960, reach);
    ASSERT_FALSE(first.whole);
    // Frames before it that marked tiles on the same rows, between its own: at the same size, in a smaller and
    // in a larger window.
    const DrawList wide = list({{100, 0, 60, 60}, {0, 100, 10, 800}});
    const DrawList wider = list({{104, 2, 60, 60}, {3, 100, 10, 830}});
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{300, 400}, std::pair{1500, 2000}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        (void)DirtyRegion::Between(wide, wider, w, h, reach);
        const DirtyRegion::Part again = DirtyRegion::Between(a, b, 540, 960, reach);
        EXPECT_EQ(again.whole, first.whole);
        EXPECT_EQ(again.areas, first.areas);
    }
}

}  // namespace
}  // namespace sumfall::testing
