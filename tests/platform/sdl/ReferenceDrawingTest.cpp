// The software renderer's fast drawing (picture caches, the "only moved" reuse, partial redraws) held against
// the reference drawing (nothing cached, every frame drawn whole), frame by frame, along journeys through the
// real screens: two windows side by side, the game drawing into the fast one and each frame it sends drawn
// into the reference one as well.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawListBuilder.h"
#include "platform/Engine.h"
#include "platform/MemoryStorage.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlTestSupport.h"

#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "scene/Scene.h"
#include "screens/Screens.h"

namespace sumfall::testing {
namespace {

using platform::InputEvent;
using platform::SdlBackend;

// The two windows agree exactly today. A scaled or turned copy clipped to a redrawn area may one day sample a
// smoothed edge a hair differently, a step or two of a channel; a wrong picture or a wrong step of a fade
// (about 8) moves it by more.
constexpr int SMOOTHING = 2;

struct Mismatch {
    std::string step;
    int frame = 0;
    int pixels = 0;
    SDL_Rect box{0, 0, 0, 0};
};

// The game's backend for the test: the fast window answers the engine; every frame goes to both windows, and
// what the two windows then hold is compared.
class SideBySide : public platform::Backend {
public:
    SideBySide(SdlBackend& fast, SdlBackend& reference) : fast_(fast), reference_(reference) {}

    // One event queue serves both windows: the fast one polls it and skips the other's window events, which
    // the reference, drawing every frame whole, has no need of.
    void PollEvents(std::vector<InputEvent>& out) override { fast_.PollEvents(out); }
    [[nodiscard]] platform::IVec2 WindowSize() const override { return fast_.WindowSize(); }
    // The engine leaves hidden commands in; the fast window gets the list without them, as the game draws it,
    // and the reference everything, so the shortcut is held to the plain picture too.
    void Render(const platform::DrawList& list) override {
        platform::DrawList shown = list;
        platform::DrawListBuilder::DropHidden(shown);
        fast_.Render(shown);
        reference_.Render(list);
        Compare();
    }
    [[nodiscard]] platform::TextMetrics& Metrics() override { return fast_.Metrics(); }
    void PlaySound(const std::string&, float) override {}
    [[nodiscard]] bool SaveScreenshot(const std::string& path) override { return fast_.SaveScreenshot(path); }
    // Frames follow the test's steps.
    void PaceFrame() override {}

    std::string step;
    int frames = 0;
    long partialFrames = 0;  // frames the fast window redrew only in part
    std::vector<Mismatch> mismatches;
    std::string savedAt;  // the first differing frame, both windows, for a look

private:
    void Compare() {
        ++frames;
        SDL_Surface* a = fast_.WindowPixels();
        SDL_Surface* b = reference_.WindowPixels();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        if (fast_.LastRedrawnPixels() < static_cast<long>(a->w) * a->h) ++partialFrames;
        ASSERT_EQ(a->format->format, b->format->format);
        Mismatch m{step, frames, 0, {a->w, a->h, 0, 0}};
        int x1 = -1, y1 = -1;
        for (int y = 0; y < a->h; ++y) {
            const auto* rowA = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
            const auto* rowB = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
            if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a->w) * 4u) == 0) continue;
            for (int x = 0; x < a->w; ++x) {
                // Both windows are 32-bit RGB: the low three bytes are the channels, whatever their order.
                const unsigned p = rowA[x] & 0xFFFFFFu, q = rowB[x] & 0xFFFFFFu;
                int worst = 0;
                for (int shift : {0, 8, 16})
                    worst = std::max(
                        worst, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
                if (worst <= SMOOTHING) continue;
                ++m.pixels;
                m.box.x = std::min(m.box.x, x);
                m.box.y = std::min(m.box.y, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        if (m.pixels == 0) return;
        m.box.w = x1 - m.box.x + 1;
        m.box.h = y1 - m.box.y + 1;
        mismatches.push_back(m);
        if (savedAt.empty()) {
            const std::string stem =
                (std::filesystem::temp_directory_path() /
                 ("sumfall_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                    .string();
            savedAt = stem + "_fast.png and " + stem + "_reference.png";
            IMG_SavePNG(a, (stem + "_fast.png").c_str());
            IMG_SavePNG(b, (stem + "_reference.png").c_str());
        }
    }

    SdlBackend& fast_;
    SdlBackend& reference_;
};

class ReferenceDrawingTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        auto& services = platform::Services::Get();
        services.SetStorage(std::make_shared<platform::MemoryStorage>());
        services.SetApp(std::make_shared<platform::fakes::FakeApp>());
        services.SetAds(std::make_shared<platform::fakes::FakeAds>());
        services.random().Seed(5);
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        Game::GetInstance().SaveUserProgress(3);
    }
    void TearDown() override {
        if (pair) Report();
        engine.reset();
        pair.reset();
        fast.reset();
        reference.reset();
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        SdlTest::TearDown();
    }

    // The caches' budgets: the game's own, or small ones, which pictures overflow several times a second.
    // Both leave stretches of frames in which nothing is dropped, where the "only moved" reuse runs.
    enum class Budgets { Game, Small };
    void Open(int w, int h, Budgets budgets) {
        SdlBackend::Settings s;
        s.width = w;
        s.height = h;
        s.assetDir = TestAssetDir();
        if (budgets == Budgets::Small) {
            s.sprites = {40, 4u << 20};
            s.texts = {64, 512u << 10};
            s.circles = {32, 256u << 10};
        }
        fast = std::make_unique<SdlBackend>(s);
        s.reference = true;
        reference = std::make_unique<SdlBackend>(s);
        ASSERT_TRUE(fast->PartialRedraw()) << "the dummy driver draws with the software renderer";
        ASSERT_TRUE(reference->Reference());
        pair = std::make_unique<SideBySide>(*fast, *reference);
        engine = std::make_unique<platform::Engine>(*pair);
        // As the game runs: a frame that looks like the last one is not sent again.
        engine->alwaysDraw = false;
        engine->dropHidden = false;
        screens::RegisterScreens(*engine);
        engine->LoadScreenNow(screens::MENU_SCREEN);
        Seconds(0.2f);
    }
    void Report() {
        EXPECT_GT(pair->frames, 15);
        EXPECT_GT(pair->partialFrames * 3, pair->frames) << "the fast window must really have been drawn in parts";
        for (std::size_t i = 0; i < pair->mismatches.size() && i < 8; ++i) {
            const Mismatch& m = pair->mismatches[i];
            ADD_FAILURE() << m.step << ", frame " << m.frame << ": " << m.pixels << " pixels differ in " << m.box.w
                          << "x" << m.box.h << " at " << m.box.x << "," << m.box.y;
        }
        EXPECT_TRUE(pair->mismatches.empty()) << pair->mismatches.size() << " of " << pair->frames
                                              << " frames differ; the first one is in " << pair->savedAt;
    }

    void Step(const std::string& what) { pair->step = what; }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine->Frame(1.0f / 60.0f);
    }
    void Pointer(InputEvent::Type type, platform::Vec2 p) {
        InputEvent e;
        e.type = type;
        e.pointerId = 0;
        e.x = p.x;
        e.y = p.y;
        engine->PushInput(e);
    }
    // A finger down and up at the centre of an object, as a player taps it.
    void Tap(const std::string& path) {
        platform::Object* o = engine->Find(path);
        ASSERT_NE(o, nullptr) << path << " is not on screen (" << pair->step << ")";
        const auto* rect = o->GetComponent<platform::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        const platform::Rect r = rect->ScreenRect();
        TapAt(engine->ScreenToWindow({r.x + r.w / 2, r.y + r.h / 2}));
    }
    void TapAt(platform::Vec2 at) {
        Pointer(InputEvent::Type::PointerDown, at);
        Seconds(0.05f);
        Pointer(InputEvent::Type::PointerUp, at);
        Seconds(0.2f);
    }
    // Every page of the guide, to its end.
    void ReadGuide(const std::string& button) {
        Tap(button);
        for (int page = 0; page < 8 && engine->Find("Guide"); ++page) Tap("Guide");
        ASSERT_EQ(engine->Find("Guide"), nullptr) << "the guide did not close";
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(fast->Window(), w, h);
        SDL_SetWindowSize(reference->Window(), w, h);
        Seconds(0.2f);
    }
    Scene& scene() { return *engine->Find("Scene")->GetComponent<Scene>(); }
    void PlayStage(int n) {
        Tap("NewGameButton");
        Tap("StageButton" + std::to_string(n));
        ASSERT_NE(engine->Find("Scene"), nullptr);
    }

    std::unique_ptr<SdlBackend> fast, reference;
    std::unique_ptr<SideBySide> pair;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(ReferenceDrawingTest, MenusGuidePagesLanguagesStageSelectionAndCredits) {
    Open(360, 640, Budgets::Small);
    Step("guide pages");
    ReadGuide("GuideButton");
    for (int change = 0; change < 3; ++change) {
        Step("language change " + std::to_string(change + 1));
        Tap("LanguageButton");
        Seconds(0.2f);
    }
    Step("stage selection");
    Tap("NewGameButton");
    Tap("NextPageButton");
    Tap("PrevPageButton");
    Step("landscape stage selection");
    Resize(640, 360);
    Tap("BackButton");
    Step("landscape menu, guide pages in another language");
    Tap("LanguageButton");
    ReadGuide("GuideButton");
    Step("credits and back");
    Resize(540, 960);
    Tap("CreditsButton");
    Seconds(0.5f);
    const platform::IVec2 size = fast->WindowSize();
    TapAt({size.x / 2.0f, size.y / 2.0f});
    ASSERT_EQ(engine->CurrentScreenName(), screens::MENU_SCREEN);
    Seconds(0.3f);
}

// The journey players met the wrong pictures on: a 540 x 960 window, progress 3, play stage 1, pause; then the
// game's other panels in a smaller window (drawing everything afresh, the reference costs by the pixel).
TEST_F(ReferenceDrawingTest, PlayPauseGuideSoundLossAndWin) {
    Open(540, 960, Budgets::Game);
    Step("stage 1, playing");
    PlayStage(1);
    Seconds(1.0f);
    Step("stage 1, paused");
    Tap("PauseButton");
    Step("stage 1, continued");
    Tap("PauseMenu/ContinueButton");
    Resize(360, 640);
    Seconds(0.5f);
    Step("stage 1, guide panel");
    ReadGuide("GuideButton");
    Step("sound button");
    Tap("SoundButton");
    Step("loss panel");
    scene().GameOver();
    Seconds(0.5f);
    Step("play again");
    Tap("GameOverPanel/PlayAgainButton");
    Seconds(0.5f);
    Step("win");
    scene().Win();
    Seconds(0.8f);
}

TEST_F(ReferenceDrawingTest, ResizedAndLandscapeWindowsWhilePlaying) {
    Open(360, 640, Budgets::Small);
    Step("stage 2, playing");
    PlayStage(2);
    Seconds(1.0f);
    Step("landscape, playing");
    Resize(640, 360);
    Seconds(0.5f);
    Step("landscape, paused");
    Tap("PauseButton");
    Seconds(0.3f);
    Step("narrow portrait, paused");
    Resize(300, 700);
    Tap("PauseMenu/ContinueButton");
    Step("loss panel in a square window");
    Resize(480, 480);
    scene().GameOver();
    Seconds(0.5f);
    Step("back to the menu");
    Tap("GameOverPanel/ExitButton");
    Seconds(0.3f);
}

}  // namespace
}  // namespace sumfall::testing
