/*
 * Tests what the player sees and touches: camera and canvas geometry, where presses go, how labels
 * fit their boxes and what gets drawn. The tests build objects on a canvas or in the world, push
 * input or change something, run frames, and then read the journal of the probes, click counters
 * or the backend's draw list. Pointer positions are in window pixels from the top left, while
 * canvas rects are in canvas units from the bottom left, 1080 across.
 */
#include <functional>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace sumfall::testing {
namespace {

using platform::InputEvent;
using platform::Object;
using platform::Vec3;

class ViewTest : public EngineFixture {
protected:
    std::vector<std::string> journal;  // outlives the engine's last OnDestroy calls
};

TEST_F(ViewTest, CameraViewportCornersAndRoundTripAtTwoAspects) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(h);
        backend->Resize(w, h);
        Frames(1);
        auto* cam = MakeCamera()->GetComponent<platform::Camera>();
        const Vec3 bl = cam->ViewportToWorld({0, 0, 0});
        const Vec3 tr = cam->ViewportToWorld({1, 1, 0});
        EXPECT_NEAR(bl.x, -platform::Camera::VISIBLE_WIDTH / 2, 1e-4);
        EXPECT_NEAR(tr.x, platform::Camera::VISIBLE_WIDTH / 2, 1e-4);
        EXPECT_NEAR(tr.y, -bl.y, 1e-4);
        // The width in world units is the same for every window and the height follows the aspect:
        // 960 / 540 shows 1.78 times the width, 2340 / 1080 shows 2.17 times.
        EXPECT_NEAR(tr.y - bl.y, platform::Camera::VISIBLE_WIDTH * h / w, 1e-3);
        // The outer target columns fit inside the screen.
        EXPECT_LT(bl.x, -4.9f - 0.35f);
        const Vec3 p{-3.1f, 2.7f, 0};
        const Vec3 back = cam->ScreenToWorld(cam->WorldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        EXPECT_NEAR(cam->WorldToViewport({0, 0, 0}).y, 0.5f, 1e-5);
        // The camera goes before the next size is tried, so that each round has only its own.
        engine->Destroy(&cam->gameObject());
        Frames(1);
    }
}

TEST_F(ViewTest, LandscapeWindowShowsPortraitGameBetweenBars) {
    backend->Resize(1920, 1080);
    Frames(1);
    const auto vp = engine->Viewport();
    EXPECT_FLOAT_EQ(vp.h, 1080);
    // A 9:16 picture 1080 high would be 607.5 wide, which becomes 608 whole pixels; the rest is
    // split into two bars of 656.
    EXPECT_FLOAT_EQ(vp.w, 608);
    EXPECT_FLOAT_EQ(vp.x, (1920 - 608) / 2);
    // The canvas stays 1080 units wide, so the half pixel gained in width makes it about 1918.4
    // high instead of 1920.
    EXPECT_NEAR(engine->CanvasSize().y, 1080.0f * 1080 / 608, 0.5f);
}

TEST_F(ViewTest, EdgeInsetsPlaceRectsOnTheCanvas) {
    Object* canvas = MakeCanvas();
    Object* o = engine->CreateObject("Button", canvas);
    auto* rt = o->AddComponent<platform::RectTransform>();
    rt->SetInsetAndSizeFromParentEdge(platform::RectTransform::Edge::Left, 122.5f, 100);
    rt->SetInsetAndSizeFromParentEdge(platform::RectTransform::Edge::Top, 480, 100);
    const auto r = rt->RectInParent();
    EXPECT_FLOAT_EQ(r.x, 122.5f);
    EXPECT_FLOAT_EQ(r.w, 100);
    // An inset from the top counts downwards while y counts upwards: the upper edge lies at 1440
    // and, with a height of 100, the lower one at 1340.
    EXPECT_FLOAT_EQ(r.y + r.h, 1920 - 480);  // canvas units, origin bottom-left
    // 540 px wide window: half a pixel per canvas unit.
    const auto s = rt->ScreenRect();
    EXPECT_FLOAT_EQ(s.x, 61.25f);
    EXPECT_FLOAT_EQ(s.w, 50);
    // Scale shrinks about the pivot, children with it.
    o->SetLocalScale({0.8f, 0.8f, 1});
    EXPECT_FLOAT_EQ(rt->ScreenRect().w, 40);
    // The width falls from 50 to 40 pixels about a pivot in the middle, so the left edge moves in
    // by half of the ten lost.
    EXPECT_FLOAT_EQ(rt->ScreenRect().x, 61.25f + 5);
    // Stretch with insets.
    Object* panel = engine->CreateObject("Panel", canvas);
    auto* prt = panel->AddComponent<platform::RectTransform>();
    prt->Stretch(10, 20, 30, 40);
    const auto pr = prt->RectInParent();
    // The insets are given as left, right, top, bottom: 10 + 20 comes off the width and 30 + 40
    // off the height, and y is the bottom inset because the origin is at the bottom.
    EXPECT_FLOAT_EQ(pr.x, 10);
    EXPECT_FLOAT_EQ(pr.w, 1080 - 30);
    EXPECT_FLOAT_EQ(pr.y, 40);
    EXPECT_FLOAT_EQ(pr.h, 1920 - 70);
}

TEST_F(ViewTest, PressDragAndReleaseGoToTheElementThatTookThePressWithTwoPointers) {
    Object* canvas = MakeCanvas();
    Object* left = MakeRect(canvas, "Left", 0, 0, 540, 1920);
    Object* right = MakeRect(canvas, "Right", 540, 0, 540, 1920);
    left->AddComponent<Probe>(&journal, "L")->handlesPointer = true;
    right->AddComponent<Probe>(&journal, "R")->handlesPointer = true;
    Frames(1);
    // Drops what the probes wrote while they were set up and in the first frame.
    journal.clear();
    // The window is 540 pixels wide for 1080 canvas units, so the border between the two rects
    // lies at pixel 270.
    Pointer(InputEvent::Type::PointerDown, 1, 100, 500);  // left half
    Pointer(InputEvent::Type::PointerDown, 2, 400, 500);  // right half
    Pointer(InputEvent::Type::PointerMove, 1, 500, 520);  // finger 1 wanders into the right half
    Pointer(InputEvent::Type::PointerUp, 2, 400, 500);
    Pointer(InputEvent::Type::PointerUp, 1, 500, 520);
    Frames(1);
    std::vector<std::string> pointer;
    // The probes also write a line for each Update, which would depend on the number of frames;
    // only the pointer lines are compared.
    for (auto& j : journal)
        if (j.find("Update") == std::string::npos) pointer.push_back(j);
    // Pointer 1 is over the right rect when it moves and lifts, yet both go to L, which took its
    // press; pointer 2 ends in between without disturbing that.
    EXPECT_EQ(pointer, (std::vector<std::string>{"L:Down1", "R:Down2", "L:Drag1", "R:Up2", "L:Up1"}));
}

TEST_F(ViewTest, EveryPressHearsItsReleaseOnceWhateverBecameOfItsReceiverMeanwhile) {
    struct Case {
        const char* what;
        // Runs while pointer 3 is held down; a whole frame then passes before the release arrives.
        std::function<void(Object& button, Object& panel, Probe& probe)> meanwhile;
        bool focusLost;
        int clicks;  // only a release over a button still shown, by a finger really lifted, clicks it
    };
    const Case cases[] = {
        {"nothing", [](Object&, Object&, Probe&) {}, false, 1},
        {"its object hidden", [](Object& b, Object&, Probe&) { b.SetActive(false); }, false, 0},
        {"its parent hidden", [](Object&, Object& panel, Probe&) { panel.SetActive(false); }, false, 0},
        {"the component disabled", [](Object&, Object&, Probe& p) { p.enabled = false; }, false, 1},
        {"the window lost the focus", [](Object&, Object&, Probe&) {}, true, 0},
        {"hidden, then the focus lost", [](Object& b, Object&, Probe&) { b.SetActive(false); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen removes the last case's objects, which could otherwise take the press.
        // The journal is cleared after it, since objects being destroyed may still write there.
        engine->LoadScreenNow("Test");
        journal.clear();
        Object* canvas = MakeCanvas();
        Object* panel = MakeRect(canvas, "Panel", 0, 0, 1080, 1920);
        Object* button = MakeRect(panel, "Button", 0, 0, 200, 200);
        auto* probe = button->AddComponent<Probe>(&journal, "held");
        probe->handlesPointer = true;
        auto* asleep = button->AddComponent<Probe>(&journal, "asleep");  // disabled at the press: hears neither
        asleep->handlesPointer = true;
        asleep->enabled = false;
        int clicks = 0;
        auto* click = button->AddComponent<platform::Button>();
        click->AddListener([&] { ++clicks; });
        Frames(1);
        // Pixel 50, 900 is 100 canvas units from the left and 120 from the bottom, inside the
        // button of 200 by 200.
        Pointer(InputEvent::Type::PointerDown, 3, 50, 900);
        Frames(1);
        // Without a press that was taken, the checks below would mean nothing, so the test stops
        // here.
        ASSERT_TRUE(click->pressed());
        c.meanwhile(*button, *panel, *probe);
        // It is awake by the time of the release, but had no part in the press, so the release
        // mustn't reach it either.
        asleep->enabled = true;
        Frames(1);
        // The lost focus goes in ahead of both releases, so up to three events could end this
        // press; the journal must still show a single Up3.
        if (c.focusLost) {
            InputEvent lost;
            lost.type = InputEvent::Type::FocusLost;
            engine->PushInput(lost);
        }
        Pointer(InputEvent::Type::PointerUp, 3, 50, 900);
        Pointer(InputEvent::Type::PointerUp, 3, 50, 900);  // a stray second release
        Frames(1);
        std::vector<std::string> pointer;
        for (auto& j : journal)
            if (j.back() == '3') pointer.push_back(j);  // what pointer 3 brought
        EXPECT_EQ(pointer, (std::vector<std::string>{"held:Down3", "held:Up3"}));
        EXPECT_FALSE(click->pressed());
        EXPECT_EQ(engine->CapturedPointers(), 0u);
        // Disabling the probe leaves the Button component beside it at work, so that case still
        // clicks. With the button or its panel hidden, or the focus lost, the press ends without a
        // click.
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ViewTest, TopmostSiblingTakesThePressAndBareImagesBlock) {
    Object* canvas = MakeCanvas();
    Object* under = MakeRect(canvas, "Under", 0, 0, 1080, 1920);
    // Covers the whole canvas, so a press that fell through the button would show up in the
    // journal as under:Down0.
    under->AddComponent<Probe>(&journal, "under")->handlesPointer = true;
    // Made after Under in the same canvas, so it lies on top of it where the two overlap.
    Object* button = MakeRect(canvas, "Button", 0, 0, 200, 200);
    int clicks = 0;
    button->AddComponent<platform::Image>();
    button->AddComponent<platform::Button>()->AddListener([&] { ++clicks; });
    Pointer(InputEvent::Type::PointerDown, 0, 50, 900);  // bottom-left corner: the button
    Pointer(InputEvent::Type::PointerUp, 0, 50, 900);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(), [](auto& j) { return j == "under:Down0"; }));
    // Released away from the button: no click.
    Pointer(InputEvent::Type::PointerDown, 0, 50, 900);
    Pointer(InputEvent::Type::PointerUp, 0, 400, 100);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // A full-screen image on top blocks everything beneath.
    MakeRect(canvas, "Veil", 0, 0, 1080, 1920)->AddComponent<platform::Image>();
    Pointer(InputEvent::Type::PointerDown, 0, 50, 900);
    Pointer(InputEvent::Type::PointerUp, 0, 50, 900);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ViewTest, LongLabelsWrapAndShrinkInsideTheirBox) {
    platform::EstimatedTextMetrics m;
    // The numbers are the box's width and height, then the wanted font size and the least one. The
    // text is too long for one line here, so it has to wrap as well as stay within 200 by 120,
    // with half a pixel allowed for rounding.
    const auto fit = platform::TextLabel::Fit("Продолжить игру сейчас", 200, 120, 60, 40, true, m);
    float widest = 0;
    for (auto& l : fit.lines) widest = std::max(widest, l.width);
    EXPECT_LE(widest, 200.5f);
    EXPECT_LE(fit.lineHeight * fit.lines.size(), 120.5f);
    EXPECT_GT(fit.lines.size(), 1u);
    // One long word shrinks rather than break in the middle.
    const auto word = platform::TextLabel::Fit("Руководство", 300, 120, 60, 40, true, m);
    EXPECT_EQ(word.lines.size(), 1u);
    EXPECT_LT(word.fontPx, 60);
    // A text that fits as it is keeps the wanted size: shrinking starts only when the box is too
    // small.
    const auto single = platform::TextLabel::Fit("Play", 400, 100, 60, 40, true, m);
    EXPECT_EQ(single.lines.size(), 1u);
    EXPECT_FLOAT_EQ(single.fontPx, 60);
    // Two lines fit at the least size exactly and one line only below it: the least size, wrapped, wins (the
    // steps from 60 went from 43 straight to 39.5).
    const auto least = platform::TextLabel::Fit("aaaa bbbb", 222, 95, 60, 40, true, m);
    EXPECT_FLOAT_EQ(least.fontPx, 40);
    EXPECT_EQ(least.lines.size(), 2u);
}

TEST_F(ViewTest, DrawListHasWorldSpritesUnderCanvasInSiblingOrder) {
    MakeCamera();
    Object* s = engine->CreateObject("Cell");
    auto* sr = s->AddComponent<platform::SpriteRenderer>();
    sr->sprite = "cell";
    Object* canvas = MakeCanvas();
    auto* a = MakeRect(canvas, "A", 0, 0, 100, 100)->AddComponent<platform::Image>();
    a->sprite = "a";
    auto* b = MakeRect(canvas, "B", 0, 0, 100, 100)->AddComponent<platform::Image>();
    b->sprite = "b";
    // The image made second moves to the front of the sibling order, so it is drawn first and ends
    // up beneath the other. This tells sibling order apart from order of creation.
    b->gameObject().SetAsFirstSibling();
    Frames(1);
    const auto& cmds = backend->last().commands;
    // Stops the test on a wrong count, as the lines below index the list and would read past its
    // end.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].sprite, "cell");
    EXPECT_EQ(cmds[1].sprite, "b");
    EXPECT_EQ(cmds[2].sprite, "a");
    // The world sprite is one world unit wide, centred in the window.
    EXPECT_NEAR(cmds[0].rect.w, 540 / platform::Camera::VISIBLE_WIDTH, 1e-3);
    EXPECT_NEAR(cmds[0].rect.x + cmds[0].rect.w / 2, 270, 1e-3);
}

}  // namespace
}  // namespace sumfall::testing

namespace sumfall::testing {
namespace {

TEST_F(ViewTest, IdleScreenIsDrawnOnceWhenOnlyChangesAreDrawn) {
    // With this off, frames that look the same as the last one drawn don't reach the backend, so
    // its render count tells how often the picture changed.
    engine->alwaysDraw = false;
    MakeCamera();
    auto* sr = engine->CreateObject("Cell")->AddComponent<platform::SpriteRenderer>();
    sr->sprite = "cell";
    Frames(10);
    EXPECT_EQ(backend->renders(), 1);
    sr->gameObject().SetPosition({0.5f, 0, 0});
    Frames(10);
    // The move changes the picture once; the nine frames after it look the same and add no render.
    EXPECT_EQ(backend->renders(), 2);
}

}  // namespace
}  // namespace sumfall::testing
