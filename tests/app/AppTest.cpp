/*
 * Runs the whole app inside the test process and judges it by its exit status, its two output
 * streams and the files it leaves. The tests fix the meaning of the status: 0 for a finished run,
 * 1 when a window or an output file fails, 2 for a command line that is refused. Every test works
 * in a folder of its own, and the process-wide services, game and fact record are put back after
 * it. Run overwrites out and err, so what a run printed must be checked before the next one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/FileStorage.h"
#include "platform/JsonlAnalytics.h"
#include "platform/Services.h"

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DataDirectory.h"
#include "facts/FactRecord.h"
#include "game/Game.h"

namespace sumfall::testing {
namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep runs side by side apart. The folder is only
        // cleared here, not made: tests that need it create it, and others see whether the app
        // does.
        dir =
            std::filesystem::temp_directory_path() / ("sumfall_app_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        // These outlive the test object, so without the resets a storage or a stage set here would
        // reach the next test.
        platform::Services::Get().ResetToDefaults();
        Game::ResetInstanceForTests();
        facts::FactRecord::ResetInstanceForTests();
    }
    // Takes its arguments by value because it puts the program's name in front and hands out
    // pointers into the strings.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "sumfall");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // A null closes argv as it does for main, but the count leaves it out.
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = app::RunApp(static_cast<int>(args.size()), argv.data());
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        return status;
    }
    // The game's state lives for the whole process; a run of the app in a test starts from a fresh one that
    // keeps its progress in data.
    static void FreshGameIn(const std::string& data) {
        // An empty answer means the folder is ready. The storage is set before the reset so that
        // the next game instance starts on it.
        ASSERT_TRUE(app::PrepareDataDirectory(data, Game::PROGRESS_FILE_NAME).empty());
        platform::Services::Get().SetStorage(std::make_shared<platform::FileStorage>(data));
        Game::ResetInstanceForTests();
    }
    std::filesystem::path dir;
    std::string out;
    std::string err;
};

TEST_F(AppTest, ABadCommandLineExitsWithTwoAndTheUsageOnStderr) {
    EXPECT_EQ(Run({"--no-such-flag"}), 2);
    // rfind from position 0 can match only at the very start, so this asks how the text begins.
    EXPECT_EQ(err.rfind("sumfall: unknown option '--no-such-flag'\n", 0), 0u) << err;
    EXPECT_NE(err.find("Usage: sumfall"), std::string::npos);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Run({"--frames"}), 2);
    EXPECT_NE(err.find("--frames needs a value"), std::string::npos);
}

TEST_F(AppTest, HelpAndVersionPrintToStdoutAndExitZero) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_EQ(out.rfind("Usage: sumfall", 0), 0u);
    EXPECT_TRUE(err.empty());
    EXPECT_EQ(Run({"--version"}), 0);
    EXPECT_EQ(out, std::string("sumfall ") + platform::build::VERSION + "\n");
}

TEST_F(AppTest, ADataDirectoryThatCannotBeMadeIsWarnedAboutAndPlayGoesOn) {
    std::filesystem::create_directories(dir);
    // A plain file where a parent folder is needed stops the superuser too, which read-only
    // permissions would not.
    std::ofstream(dir / "file") << "in the way";
    const std::string blocked = (dir / "file" / "data").string();
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", blocked}), 0);
    EXPECT_NE(err.find("cannot create the data directory " + blocked), std::string::npos) << err;
    EXPECT_NE(err.find("progress will not be saved"), std::string::npos) << err;
    // One problem, one warning.
    std::size_t warnings = 0;
    for (std::size_t at = err.find("warning:"); at != std::string::npos; at = err.find("warning:", at + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << err;
}

TEST_F(AppTest, HeadlessRunShowsTheAskedScreenForTheAskedFramesAndUsesTheDataDirectory) {
    const std::string data = (dir / "data").string();
    // Neither dir nor data exists yet, so the app has to make both levels.
    EXPECT_EQ(Run({"--headless", "--frames", "5", "--seed", "9", "--screen", "Scenes/Showcase", "--data-dir", data}), 0)
        << err;
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_NE(err.find("info: Random seed 9"), std::string::npos) << err;
    EXPECT_EQ(err.find("not registered"), std::string::npos) << err;
    // The app's services are gone with it.
    EXPECT_EQ(platform::Services::Get().app().Version(), "0.0.0");
}

TEST_F(AppTest, AnUnknownFirstScreenIsABadOptionThatNamesTheScreensAndEveryNamedOneOpens) {
    EXPECT_EQ(Run({"--headless", "--frames", "2", "--screen", "Scenes/NoSuch", "--data-dir", (dir / "d").string()}), 2);
    EXPECT_EQ(err.rfind("sumfall: --screen must be one of Scenes/MenuScene, Scenes/StagesScene, Scenes/GameScene, "
                        "Scenes/CreditsScene, Scenes/FactsScene, Scenes/Showcase, not 'Scenes/NoSuch'\n",
                        0),
              0u)
        << err;
    EXPECT_FALSE(std::filesystem::exists(dir / "d")) << "nothing is started";
    const std::string data = app::ChooseDataDirectory((dir / "d").string());
    for (const std::string& screen : app::ScreenNames()) {
        SCOPED_TRACE(screen);
        FreshGameIn(data);
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--screen", screen, "--data-dir", data}), 0);
        // An error that is merely logged could leave the status at 0, so the text is searched as
        // well.
        EXPECT_EQ(err.find("error:"), std::string::npos) << err;
    }
}

TEST_F(AppTest, TheGameScreenWithoutAStagePlaysTheFurthestStageOpen) {
    struct Case {
        int saved;  // 0: a first run
        int played;
    };
    // A first run plays stage 1. Saved 17 lies past the last stage, 16, and is brought back to it.
    for (Case c : {Case{0, 1}, {7, 7}, {16, 16}, {17, 16}}) {
        SCOPED_TRACE(c.saved);
        // Each case starts from an empty folder, or the number saved by the one before would
        // count.
        std::filesystem::remove_all(dir);
        const std::string data = app::ChooseDataDirectory((dir / "d").string());
        FreshGameIn(data);
        // Saved as the game saves it, wherever the game keeps it.
        if (c.saved > 0) Game::GetInstance().SaveUserProgress(c.saved);
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--screen", "Scenes/GameScene", "--data-dir", data}), 0);
        EXPECT_EQ(err.find("Stage is not loaded"), std::string::npos) << err;
        // The comma keeps stage 1 from being found in stage 16.
        EXPECT_NE(err.find("info: No stage asked for: playing stage " + std::to_string(c.played) + ","),
                  std::string::npos)
            << err;
        EXPECT_EQ(Game::GetInstance().GetCurStageID(), c.played);
    }
}

TEST_F(AppTest, AScreenshotThatCannotBeWrittenWhollyIsAnErrorThatSaysWhy) {
    std::filesystem::create_directories(dir / "ro");
    std::ofstream(dir / "file") << "in the way";
    // Opening /dev/full works and writing to it fails for lack of space, so the fault comes only
    // once the picture is being written.
    std::filesystem::create_symlink("/dev/full", dir / "full.png");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        const char* what;
        std::filesystem::path shot;
        const char* reason;  // null: written
    };
    std::vector<Case> cases = {
        {"a folder that is not there", dir / "missing" / "shot.png", "No such file or directory"},
        {"a folder that is a file", dir / "file" / "shot.png", "Not a directory"},
        {"a full disk", dir / "full.png", "No space left on device"},
        {"a folder that can be written", dir / "shot.png", nullptr},
    };
    // The superuser writes into a read-only folder all the same.
    if (::geteuid() != 0) cases.push_back({"a read-only folder", dir / "ro" / "shot.png", "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No --headless here, since a screenshot needs a window.
        const int status = Run({"--frames", "2", "--screenshot", c.shot.string(), "--data-dir", (dir / "d").string()});
        if (!c.reason) {
            EXPECT_EQ(status, 0) << err;
            EXPECT_NE(err.find("info: Screenshot written to " + c.shot.string()), std::string::npos) << err;
            std::ifstream png(c.shot, std::ios::binary);
            // Eight zero bytes to begin with: a file shorter than the PNG signature leaves some of
            // them and fails the comparison.
            std::string signature(8, '\0');
            png.read(signature.data(), 8);
            EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("error: No screenshot: cannot"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find("sumfall: could not write the screenshot " + c.shot.string()), std::string::npos) << err;
        EXPECT_EQ(err.find("Screenshot written"), std::string::npos) << err;
        // symlink_status looks at the link itself, so full.png passes as long as it is still a
        // link; a picture put in its place would show as a regular file.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(c.shot)))
            << "no torn picture is left";
    }
    // Gives write access back so that TearDown can empty the folder.
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
}

TEST_F(AppTest, ExportFactsWritesTheRecordOfTheDataFolderAsCsvOrSaysWhyNot) {
    // A record kept by an earlier run.
    std::filesystem::create_directories(dir / "d");
    {
        // A record of its own, not the shared one: the app must read these attempts from the file.
        facts::FactRecord record;
        record.RecordAttempt({7, 8}, false, false, 3000, 4);
        record.RecordAttempt({7, 8}, true, true, 2000, 4, true);
        std::ofstream(dir / "d" / facts::FactRecord::FILE_NAME) << record.ToJson();
    }
    const std::string csv = dir.string() + "/facts.csv";
    EXPECT_EQ(Run({"--data-dir", (dir / "d").string(), "--export-facts", csv}), 0) << err;
    std::ifstream in(csv);
    std::string header, line, all;
    std::getline(in, header);
    EXPECT_EQ(header, "a,b,attempts,wrong,median_ms,level,carry_attempts,carry_wrong");
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        all += line + "\n";
    }
    // Ten digits by ten, the header already read: facts with no attempts get a line too.
    EXPECT_EQ(lines, 100);
    // Two attempts, one wrong; the one counted as a carry was right. The median is 2000, not 2500,
    // the middle of both times.
    EXPECT_NE(all.find("7,8,2,1,2000,new,1,0\n"), std::string::npos) << all;
    EXPECT_NE(all.find("0,0,0,0,0,new,0,0\n"), std::string::npos);
    // The folder has no progress file, and that must not be taken for a damaged one.
    EXPECT_FALSE(std::filesystem::exists(dir / "d" / "PlayerProgress.txt.damaged"));

    std::filesystem::create_symlink("/dev/full", dir / "full.csv");
    for (const auto& [target, reason] : {std::pair{dir / "missing" / "f.csv", "No such file or directory"},
                                         std::pair{dir / "full.csv", "not replaced"}}) {
        SCOPED_TRACE(target.string());
        EXPECT_EQ(Run({"--data-dir", (dir / "d").string(), "--export-facts", target.string()}), 1);
        EXPECT_NE(err.find(reason), std::string::npos) << err;
        EXPECT_NE(err.find("sumfall: could not write the facts to " + target.string()), std::string::npos) << err;
        // A failed export does not make the missing folder.
        EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    }
}

TEST_F(AppTest, AWindowThatCannotOpenStopsTheStartWithOneSayingWhy) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, as setenv may make the pointer from getenv invalid; afterwards old only
    // tells unset from empty.
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    const int status = Run({"--frames", "1", "--data-dir", (dir / "d").string()});
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("sumfall: Cannot start the video system: "), std::string::npos) << err;
}

}  // namespace
}  // namespace sumfall::testing
