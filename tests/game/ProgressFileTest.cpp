#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/FileStorage.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "game/Game.h"

namespace sumfall {
namespace {

namespace fs = std::filesystem;
using platform::FileStorage;
using platform::LogLevel;
using platform::Services;
using platform::fakes::RecordingLog;

// The progress file on a real disk, in a fresh temporary folder per test.
class ProgressFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().ResetToDefaults();
        std::string pattern = (fs::temp_directory_path() / "sumfall-progress-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        log = std::make_shared<RecordingLog>();
        Services::Get().SetLog(log);
        UseDataDirectory(root / "data");
    }
    void TearDown() override {
        Services::Get().ResetToDefaults();
        Game::ResetInstanceForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A new run of the app with this data directory.
    void UseDataDirectory(const fs::path& dir) {
        storage = std::make_shared<FileStorage>(dir.string());
        Services::Get().SetStorage(storage);
        Game::ResetInstanceForTests();
    }
    static Game& game() { return Game::GetInstance(); }
    // Beside the data directory, not inside it.
    fs::path File() const { return root / "dataPlayerProgress.txt"; }

    void Write(const std::string& bytes) const {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    [[nodiscard]] std::string Read() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Anything in the temporary folder besides the data directory and the progress file.
    [[nodiscard]] int StrayFiles() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path() != root / "data" && entry.path() != File()) ++n;
        return n;
    }
    [[nodiscard]] int Lines(LogLevel level, const std::string& fragment) const {
        int n = 0;
        for (const auto& [l, text] : log->lines)
            if (l == level && text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    fs::path root;
    std::shared_ptr<FileStorage> storage;
    std::shared_ptr<RecordingLog> log;
};

TEST_F(ProgressFileTest, PathJoinsDataDirectoryAndFileNameWithoutSeparator) {
    EXPECT_EQ(game().UserProgressPath(), (root / "data").string() + "PlayerProgress.txt");
    (void)game().GetUserProgress();
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(root / "data" / "PlayerProgress.txt"));
}

TEST_F(ProgressFileTest, FirstRunOpensStageOneAndWritesIt) {
    // Nothing on the first line is a first run too.
    for (const char* before : {"", "\n5", "\xEF\xBB\xBF", "\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(before)));
        Write(before);
        UseDataDirectory(root / "data");
        EXPECT_EQ(game().GetUserProgress(), 1);
        EXPECT_EQ(Read(), "1");
    }
    fs::remove(File());
    UseDataDirectory(root / "data");
    EXPECT_EQ(game().GetUserProgress(), 1);
    EXPECT_EQ(Read(), "1") << "a missing file too";
    EXPECT_FALSE(log->HasProblems());
}

TEST_F(ProgressFileTest, ReadsTheFirstLineAsTheProgress) {
    const std::pair<const char*, int> cases[] = {
        {"5", 5},
        {"5\nmore text", 5},
        {"5\r\n9", 5},
        {"5\r9", 5},
        {"\xEF\xBB\xBF"
         "7",
         7},
        {" \t12 ", 12},
        {"+3", 3},
        {"17", 17},
        {"18", 18},
        {"99", 99},
        {"2147483647", 2147483647},
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(content)));
        Write(content);
        UseDataDirectory(root / "data");
        EXPECT_EQ(game().GetUserProgress(), expected);
        EXPECT_EQ(Read(), content) << "reading never rewrites the file";
    }
    EXPECT_FALSE(log->HasProblems());
}

TEST_F(ProgressFileTest, DamagedFileOpensStageOneWithAWarningAndIsLeftAlone) {
    const std::string cases[] = {
        "abc",
        "0",
        "-5",
        "-0",
        "999999999999",
        "2147483648",
        "5x",
        "x5",
        "1 2",
        "   ",
        "+-1",
        "--1",
        "+",
        std::string("\x01\x02\xff\xfe", 4),
        std::string("5\0", 2),
        "\xEF\xBB\xBF"
        "0",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(::testing::PrintToString(content));
        Write(content);
        UseDataDirectory(root / "data");
        log->lines.clear();

        EXPECT_EQ(game().GetUserProgress(), 1);
        EXPECT_EQ(Lines(LogLevel::Warning, File().string()), 1) << "the warning names the file";
        EXPECT_EQ(Read(), content) << "not overwritten until the next save";

        EXPECT_EQ(game().GetUserProgress(), 1);
        EXPECT_EQ(log->lines.size(), 1u) << "read once per run";

        game().SaveUserProgress(2);
        EXPECT_EQ(Read(), "2");
    }
}

TEST_F(ProgressFileTest, UnreadableFileCountsAsDamaged) {
    const std::string huge = "5" + std::string(FileStorage::MAX_READ_BYTES, ' ');
    Write(huge);
    EXPECT_EQ(game().GetUserProgress(), 1);
    EXPECT_EQ(Lines(LogLevel::Warning, File().string()), 1);
    EXPECT_EQ(fs::file_size(File()), huge.size());
}

TEST_F(ProgressFileTest, ReadOncePerRun) {
    Write("5");
    EXPECT_EQ(game().GetUserProgress(), 5);
    Write("9");
    EXPECT_EQ(game().GetUserProgress(), 5);
    UseDataDirectory(root / "data");
    EXPECT_EQ(game().GetUserProgress(), 9) << "the next run reads the file again";
}

TEST_F(ProgressFileTest, SavingRaisesTheProgressAndNeverLowersIt) {
    Write("5");
    ASSERT_EQ(game().GetUserProgress(), 5);
    game().SaveUserProgress(6);
    EXPECT_EQ(Read(), "6");
    game().SaveUserProgress(4);
    EXPECT_EQ(Read(), "6") << "the cached maximum is written";
    EXPECT_EQ(game().GetUserProgress(), 6);
    game().SaveUserProgress(17);
    EXPECT_EQ(Read(), "17") << "winning the last stage";
    EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(ProgressFileTest, SaveBeforeAnyReadKeepsAHigherSavedProgress) {
    Write("7");
    game().SaveUserProgress(3);
    EXPECT_EQ(Read(), "7");
    EXPECT_EQ(game().GetUserProgress(), 7);

    fs::remove(File());
    UseDataDirectory(root / "data");
    game().SaveUserProgress(3);
    EXPECT_EQ(Read(), "3");
}

TEST_F(ProgressFileTest, FailedWriteKeepsTheOldFileAndTheProgressInMemory) {
    Write("5");
    ASSERT_EQ(game().GetUserProgress(), 5);
    int failures = 1;
    storage->SetWriteFault([&](std::size_t) { return failures-- <= 0; });

    EXPECT_NO_THROW(game().SaveUserProgress(6));
    EXPECT_EQ(Read(), "5") << "the old file stays whole";
    EXPECT_EQ(StrayFiles(), 0);
    EXPECT_EQ(game().GetUserProgress(), 6);
    EXPECT_EQ(Lines(LogLevel::Error, File().string()), 1) << "the error names the file";

    game().SaveUserProgress(6);
    EXPECT_EQ(Read(), "6") << "the next save tries again";
}

TEST_F(ProgressFileTest, UnwritablePlaceNeitherThrowsNorLosesTheRun) {
    std::ofstream(root / "blocker") << "a regular file where a folder should be";
    UseDataDirectory(root / "blocker" / "data");
    const std::string path = (root / "blocker" / "data").string() + "PlayerProgress.txt";

    int progress = 0;
    EXPECT_NO_THROW(progress = game().GetUserProgress());
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(Lines(LogLevel::Error, path), 1);

    EXPECT_NO_THROW(game().SaveUserProgress(4));
    EXPECT_EQ(game().GetUserProgress(), 4);
    EXPECT_EQ(Lines(LogLevel::Error, path), 2);
}

}  // namespace
}  // namespace sumfall
