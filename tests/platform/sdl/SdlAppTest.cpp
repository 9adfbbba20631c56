/*
 * Checks which addresses the app object passes to the system opener, what it reports as its
 * version, how it quits, and how sharing and text export put text on the SDL clipboard. Most link
 * checks run against an opener that only records what it is given, so the refusal rules are tested
 * without starting a process. One test takes the default opener through a real child process and
 * reads the result back from a file. The clipboard tests start and stop SDL video themselves,
 * because the failure cases depend on video being off when they begin.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlShare.h"
#include "platform/sdl/SdlTestSupport.h"
#include "platform/sdl/SdlTextExport.h"

// Tests never start a real browser: they hand OpenURL an opener of their own, and the one test that goes
// through SDL_OpenURL puts a fake xdg-open first on PATH and uses an address under .invalid, which can
// never resolve.

namespace sumfall::testing {
namespace {

using platform::SdlApp;

class SdlAppTest : public SdlTest {
protected:
    // Both callbacks capture the fixture, so an app made here must not outlive the test. The
    // opener returns 0, which is how SDL_OpenURL reports success.
    SdlApp MakeApp() {
        return SdlApp([this] { ++quits; },
                      [this](const std::string& url) {
                          opened.push_back(url);
                          return 0;
                      });
    }
    std::vector<std::string> opened;
    int quits = 0;
};

TEST_F(SdlAppTest, OnlyWebAddressesReachTheSystemOpener) {
    struct Case {
        const char* url;
        bool opens;
        const char* logged;  // a fragment of the log line, for the refused ones
    };
    // Upper-case HTTPS must pass, so the scheme is matched without regard to case. Two slashes
    // followed by nothing, or by a third slash, leave the host empty and are refused even though
    // the scheme is allowed.
    const Case cases[] = {
        {"", false, "No address is set for this link"},
        {"https://example.org/sumfall", true, ""},
        {"http://example.org", true, ""},
        {"HTTPS://Example.org/Page", true, ""},
        {"file:///etc/passwd", false, "only http and https"},
        {"javascript:alert(1)", false, "only http and https"},
        {"ftp://example.org", false, "only http and https"},
        {"/usr/bin/xterm", false, "only http and https"},
        {"https://", false, "names no site"},
        {"http:///etc/passwd", false, "names no site"},
        {"https://example.org/a b", false, "spaces or control"},
        {"https://example.org/\n--help", false, "spaces or control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        // Several cases share a log fragment, so a line left from the case before could satisfy
        // this one.
        log->lines.clear();
        SdlApp app = MakeApp();
        app.OpenURL(c.url);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], c.url);
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(log->Contains(c.logged));
        }
    }
}

TEST_F(SdlAppTest, VersionIsTheBuildsAndQuitAsksTheEngine) {
    SdlApp app = MakeApp();
    EXPECT_EQ(app.Version(), platform::build::VERSION);
    app.Quit();
    EXPECT_EQ(quits, 1);
}

TEST_F(SdlAppTest, TheDefaultOpenerHandsTheAddressToXdgOpenUnchanged) {
    const auto dir = std::filesystem::temp_directory_path() / ("sumfall_xdg_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto record = dir / "opened.txt";
    {
        std::ofstream script(dir / "xdg-open");
        // The script writes to a temporary name and then renames it, so the polling loop below
        // finds either no record or a whole one, not half an address.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << ".tmp' && mv '" << record.string()
               << ".tmp' '" << record.string() << "'\n";
    }
    ::chmod((dir / "xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The old PATH stays behind the fake directory because the script itself needs to find mv.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    const std::string url = "https://sumfall.example.invalid/page?x=1&y=2";
    SdlApp app([] {});
    app.OpenURL(url);
    // SDL starts the opener detached; give it a moment to run.
    std::string got;
    // Waits at most 200 times 25 ms, about 5 seconds, and stops as soon as the record holds text.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        std::ifstream in(record);
        if (in) std::getline(in, got);
        if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(got, url);
}

TEST_F(SdlAppTest, ShareCopiesSubjectAndTextToTheClipboard) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    platform::SdlShare share;
    // Starts as Unknown so that a callback that is not run before Share returns fails the check
    // below.
    platform::ShareOutcome outcome = platform::ShareOutcome::Unknown;
    std::string target;
    share.Share("Sumfall", "Играть: https://example.invalid/store",
                [&](platform::ShareOutcome o, const std::string& t) {
                    outcome = o;
                    target = t;
                });
    EXPECT_EQ(outcome, platform::ShareOutcome::Shared);
    EXPECT_EQ(target, "clipboard");
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "Sumfall\nИграть: https://example.invalid/store");
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdlAppTest, ShareWithoutAClipboardSaysNotShared) {
    // The failure path is reached only while video is off, so a test that left it running would
    // break this one here.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    platform::SdlShare share;
    platform::ShareOutcome outcome = platform::ShareOutcome::Unknown;
    share.Share("Sumfall", "text", [&](platform::ShareOutcome o, const std::string&) { outcome = o; });
    EXPECT_EQ(outcome, platform::ShareOutcome::NotShared);
    EXPECT_TRUE(log->Contains("clipboard"));
}

TEST_F(SdlAppTest, TextExportPutsTheTextOnTheClipboardAndFailsWithoutVideo) {
    platform::SdlTextExport exporter;
    const std::string csv =
        "a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong\n7,8,2,1,1900,learning,0,0\n";
    // This export must come before video is started, since the same call is expected to succeed
    // afterwards.
    const platform::ExportResult without = exporter.Export("Facts.csv", csv);
    EXPECT_EQ(without.outcome, platform::ExportOutcome::Failed);
    EXPECT_NE(without.error.find("clipboard"), std::string::npos) << without.error;

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const platform::ExportResult with = exporter.Export("Facts.csv", csv);
    EXPECT_EQ(with.outcome, platform::ExportOutcome::Copied) << with.error;
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    // Compares the whole text, including the final newline.
    EXPECT_EQ(std::string(text), csv);
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace sumfall::testing
