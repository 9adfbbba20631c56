#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTestSupport.h"

namespace sumfall::testing {
namespace {

using platform::Color;
using platform::DrawCommand;
using platform::DrawList;

constexpr unsigned BG = 0x102030;

DrawCommand Command(DrawCommand::Kind kind, platform::Rect r, Color c) {
    DrawCommand d;
    d.kind = kind;
    d.rect = r;
    d.color = c;
    return d;
}

DrawCommand Sprite(const std::string& name, platform::Rect r, Color c = {}) {
    DrawCommand d = Command(DrawCommand::Kind::Sprite, r, c);
    d.sprite = name;
    return d;
}

DrawCommand Text(const std::string& text, platform::Rect r, float px, Color c = {}) {
    DrawCommand d = Command(DrawCommand::Kind::Text, r, c);
    d.text = text;
    d.fontPx = px;
    return d;
}

class SdlBackendTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        shot = (std::filesystem::temp_directory_path() /
                ("sumfall_sdl_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                   .string();
    }
    void TearDown() override {
        std::filesystem::remove(shot);
        backend.reset();
        SdlTest::TearDown();
    }
    void Open(int w, int h) {
        platform::SdlBackend::Settings s;
        s.width = w;
        s.height = h;
        s.assetDir = TestAssetDir();
        backend = std::make_unique<platform::SdlBackend>(s);
    }
    // Renders, writes the screenshot and reads it back.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> RenderAndShoot(const DrawList& list) {
        backend->Render(list);
        EXPECT_TRUE(backend->SaveScreenshot(shot));
        auto png = LoadPng(shot);
        EXPECT_NE(png, nullptr) << IMG_GetError();
        return png;
    }

    std::unique_ptr<platform::SdlBackend> backend;
    std::string shot;
};

TEST_F(SdlBackendTest, ScreenshotShowsFillSpriteCircleAndCyrillicText) {
    Open(320, 480);
    EXPECT_EQ(backend->WindowSize().x, 320);
    EXPECT_EQ(backend->WindowSize().y, 480);
    DrawList list;
    list.clear = Color::Hex(BG);
    list.viewport = {0, 0, 320, 480};
    list.commands.push_back(Command(DrawCommand::Kind::Fill, {10, 10, 40, 40}, Color::Hex(0xE04020)));
    list.commands.push_back(Command(DrawCommand::Kind::Fill, {260, 10, 40, 40}, Color::Hex(0xFFFFFF, 0.5f)));
    list.commands.push_back(Sprite("cell", {60, 100, 80, 80}));
    list.commands.push_back(Sprite("cell", {160, 100, 80, 80}, Color::Hex(0xFF0000)));
    list.commands.push_back(Command(DrawCommand::Kind::Circle, {200, 200, 60, 60}, Color::Hex(0x20C040)));
    list.commands.push_back(Text("Играть", {20, 300, 280, 60}, 40.0f));
    auto png = RenderAndShoot(list);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->w, 320);
    ASSERT_EQ(png->h, 480);

    EXPECT_EQ(PixelAt(png.get(), 30, 30), 0xE04020u);
    EXPECT_EQ(PixelAt(png.get(), 5, 5), BG);
    // Half-transparent white over the background lands halfway between them.
    const unsigned half = PixelAt(png.get(), 280, 30);
    EXPECT_NEAR(static_cast<int>(half >> 16), (0x10 + 0xFF) / 2, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), (0x30 + 0xFF) / 2, 2);

    // The cell is drawn where it was put and nowhere else; tinted red it keeps only its red channel.
    const unsigned cell = PixelAt(png.get(), 100, 140);
    EXPECT_NE(cell, BG);
    EXPECT_EQ(PixelAt(png.get(), 100, 95), BG);
    const unsigned red = PixelAt(png.get(), 200, 140);
    EXPECT_EQ(red & 0x00FFFF, 0u);
    EXPECT_EQ(red >> 16, cell >> 16);

    // A filled circle inscribed in its rect: solid at the centre, the rect's corner untouched.
    EXPECT_EQ(PixelAt(png.get(), 230, 230), 0x20C040u);
    EXPECT_EQ(PixelAt(png.get(), 202, 202), BG);
    // Its coverage, read from the green channel, adds up to the disc's area, the rim blending smoothly.
    double covered = 0.0;
    int rim = 0;
    for (int y = 200; y < 260; ++y)
        for (int x = 200; x < 260; ++x) {
            const double g = static_cast<double>((PixelAt(png.get(), x, y) >> 8) & 0xFF);
            const double t = (g - ((BG >> 8) & 0xFF)) / (0xC0 - ((BG >> 8) & 0xFF));
            covered += t;
            rim += t > 0.1 && t < 0.9 ? 1 : 0;
        }
    EXPECT_NEAR(covered, 3.14159 * 30 * 30, 30.0);
    EXPECT_GT(rim, 100);

    // The text covers a good part of its box, and as wide as the metrics say it is.
    int inked = 0, left = 320, right = -1;
    for (int y = 300; y < 360; ++y)
        for (int x = 0; x < 320; ++x)
            if (PixelAt(png.get(), x, y) != BG) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(inked, 400);
    EXPECT_GE(left, 20);
    const float width = backend->Metrics().LineWidth("Играть", 40.0f);
    EXPECT_GT(width, 100.0f);
    EXPECT_NEAR(static_cast<float>(right - left + 1), width, 8.0f);
}

TEST_F(SdlBackendTest, UzbekLetterHasItsOwnGlyph) {
    Open(320, 200);
    auto& m = backend->Metrics();
    // U+02BB is drawn, not dropped: the word is wider with it than without.
    EXPECT_GT(m.LineWidth("O\u02BBynash", 40.0f), m.LineWidth("Oynash", 40.0f) + 4.0f);
    EXPECT_NEAR(m.LineWidth("Play", 80.0f), 2.0f * m.LineWidth("Play", 40.0f), 3.0f);
    EXPECT_GT(m.LineHeight(40.0f), 40.0f);
}

TEST_F(SdlBackendTest, BarsBesideTheViewportAreDarkerAndNothingSpillsIntoThem) {
    Open(600, 400);
    DrawList list;
    list.clear = Color::Hex(0x406080);
    list.viewport = {200, 0, 200, 400};
    list.commands.push_back(Command(DrawCommand::Kind::Fill, {150, 100, 300, 50}, Color::Hex(0xFF0000)));
    auto png = RenderAndShoot(list);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(PixelAt(png.get(), 300, 300), 0x406080u);
    const unsigned bar = PixelAt(png.get(), 100, 300);
    EXPECT_LT(bar >> 16, 0x40u);
    EXPECT_LT(bar & 0xFF, 0x80u);
    EXPECT_EQ(PixelAt(png.get(), 300, 120), 0xFF0000u);
    EXPECT_EQ(PixelAt(png.get(), 170, 120), bar);
    EXPECT_EQ(PixelAt(png.get(), 430, 120), bar);
}

// The software renderer redraws only what changed; what the window then shows must be what a whole redraw of
// the same frame shows: moved, faded, recoloured, turned, stretched and vanished things, text that changed.
TEST_F(SdlBackendTest, AFrameDrawnInPartsLooksTheSameAsDrawnWhole) {
    auto frame = [](int step) {
        DrawList list;
        list.clear = Color::Hex(BG);
        list.viewport = {0, 0, 320, 480};
        const float t = static_cast<float>(step);
        list.commands.push_back(Sprite("background", {0, 0, 320, 480}));
        for (int i = 0; i < 6; ++i)
            list.commands.push_back(Sprite("cell", {10.0f + 50.0f * i, 20.0f + 0.37f * t, 40, 40}));
        list.commands.push_back(Sprite("cell", {30, 200, 60, 60}, Color::Hex(0xFFFFFF, 1.0f - 0.2f * t)));
        list.commands.push_back(Sprite("heart", {120, 200, 50, 50}, Color::Hex(step % 2 ? 0xFF8080 : 0x80FF80)));
        DrawCommand turned = Sprite("icon_life", {200, 200, 60, 60});
        turned.rotation = 15.0f * t;
        list.commands.push_back(turned);
        list.commands.push_back(Sprite("lifebar_fill", {20, 300, 100.0f + 13.0f * t, 20}));
        if (step < 2)
            list.commands.push_back(Command(DrawCommand::Kind::Fill, {250, 300, 40, 40}, Color::Hex(0xE04020)));
        list.commands.push_back(Command(DrawCommand::Kind::Circle, {150 + 3 * t, 380, 24, 24}, Color::Hex(0x20C040)));
        list.commands.push_back(Text("+" + std::to_string(90 + step), {40, 400 - 5 * t, 200, 50}, 36.0f,
                                     Color::Hex(0xFFD040, 1.0f - 0.15f * t)));
        return list;
    };
    Open(320, 480);
    for (int step = 0; step <= 3; ++step) backend->Render(frame(step));
    ASSERT_TRUE(backend->PartialRedraw()) << "this test is about the software renderer";
    EXPECT_LT(backend->LastRedrawnPixels(), 320 * 480);  // the last frame was really drawn in parts
    ASSERT_TRUE(backend->SaveScreenshot(shot));
    auto parts = LoadPng(shot);
    ASSERT_NE(parts, nullptr);

    backend.reset();
    Open(320, 480);
    auto whole = RenderAndShoot(frame(3));
    ASSERT_NE(whole, nullptr);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            const unsigned a = PixelAt(parts.get(), x, y), b = PixelAt(whole.get(), x, y);
            int worst = 0;
            for (int shift : {0, 8, 16})
                worst = std::max(
                    worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
            if (worst > 2 && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << a << " drawn in parts, " << b
                              << " whole";
        }
    EXPECT_EQ(differing, 0);
}

// A window hidden, covered or minimised and shown again has lost what it showed, while the game's picture has
// not changed for a long time and the engine sends no new frame: the window's own event must bring the whole
// picture back at once.
TEST_F(SdlBackendTest, AWindowShownAgainIsDrawnWholeAtOnceWithoutANewFrame) {
    Open(320, 480);
    DrawList list;
    list.clear = Color::Hex(BG);
    list.viewport = {0, 0, 320, 480};
    list.commands.push_back(Sprite("background", {0, 0, 320, 480}));
    list.commands.push_back(Sprite("panel", {40, 100, 240, 200}));
    list.commands.push_back(Text("Paused", {60, 320, 200, 60}, 40.0f));
    for (int i = 0; i < 30; ++i) backend->Render(list);  // a still screen: nothing drawn after the first
    ASSERT_TRUE(backend->PartialRedraw());
    ASSERT_EQ(backend->LastRedrawnPixels(), 0);
    SDL_Surface* window = backend->WindowPixels();
    ASSERT_NE(window, nullptr);
    const int shownPitch = window->pitch;
    const std::vector<Uint8> shown(static_cast<Uint8*>(window->pixels),
                                   static_cast<Uint8*>(window->pixels) + window->pitch * window->h);
    const Uint32 id = SDL_GetWindowID(backend->Window());
    std::vector<platform::InputEvent> out;
    backend->PollEvents(out);  // whatever the window said on opening

    const Uint8 events[] = {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                            SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MAXIMIZED};
    for (Uint8 event : events) {
        SCOPED_TRACE(static_cast<int>(event));
        SDL_FillRect(window, nullptr, 0);  // what the window shows after it was hidden: nothing
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event;
        e.window.data1 = 320;
        e.window.data2 = 480;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        backend->PollEvents(out);
        EXPECT_EQ(backend->LastRedrawnPixels(), 320 * 480);
        EXPECT_EQ(std::memcmp(window->pixels, shown.data(), shown.size()), 0) << "the window is not drawn again";
    }

    // Another window's event is not this one's.
    SDL_FillRect(window, nullptr, 0);
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    other.window.windowID = id + 100;
    other.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&other), 1);
    backend->PollEvents(out);
    EXPECT_EQ(PixelAt(window, 160, 200), 0u);

    // A real resize makes new window pixels: all drawn at once, the frame where it was and bars beside it.
    SDL_SetWindowSize(backend->Window(), 400, 480);
    backend->PollEvents(out);
    window = backend->WindowPixels();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->w, 400);
    int black = 0;
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 400; x += 3) black += PixelAt(window, x, y) == 0u;
    EXPECT_EQ(black, 0);
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 320; x += 3) {
            Uint32 was = 0;
            std::memcpy(&was, shown.data() + static_cast<std::ptrdiff_t>(y) * shownPitch + x * 4, 4);
            if (PixelAt(window, x, y) != (was & 0xFFFFFFu)) {
                ADD_FAILURE() << "pixel " << x << "," << y << " differs after the resize";
                return;
            }
        }
}

TEST_F(SdlBackendTest, MissingOrOutsideSpritesAreSkippedAndReportedOnce) {
    Open(200, 200);
    DrawList list;
    list.clear = Color::Hex(BG);
    list.viewport = {0, 0, 200, 200};
    list.commands.push_back(Sprite("no_such_sprite", {0, 0, 100, 100}));
    // A name must not reach outside the sprite folder, even to a file that is there.
    list.commands.push_back(Sprite("../sprites/cell", {100, 100, 100, 100}));
    backend->Render(list);
    backend->Render(list);
    EXPECT_EQ(log->Count("no_such_sprite"), 1);
    EXPECT_EQ(log->Count("../sprites/cell"), 1);
    auto png = RenderAndShoot(list);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(PixelAt(png.get(), 50, 50), BG);
    EXPECT_EQ(PixelAt(png.get(), 150, 150), BG);
}

TEST_F(SdlBackendTest, ScreenshotThatCannotBeWrittenFailsAndSaysWhere) {
    Open(200, 200);
    backend->Render(DrawList{});
    EXPECT_FALSE(backend->SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(log->Contains("/nonexistent-dir/shot.png"));
}

TEST_F(SdlBackendTest, PolledFingersArePointersInDrawablePixels) {
    Open(320, 480);
    std::vector<platform::InputEvent> drain;
    backend->PollEvents(drain);  // whatever the window said on opening
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event q{};
    q.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&q), 1);
    std::vector<platform::InputEvent> out;
    backend->PollEvents(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, platform::InputEvent::Type::PointerDown);
    EXPECT_EQ(out[0].pointerId, 1);
    EXPECT_FLOAT_EQ(out[0].x, 160.0f);
    EXPECT_FLOAT_EQ(out[0].y, 120.0f);
    EXPECT_EQ(out[1].type, platform::InputEvent::Type::Quit);
}

TEST_F(SdlBackendTest, SoundOpensOnTheDummyDeviceAndAWrongClipNameIsReportedOnce) {
    Open(200, 200);
    EXPECT_TRUE(backend->SoundOn());
    ASSERT_FALSE(GameSounds().ClipNames().empty());
    backend->PlaySound(GameSounds().ClipNames().front(), 0.5f);
    backend->PlaySound("no_such_clip", 1.0f);
    backend->PlaySound("no_such_clip", 1.0f);
    EXPECT_EQ(log->Count("no_such_clip"), 1);
    EXPECT_EQ(log->Count(GameSounds().ClipNames().front()), 0);
}

}  // namespace
}  // namespace sumfall::testing
