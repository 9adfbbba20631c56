#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPaths.h"
#include "platform/sdl/SdlTestSupport.h"

namespace sumfall::testing {
namespace {

namespace fs = std::filesystem;

// Asset folders laid out as a build's (sprites and a font copy) and as an installed game's (sprites only, the
// font being the system's), with $SUMFALL_ASSET_DIR put back afterwards.
class SdlPathsTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        if (const char* env = std::getenv("SUMFALL_ASSET_DIR")) savedEnv = env;
        root = fs::temp_directory_path() / ("sumfall_paths_" + std::to_string(::getpid()));
        fs::remove_all(root);
        build = Make("build", true);
        installed = Make("installed", false);
        systemFont = (root / "system" / "DejaVuSans-Bold.ttf").string();
        Touch(systemFont);
    }
    void TearDown() override {
        if (savedEnv)
            setenv("SUMFALL_ASSET_DIR", savedEnv->c_str(), 1);
        else
            unsetenv("SUMFALL_ASSET_DIR");
        fs::remove_all(root);
        SdlTest::TearDown();
    }
    static void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    std::string Make(const std::string& name, bool withFont) {
        const fs::path dir = root / name;
        Touch(dir / platform::SdlBackend::SPRITE_DIR / "cell.svg");
        if (withFont) Touch(dir / platform::SdlBackend::FONT_FILE);
        return dir.string();
    }

    fs::path root;
    std::string build, installed, systemFont;
    std::optional<std::string> savedEnv;
};

TEST_F(SdlPathsTest, AnInstalledTreeWithoutAFontIsTheArtFolderAndTheSystemFontIsUsed) {
    setenv("SUMFALL_ASSET_DIR", installed.c_str(), 1);
    EXPECT_EQ(platform::FindAssetDirectory(build), installed);
    EXPECT_EQ(platform::FindFontFile(installed, systemFont), systemFont);
}

TEST_F(SdlPathsTest, TheFolderOwnCopyOfTheFontComesBeforeTheSystems) {
    EXPECT_EQ(platform::FindFontFile(build, systemFont), build + "/" + platform::SdlBackend::FONT_FILE);
}

TEST_F(SdlPathsTest, NoFontAnywhereGivesNothing) {
    EXPECT_EQ(platform::FindFontFile(installed, (root / "none.ttf").string()), "");
    EXPECT_EQ(platform::FindFontFile(installed, ""), "");
    // A folder named like the font is no font.
    fs::create_directories(root / "dir.ttf");
    EXPECT_EQ(platform::FindFontFile(installed, (root / "dir.ttf").string()), "");
}

// The next place is the folder beside the test program (the build's), so only the skip itself is checked.
TEST_F(SdlPathsTest, AnEnvironmentFolderWithoutSpritesIsSkippedSayingWhy) {
    const std::string empty = (root / "empty").string();
    fs::create_directories(empty);
    setenv("SUMFALL_ASSET_DIR", empty.c_str(), 1);
    EXPECT_NE(platform::FindAssetDirectory(build), empty);
    EXPECT_TRUE(log->Contains("holds no sprites folder")) << "the skipped folder is not reported";
}

}  // namespace
}  // namespace sumfall::testing
