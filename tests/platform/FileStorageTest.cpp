/*
 * Runs FileStorage against real folders on disk and checks both what it reports and what it leaves
 * behind. The fixture names a temporary folder for the test and clears it before and after, but
 * does not create it, so a test that needs the folder beforehand makes it itself. Writes are
 * judged by the files found afterwards and by reading the text back, failures by their result and
 * error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FileStorage.h"

namespace sumfall::testing {
namespace {

namespace fs = std::filesystem;

class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("sumfall_storage_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileStorageTest, TheFolderComesWithItsSeparatorAndIsMadeByTheFirstWrite) {
    for (const std::string& given : {(dir / "data").string(), (dir / "data").string() + "/"}) {
        SCOPED_TRACE(given);
        // Cleared again so that the second form of the path also starts with no folder to write
        // into.
        fs::remove_all(dir);
        platform::FileStorage s(given);
        EXPECT_EQ(s.PersistentDataPath(), (dir / "data").string() + "/");
        const std::string path = s.PersistentDataPath() + "file.txt";
        ASSERT_TRUE(s.WriteTextAtomic(path, "12").ok);
        EXPECT_TRUE(fs::is_regular_file(dir / "data" / "file.txt"));
        std::string text;
        ASSERT_TRUE(s.ReadText(path, text));
        EXPECT_EQ(text, "12");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), {}), 1) << "no temporary file is left";
        ASSERT_TRUE(s.Remove(path).ok);
        EXPECT_TRUE(s.Remove(path).ok) << "removing what is not there is no failure";
        EXPECT_EQ(s.Read(path).status, platform::ReadStatus::Missing);
    }
}

TEST_F(FileStorageTest, WriteFailingHalfWayLeavesOldFileWhole) {
    platform::FileStorage s(dir.string());
    const std::string path = dir.string() + "/progress";
    ASSERT_TRUE(s.WriteTextAtomic(path, "7").ok);
    std::size_t reached = 0;
    s.SetWriteFault([&](std::size_t written) {  // the disk fills after the first chunk
        reached = written;
        // True just for the call with nothing written yet, so the first chunk goes out and the
        // next call stops the write with reached above 0.
        return written == 0;
    });
    const auto r = s.WriteTextAtomic(path, std::string(10000, '9'));
    EXPECT_GT(reached, 0u);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("No space"), std::string::npos);
    std::string text;
    ASSERT_TRUE(s.ReadText(path, text));
    EXPECT_EQ(text, "7");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "the temporary file is gone";
}

TEST_F(FileStorageTest, FailsCleanlyWhereTheFolderCannotExist) {
    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "x";
    platform::FileStorage s((dir / "blocker").string());  // a file stands where the folder should be
    const auto r = s.WriteTextAtomic((dir / "blocker" / "p.txt").string(), "1");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    std::string text;
    EXPECT_FALSE(s.ReadText((dir / "blocker" / "p.txt").string(), text));
}

TEST_F(FileStorageTest, RefusesToReadHugeFiles) {
    fs::create_directories(dir);
    const auto path = dir / "big";
    // Ten bytes over the limit; the unnamed stream closes at the end of the statement, so the
    // whole file is on disk before the read.
    std::ofstream(path) << std::string(platform::FileStorage::MAX_READ_BYTES + 10, '1');
    platform::FileStorage s(dir.string());
    std::string text;
    EXPECT_FALSE(s.ReadText(path.string(), text));
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace sumfall::testing
