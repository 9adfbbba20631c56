/*
 * Checks how the data directory is chosen and then made ready, using real folders under a root
 * made for each test in the system's temporary directory. The choosing tests steer the result
 * through environment variables, so the scopes and order of the ScopedEnv objects decide what the
 * code under test sees. The preparing tests first lay out a blocking file or a link, then read the
 * returned list of problems, where an empty list means success.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/DataDirectory.h"

namespace sumfall::testing {
namespace {

// Sets an environment variable for the test and puts the old value back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer hold it afterwards.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass string literals.
    const char* name_;
    // Empty if the variable was not set, which the destructor tells apart from one set to an empty
    // string.
    std::optional<std::string> old_;
};

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root =
            std::filesystem::temp_directory_path() / ("sumfall_data_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder with the same process id and test
        // name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(DataDirectoryTest, FlagThenEnvironmentThenTheUsersDataFolderEachWithItsSeparator) {
    // Stays set for the whole test, so the flag and SUMFALL_DATA_DIR are shown to win over it.
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
    {
        ScopedEnv env("SUMFALL_DATA_DIR", (root / "env").string());
        EXPECT_EQ(app::ChooseDataDirectory((root / "flag//").string()), (root / "flag").string() + "/");
        EXPECT_EQ(app::ChooseDataDirectory((root / "flag").string()), (root / "flag").string() + "/");
        EXPECT_EQ(app::ChooseDataDirectory(""), (root / "env").string() + "/");
    }
    // Leaving the block brought back whatever the shell had set, so the variable has to be unset
    // explicitly.
    ScopedEnv unset("SUMFALL_DATA_DIR", std::nullopt);
    EXPECT_EQ(app::ChooseDataDirectory(""), (root / "xdg" / "Sumfall" / "Sumfall").string() + "/");
}

TEST_F(DataDirectoryTest, AnEmptyOrRelativeXdgDataHomeIsIgnored) {
    ScopedEnv unset("SUMFALL_DATA_DIR", std::nullopt);
    ScopedEnv home("HOME", (root / "home").string());
    const std::string fallback = (root / "home" / ".local" / "share" / "Sumfall" / "Sumfall").string() + "/";
    // The number is how many messages the value must cause: unset and empty pass silently, a
    // relative path is reported once.
    const std::pair<std::optional<std::string>, std::size_t> cases[] = {
        {std::nullopt, 0}, {"", 0}, {"relative/data", 1}, {".", 1}};
    for (const auto& [value, notes] : cases) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", value);
        std::vector<std::string> said;
        EXPECT_EQ(app::ChooseDataDirectory("", &said), fallback);
        ASSERT_EQ(said.size(), notes);
        if (notes) {
            EXPECT_NE(said[0].find("XDG_DATA_HOME=" + *value + " is not an absolute path"), std::string::npos);
        }
    }
    // These two are destroyed before the outer home, so HOME first returns to the test's folder
    // and then to its real value.
    ScopedEnv noHome("HOME", "");
    ScopedEnv xdg("XDG_DATA_HOME", "");
    EXPECT_EQ(app::ChooseDataDirectory(""), "") << "never a folder at the root of the file system";
}

TEST_F(DataDirectoryTest, ARelativeDirectoryIsMadeAbsolute) {
    const std::string chosen = app::ChooseDataDirectory("some/./where/");
    EXPECT_EQ(chosen, (std::filesystem::current_path() / "some" / "where").string() + "/");
}

TEST_F(DataDirectoryTest, PreparingCreatesTheDirectoryOrSaysWhyNot) {
    const std::string nested = (root / "a" / "b").string() + "/";
    EXPECT_TRUE(app::PrepareDataDirectory(nested, "p.txt").empty());
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(app::PrepareDataDirectory(nested, "p.txt").empty());  // already there
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(nested), {}), 0) << "the check leaves nothing";

    // The temporary stream closes at the end of the statement. A plain file then stands where a
    // parent folder is needed, which stops even root.
    std::ofstream(root / "file") << "x";
    const std::string blocked = (root / "file" / "data").string() + "/";
    const auto problems = app::PrepareDataDirectory(blocked, "p.txt");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot create the data directory " + blocked), std::string::npos);
    ASSERT_EQ(app::PrepareDataDirectory("", "p.txt").size(), 1u);
    EXPECT_NE(app::PrepareDataDirectory("", "p.txt")[0].find("--data-dir"), std::string::npos);
}

TEST_F(DataDirectoryTest, ALinkedProgressFileIsCheckedWhereItsTargetIs) {
    // Permission bits do not stop root, so the unwritable place is one that is not there.
    const std::string dir = (root / "data").string() + "/";
    std::filesystem::create_directories(dir);
    // The target comes first, the link second. The link dangles, since its target's folder does
    // not exist yet.
    std::filesystem::create_symlink(root / "unmounted" / "p.txt", root / "data" / "p.txt");
    const auto problems = app::PrepareDataDirectory(dir, "p.txt");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is a link into " + (root / "unmounted").string()), std::string::npos) << problems[0];

    // Only the folder is made, not p.txt itself: a link whose target can still be created is no
    // problem.
    std::filesystem::create_directories(root / "unmounted");
    EXPECT_TRUE(app::PrepareDataDirectory(dir, "p.txt").empty());
}

}  // namespace
}  // namespace sumfall::testing
