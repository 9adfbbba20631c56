// Practice's panels pressed as a player presses them: the game in a real window on an X server of its own
// (Xvfb), the mouse moved and clicked by xdotool, at the phone size the game opens with on a screen just that
// size, and in a larger window on a larger screen. Skipped where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#if SUMFALL_HAVE_SDL

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/MemoryStorage.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/fakes/FakeServices.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPaths.h"
#include "platform/sdl/SdlTestSupport.h"

#include "facts/FactClock.h"
#include "facts/FactLadder.h"
#include "facts/FactRecord.h"
#include "game/Game.h"
#include "game/ScreenNames.h"
#include "lang/MultiLangList.h"
#include "scene/PracticeSession.h"
#include "scene/Scene.h"
#include "screens/ControlTemplates.h"
#include "screens/Screens.h"
#include "wall/Symbol.h"
#include "wall/Target.h"
#include "wall/TargetsRow.h"
#include "wall/Wall.h"

namespace sumfall::testing {
namespace {

using platform::Object;

// Walks the entries of PATH and takes the first one holding an executable file of that name. An
// unset PATH gives an empty stream, so the loop never runs and the tool counts as missing. Empty
// entries are passed over.
bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

// An X server of the test's own, gone with it. Xvfb names the display it took on the descriptor it is given.
class XServer {
public:
    // Forks a child that becomes Xvfb and hands it the write end of a pipe, then reads the display
    // number back from the other end. The object is always built: when the pipe, the fork or the
    // start fails, the name stays empty, and SetUp checks for that.
    XServer(int width, int height) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // Both output streams of the child go to /dev/null, which keeps Xvfb's own messages
            // out of the test's output.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // A descriptor from pipe() stays open across exec, so its number still means the same
            // pipe inside Xvfb.
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has closed its write end by now. If the child exits without writing, read
        // returns 0 and the loop ends at once; if it hangs, each wait for a byte gives up after
        // ten seconds. The bytes "99" and a newline give the name ":99".
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    // The pid is -1 when the pipe or the fork failed. It must not reach kill, where -1 addresses
    // every process the user may signal. The wait after the signal collects the child, so no
    // zombie is left behind.
    ~XServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // A copy would signal and wait for the same process a second time.
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    [[nodiscard]] const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Runs a shell command and returns what it printed. A line longer than the buffer arrives in
// several pieces and is joined again. The exit status is dropped, so a failed command just yields
// whatever it printed, perhaps nothing.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    return out;
}

// One run's screen and window, in pixels.
struct Size {
    int screenWidth, screenHeight, windowWidth, windowHeight;
};

class PracticeWindowTest : public ::testing::TestWithParam<Size> {
protected:
    static constexpr std::int64_t START_MS = 1'750'000'000'000;

    // The X server comes up first and the environment names it before the backend is made, since
    // SDL picks its display and drivers from there. A skip or a failed assertion here still leads
    // to TearDown, which copes with members that were never set.
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (Debian: apt-get install xvfb xdotool)";
        const Size size = GetParam();
        server = std::make_unique<XServer>(size.screenWidth, size.screenHeight);
        ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", server->Name().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);

        auto& services = platform::Services::Get();
        services.ResetToDefaults();
        log = std::make_shared<platform::fakes::RecordingLog>();
        services.SetLog(log);
        services.SetStorage(std::make_shared<platform::MemoryStorage>());
        // A fixed seed, storage in memory and a clock set by hand give the runs the same starting
        // state.
        services.random().Seed(7);
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        clock = std::make_shared<facts::ManualFactClock>(START_MS);
        facts::FactRecord::ResetInstanceForTests(clock);

        platform::SdlBackend::Settings settings;
        settings.width = size.windowWidth;
        settings.height = size.windowHeight;
        settings.assetDir = TestAssetDir();
        settings.fontFile = platform::FindFontFile(settings.assetDir, SUMFALL_SYSTEM_FONT);
        backend = std::make_unique<platform::SdlBackend>(settings);
        engine = std::make_unique<platform::Engine>(*backend);
        screens::RegisterScreens(*engine);
        // The window may take a while to become visible, so the search is repeated up to 100 times
        // with three frames between tries. The extraction takes the first id when xdotool lists
        // several, and leaves the string empty when it lists none.
        for (int i = 0; i < 100 && window.empty(); ++i) {
            std::stringstream found(Output(X() + "xdotool search --onlyvisible --name Sumfall 2>/dev/null"));
            found >> window;
            if (window.empty()) Frames(3);
        }
        ASSERT_FALSE(window.empty()) << "no window on " << server->Name();
    }
    // Takes things down in the reverse of the order they were built: the engine refers to the
    // backend, and the backend's window lives on the X server, so the server goes last.
    void TearDown() override {
        engine.reset();
        backend.reset();
        platform::Services::Get().ResetToDefaults();
        server.reset();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::unsetenv("DISPLAY");
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        facts::FactRecord::ResetInstanceForTests();
    }

    // Put before a shell command, it points that command at this test's own server.
    std::string X() const { return "DISPLAY=" + server->Name() + " "; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    Scene& TheScene() { return *engine->Find("Scene")->GetComponent<Scene>(); }
    Object* Summary() { return engine->Find("Canvas/PracticeSummary"); }
    Object* Done() { return engine->Find("Canvas/PracticeDone"); }

    void Practise() {
        Game::GetInstance().LoadPractice();
        engine->LoadScreenNow(screens::GAME_SCREEN);
        Frames(2);
    }
    // Every cell of the lowest row answered right, at once, until the sitting closes; with fade, until the
    // overlay behind the summary is opaque.
    void SolveUntilTheSummary(bool fade) {
        // Twice the rows of a full sitting is the bound, so a sitting that fails to close ends the
        // loop instead of hanging it. The callers then check for the summary.
        for (int row = 0; row < 2 * PracticeSession::ROWS && !Summary(); ++row) {
            Wall* wall = TheScene().GetWall()->GetComponentInChildren<Wall>();
            for (const auto& ref : wall->Rows().front()->GetComponentInChildren<TargetsRow>()->targets) {
                auto* t = ref ? ref->GetComponent<Target>() : nullptr;
                if (!t || t->isDisplayed) continue;
                // The shot is not flown: a bullet carrying the cell's own symbol is made far below
                // and handed straight to the cell's trigger, then destroyed.
                Object* bullet = engine->Instantiate(screens::BulletTemplate(TheScene()), {0, -100, 0});
                bullet->GetComponent<Symbol>()->symbol = t->symbol;
                t->OnTriggerEnter(*bullet);
                engine->Destroy(bullet);
            }
            // The solved row goes in the next step, and the one above becomes the lowest. A child takes some
            // seconds a row: facts learnt early in the sitting are due again by its end.
            Frames(3);
            clock->Advance(10'000);
        }
        if (fade) Frames(70);
    }
    // A click of the real mouse on an object's centre, then frames until `done` says it took effect.
    template <class Done>
    bool Click(Object* target, Done done) {
        // A missing button gives false, which fails the caller's assertion instead of crashing.
        if (!target) return false;
        const platform::Rect r = target->GetComponent<platform::RectTransform>()->ScreenRect();
        const platform::Vec2 at = engine->ScreenToWindow({r.x + r.w / 2, r.y + r.h / 2});
        // With --window the coordinates count from the window's corner, so the window's place on
        // the screen does not matter here.
        const std::string move = "xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(at.x)) +
                                 " " + std::to_string(static_cast<int>(at.y));
        if (std::system((X() + move + " mousedown 1").c_str()) != 0) return false;
        // The button stays down for five frames, so the game gets to see the press before the
        // release.
        Frames(5);
        if (std::system((X() + "xdotool mouseup 1").c_str()) != 0) return false;
        // The release travels from another process through the X server, so frames alone may
        // outrun it. The sleeps give it at least a second of real time over the 200 tries.
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The X screen's own picture shows the panel where the game laid it out, over the night overlay.
    void ExpectDrawn(Object* panel) {
        // Without the import tool the picture is not checked, while the clicks are still tested.
        if (!OnPath("import")) return;
        const std::string file = ::testing::TempDir() + "practice_window_" + std::to_string(::getpid()) + ".png";
        ASSERT_EQ(std::system((X() + "import -window root " + file).c_str()), 0);
        auto shot = LoadPng(file);
        // Removed before the assertion, so a picture that fails to load leaves no file behind
        // either.
        std::remove(file.c_str());
        ASSERT_TRUE(shot);
        const platform::Rect r = panel->GetComponent<platform::RectTransform>()->ScreenRect();
        const Size size = GetParam();
        // The window is centred on the screen; the title's middle is amber text or panel, never night.
        const int left = (size.screenWidth - size.windowWidth) / 2;
        // The picture is of the whole screen, so window positions need this offset. A 720x1280
        // window on a 1280x1280 screen has left 280 and top 0; a window the size of its screen has
        // 0 and 0.
        const int top = (size.screenHeight - size.windowHeight) / 2;
        const platform::Vec2 corner = engine->ScreenToWindow({r.x + r.w * 0.03f, r.y + r.h * 0.5f});
        const platform::Vec2 outside = engine->ScreenToWindow({r.x - 10, r.y + r.h * 0.5f});
        EXPECT_NE(PixelAt(shot.get(), left + static_cast<int>(corner.x), top + static_cast<int>(corner.y)),
                  platform::Camera::BACKGROUND_RGB)
            << "the panel's left edge";
        // A panel that comes within ten pixels of the window's left side has no overlay there to
        // sample.
        if (outside.x >= 0) {
            EXPECT_EQ(PixelAt(shot.get(), left + static_cast<int>(outside.x), top + static_cast<int>(outside.y)),
                      platform::Camera::BACKGROUND_RGB)
                << "the overlay beside the panel";
        }
    }

    // Declared in the order they are built, so that destruction too would run from the engine back
    // to the server.
    std::unique_ptr<XServer> server;
    std::shared_ptr<platform::fakes::RecordingLog> log;
    std::shared_ptr<facts::ManualFactClock> clock;
    std::unique_ptr<platform::SdlBackend> backend;
    std::unique_ptr<platform::Engine> engine;
    std::string window;
};

// The first round waits for the fade because the picture compares the overlay's colour; the second
// only clicks, so it skips the wait.
TEST_P(PracticeWindowTest, TheSummarysButtonsStartAnotherSittingAndGoBackToTheFacts) {
    Practise();
    SolveUntilTheSummary(true);
    ASSERT_NE(Summary(), nullptr);
    ExpectDrawn(Summary());
    ASSERT_TRUE(Click(Summary()->Find("AgainButton"), [&] { return !Summary(); })) << "Practise again";
    EXPECT_FALSE(Game::GetInstance().isPaused);
    EXPECT_EQ(TheScene().Session()->RowsSolved(), 0);
    EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);

    SolveUntilTheSummary(false);
    ASSERT_NE(Summary(), nullptr);
    ASSERT_TRUE(Click(Summary()->Find("BackButton"), [&] {
        return engine->CurrentScreenName() == screens::FACTS_SCREEN;
    })) << "Back";
}

TEST_P(PracticeWindowTest, TheAllDonePanelsButtonsStartTheReviewAndGoBackToTheFacts) {
    // Every fact is answered once on each of four days and the sitting opens on the fifth, which
    // leaves nothing due. The clock is set before each day's attempts, so they are recorded under
    // that day.
    for (int day = 0; day < 4; ++day) {
        clock->Set(START_MS + day * facts::FactLadder::DAY_MS);
        for (int i = 0; i < facts::FACT_COUNT; ++i)
            facts::FactRecord::GetInstance().RecordAttempt(facts::Fact::FromIndex(i), false, true, 500, 1);
    }
    clock->Set(START_MS + 4 * facts::FactLadder::DAY_MS);
    Practise();
    Frames(30);
    ASSERT_NE(Done(), nullptr);
    ExpectDrawn(Done());
    ASSERT_TRUE(Click(Done()->Find("ReviewButton"), [&] { return !Done(); })) << "Short review";
    EXPECT_FALSE(Game::GetInstance().isPaused);
    EXPECT_TRUE(TheScene().Session()->Review());

    // No row of the review was answered and the clock has not moved, so the same panel comes up
    // again.
    Practise();
    ASSERT_NE(Done(), nullptr);
    ASSERT_TRUE(Click(Done()->Find("BackButton"), [&] { return engine->CurrentScreenName() == screens::FACTS_SCREEN; }))
        << "Back";
}

INSTANTIATE_TEST_SUITE_P(Windows, PracticeWindowTest,
                         ::testing::Values(Size{540, 960, 540, 960}, Size{1280, 1280, 720, 1280}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // names like 720x1280On1280x1280.
                             return std::to_string(info.param.windowWidth) + "x" +
                                    std::to_string(info.param.windowHeight) + "On" +
                                    std::to_string(info.param.screenWidth) + "x" +
                                    std::to_string(info.param.screenHeight);
                         });

}  // namespace
}  // namespace sumfall::testing

#endif  // SUMFALL_HAVE_SDL
