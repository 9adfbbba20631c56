#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/JsonlAnalytics.h"
#include "platform/Services.h"

#include "app/App.h"

namespace sumfall::testing {
namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("sumfall_app_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        platform::Services::Get().ResetToDefaults();
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "sumfall");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = app::RunApp(static_cast<int>(args.size()), argv.data());
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        return status;
    }
    std::filesystem::path dir;
    std::string out;
    std::string err;
};

TEST_F(AppTest, ABadCommandLineExitsWithTwoAndTheUsageOnStderr) {
    EXPECT_EQ(Run({"--no-such-flag"}), 2);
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
    EXPECT_EQ(Run({"--headless", "--frames", "5", "--seed", "9", "--screen", "Scenes/Showcase", "--data-dir", data}), 0)
        << err;
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_NE(err.find("info: Random seed 9"), std::string::npos) << err;
    EXPECT_EQ(err.find("not registered"), std::string::npos) << err;
    // The app's services are gone with it.
    EXPECT_EQ(platform::Services::Get().app().Version(), "0.0.0");
}

TEST_F(AppTest, AnUnknownFirstScreenFallsBackToTheShowcaseWithALogLine) {
    EXPECT_EQ(Run({"--headless", "--frames", "2", "--screen", "Scenes/NoSuch", "--data-dir", (dir / "d").string()}), 0);
    EXPECT_NE(err.find("warning: Screen 'Scenes/NoSuch' is not registered; showing Scenes/Showcase instead"),
              std::string::npos)
        << err;
}

TEST_F(AppTest, AWindowThatCannotOpenStopsTheStartWithOneSayingWhy) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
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
