#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/DataDirectory.h"

namespace sumfall::testing {
namespace {

// Sets an environment variable for the test and puts the old value back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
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
    const char* name_;
    std::optional<std::string> old_;
};

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root =
            std::filesystem::temp_directory_path() / ("sumfall_data_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(DataDirectoryTest, FlagThenEnvironmentThenTheUsersDataFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
    {
        ScopedEnv env("SUMFALL_DATA_DIR", (root / "env/").string());
        EXPECT_EQ(app::ChooseDataDirectory((root / "flag//").string()), (root / "flag").string());
        EXPECT_EQ(app::ChooseDataDirectory(""), (root / "env").string());
    }
    ScopedEnv unset("SUMFALL_DATA_DIR", std::nullopt);
    EXPECT_EQ(app::ChooseDataDirectory(""), (root / "xdg" / "Sumfall" / "Sumfall").string());
}

TEST_F(DataDirectoryTest, ARelativeDirectoryIsMadeAbsolute) {
    const std::string chosen = app::ChooseDataDirectory("some/./where/");
    EXPECT_EQ(chosen, (std::filesystem::current_path() / "some" / "where").string());
}

TEST_F(DataDirectoryTest, PreparingCreatesTheDirectoryOrSaysWhyNot) {
    const std::string nested = (root / "a" / "b").string();
    EXPECT_EQ(app::PrepareDataDirectory(nested), "");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(app::PrepareDataDirectory(nested), "");  // already there

    std::ofstream(root / "file") << "x";
    const std::string blocked = (root / "file" / "data").string();
    EXPECT_NE(app::PrepareDataDirectory(blocked).find("cannot create the data directory " + blocked),
              std::string::npos);
    EXPECT_NE(app::PrepareDataDirectory("").find("--data-dir"), std::string::npos);
}

}  // namespace
}  // namespace sumfall::testing
