/*
 * Runs the storage class on a real folder under the system's temporary directory and checks both
 * what its calls return and what they leave on disk. The tests cover atomic writes and reads with
 * their size limit, the folder lock held between two processes, copies of damaged records, and
 * links between data files. The fixture gives each test a folder path with nothing at it, so a
 * test makes the folder itself unless a missing one is the point. Results are mostly read back
 * with plain streams and directory listings rather than through the storage, and counting a
 * folder's entries is how leftover temporary files are noticed.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/FileStorage.h"

namespace sumfall::testing {
namespace {

namespace fs = std::filesystem;

class FileStorageTest : public ::testing::Test {
protected:
    // The process number and the test's name make the path, so test programs running side by side
    // don't delete each other's folders. Removing comes first because an aborted run may have left
    // a folder of that name; where there is none, remove_all does nothing.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sumfall_storage_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A file that can't be opened gives an empty string, the same as an empty file. Links are
    // followed, so this shows the content a link leads to.
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The mask drops the file type bits: 0100600 for a private regular file becomes 0600. If stat
    // fails, the zeroed struct makes the result 0 beside the failed expectation.
    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    }
    fs::path dir;
};

TEST_F(FileStorageTest, TheFolderComesWithItsSeparatorAndIsMadeByTheFirstWrite) {
    // The same folder is given without and with the final slash, and both must yield one slash. It
    // is removed at the start of each pass, so the second write has to make it again too.
    for (const std::string& given : {(dir / "data").string(), (dir / "data").string() + "/"}) {
        SCOPED_TRACE(given);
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
    // Returning false makes the write fail as a full disk would. The call with 0 bytes written
    // passes and a later one does not; reached keeps the count of the last call, so a value above
    // 0 proves that the failure came midway and not before the first byte.
    s.SetWriteFault([&](std::size_t written) {  // the disk fills after the first chunk
        reached = written;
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
    // The unnamed stream is closed at the end of this statement, so the file is on disk before the
    // storage is used.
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
    // Ten bytes over the limit. ReadText must then return false and leave text empty, unlike Read,
    // which hands over the beginning of such a file.
    std::ofstream(path) << std::string(platform::FileStorage::MAX_READ_BYTES + 10, '1');
    platform::FileStorage s(dir.string());
    std::string text;
    EXPECT_FALSE(s.ReadText(path.string(), text));
    EXPECT_TRUE(text.empty());
}

TEST_F(FileStorageTest, AFileTooLargeToReadGivesItsBeginning) {
    fs::create_directories(dir);
    const auto path = dir / "big";
    const std::string start = "12\n";
    // The file holds 3 + 2 * MAX_READ_BYTES bytes, so a result of exactly MAX_READ_BYTES that
    // begins with "12" and a line break is the front of the file, cut at the limit.
    std::ofstream(path) << start << std::string(2 * platform::FileStorage::MAX_READ_BYTES, 'x');
    platform::FileStorage s(dir.string());
    const platform::ReadResult r = s.Read(path.string());
    EXPECT_EQ(r.status, platform::ReadStatus::TooLarge);
    ASSERT_EQ(r.text.size(), platform::FileStorage::MAX_READ_BYTES);
    EXPECT_EQ(r.text.substr(0, start.size()), start);
    EXPECT_NE(r.error.find("larger than"), std::string::npos);
}

// A second copy of the game, as its own process, waits at LockFolder while the first holds the folder.
TEST_F(FileStorageTest, TheFolderLockMakesASecondProcessWaitUntilTheFirstLetsGo) {
    // The folder has to exist before the lock is asked for, since LockFolder makes none.
    fs::create_directories(dir);
    platform::FileStorage s(dir.string());
    auto held = s.LockFolder();
    ASSERT_NE(held, nullptr);

    // The pipe is made before the fork so that both processes have it. Each closes the end it
    // doesn't use; with the parent's write end closed, a child that dies early makes the parent's
    // read return 0 instead of blocking forever.
    int toParent[2];
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit: returning would let it go on with the remaining tests
    // and run TearDown, deleting the folder under the parent.
    if (child == 0) {
        ::close(toParent[0]);
        platform::FileStorage mine(dir.string());
        // Sent before the lock is asked for, so the parent knows the child is running. Without it,
        // the silence the parent checks for could just mean a child that had not started.
        ssize_t ignored = ::write(toParent[1], "w", 1);  // about to ask for the lock
        auto lock = mine.LockFolder();
        ignored = ::write(toParent[1], lock ? "L" : "0", 1);
        (void)ignored;
        ::_exit(0);
    }
    ::close(toParent[1]);
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    EXPECT_EQ(c, 'w');
    // Nothing must come while this process holds the lock: the child is waiting for it.
    pollfd waiting{toParent[0], POLLIN, 0};
    // A result of 0 means 300 ms passed with nothing to read. An early "L" or "0", or the pipe
    // closing because the child ended, would give 1.
    EXPECT_EQ(::poll(&waiting, 1, 300), 0) << "the second process got the folder while the first held it";
    held.reset();
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    EXPECT_EQ(c, 'L') << "once let go, the second process holds it";
    ::close(toParent[0]);
    int status = 0;
    // The child exits without running the destructor of its lock, so its hold lasts until the
    // process ends. Waiting for that comes before the folder is locked again below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(s.LockFolder(), nullptr) << "and, let go again, the folder can be held once more";
}

TEST_F(FileStorageTest, NoLockWhereThereIsNoFolderToHold) {
    EXPECT_EQ(platform::FileStorage((dir / "missing").string()).LockFolder(), nullptr);
    EXPECT_EQ(platform::FileStorage("").LockFolder(), nullptr);
    EXPECT_FALSE(fs::exists(dir / "missing")) << "asking for the lock makes no folder";
}

TEST_F(FileStorageTest, SetAsideMakesANewFileEachTimeWithThePermissionsOfTheDamagedOne) {
    fs::create_directories(dir);
    platform::FileStorage s(dir.string());
    const fs::path record = dir / "Facts.json";
    std::ofstream(record) << "{broken";
    // Whatever the umask: a private record gives a private copy, a shared one a shared copy.
    const mode_t umaskBefore = ::umask(0);
    ::chmod(record.c_str(), 0600);
    // With a umask of 0 nothing narrows a new file's mode, so 0600 here has to come from the
    // record.
    const auto first = s.SetAside(record.string(), "{broken");
    ::umask(077);
    ::chmod(record.c_str(), 0644);
    // The umask of 077 would cut a file created as 0644 down to 0600, so the copy's mode can't be
    // left to creation alone. The text also differs from what the record holds, which shows that
    // the copy is made from the argument.
    const auto second = s.SetAside(record.string(), "{broken again");
    ::umask(umaskBefore);

    // Checked only after the umask is put back: a failed ASSERT returns at once and would leave
    // 077 in force for later tests.
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_NE(first.keptAs, second.keptAs);
    for (const auto& kept : {first.keptAs, second.keptAs}) {
        const std::string name = fs::path(kept).filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::path(kept).parent_path(), dir) << "kept beside the record";
        ASSERT_EQ(name.rfind("Facts.json.damaged-", 0), 0u);
        const std::string rest = name.substr(std::string("Facts.json.damaged-").size());  // YYYYMMDD-N
        // Eight digits, a hyphen and at least one digit make 10 characters. Being an ASSERT, it
        // also keeps rest[8] within the string.
        ASSERT_GE(rest.size(), 10u);
        EXPECT_EQ(rest.find_first_not_of("0123456789"), 8u);
        EXPECT_EQ(rest[8], '-');
    }
    EXPECT_EQ(first.keptAs.back(), '1');
    EXPECT_EQ(second.keptAs.back(), '2');
    EXPECT_EQ(Slurp(first.keptAs), "{broken") << "the first copy is never written over";
    EXPECT_EQ(Slurp(second.keptAs), "{broken again");
    EXPECT_EQ(Mode(first.keptAs), 0600u);
    EXPECT_EQ(Mode(second.keptAs), 0644u);

    // No file at the path: private.
    const auto orphan = s.SetAside((dir / "gone.txt").string(), "text");
    ASSERT_TRUE(orphan.ok) << orphan.error;
    EXPECT_EQ(Mode(orphan.keptAs), 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 4) << "the record and three copies, nothing else";
}

TEST_F(FileStorageTest, SetAsideNeverOpensWhatStandsAtTheNameItWouldTake) {
    fs::create_directories(dir);
    platform::FileStorage s(dir.string());
    const fs::path record = dir / "Facts.json";
    std::ofstream(record) << "{broken";
    // A first copy reveals the date part of the name. It takes number 1, so dropping the last
    // character leaves the stem for the names after it.
    const auto probe = s.SetAside(record.string(), "first");
    ASSERT_TRUE(probe.ok);
    const std::string stem = probe.keptAs.substr(0, probe.keptAs.size() - 1);  // ...-YYYYMMDD-
    // The next two names: a link to another file and a FIFO.
    std::ofstream(dir / "victim") << "keep me";
    // Opening the link for writing would reach victim, and opening the FIFO would block until
    // something read from it. With 1 to 3 taken, the next copy has to be number 4.
    fs::create_symlink(dir / "victim", stem + "2");
    ASSERT_EQ(::mkfifo((stem + "3").c_str(), 0644), 0);

    const auto kept = s.SetAside(record.string(), "second");
    ASSERT_TRUE(kept.ok) << kept.error;
    EXPECT_EQ(kept.keptAs, stem + "4");
    EXPECT_EQ(Slurp(kept.keptAs), "second");
    EXPECT_EQ(Slurp(dir / "victim"), "keep me");
    EXPECT_EQ(Slurp(probe.keptAs), "first");
}

TEST_F(FileStorageTest, ACopyThatCannotBeWrittenWhollyIsRemovedAndSaysWhy) {
    fs::create_directories(dir);
    platform::FileStorage s(dir.string());
    // The same half-way failure as in the atomic write test. No record exists here, so the folder
    // must end up with no entries at all.
    s.SetWriteFault([](std::size_t written) { return written == 0; });
    const auto kept = s.SetAside((dir / "Facts.json").string(), std::string(10000, 'x'));
    EXPECT_FALSE(kept.ok);
    EXPECT_NE(kept.error.find("No space"), std::string::npos) << kept.error;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 0) << "no torn copy is left";
}

// One of the game's files linked to another (Facts.json -> PlayerProgress.txt) would make the record's save write
// over the progress. Links out of the folder are a player's choice (a synced folder) and keep working.
TEST_F(FileStorageTest, AWriteThroughALinkToAnotherOfTheDataFoldersFilesIsRefused) {
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "synced");
    std::ofstream(dir / "data" / "PlayerProgress.txt") << "12";
    fs::create_symlink("/no/such/place", dir / "elsewhere");
    struct Case {
        const char* what;
        fs::path link;  // what Facts.json points to
        bool refused;
    };
    // Relative targets are resolved from the link's own folder, data: "../data/PlayerProgress.txt"
    // comes back to the progress file, while "../synced/New.json" ends outside. Other.json doesn't
    // exist, so that link is refused for where it leads, not for what it would overwrite.
    const Case cases[] = {
        {"by name", "PlayerProgress.txt", true},
        {"by its full path", dir / "data" / "PlayerProgress.txt", true},
        {"by a way out and back", "../data/PlayerProgress.txt", true},
        {"to a name not made yet", "Other.json", true},
        {"to a file outside", dir / "synced" / "Facts.json", false},
        {"to a new file outside", "../synced/New.json", false},
    };
    for (const std::string& folder : {(dir / "data").string(), (dir / "data").string() + "/"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + folder);
            const fs::path facts = dir / "data" / "Facts.json";
            // Removes the link of the previous case, not its target; create_symlink fails where a
            // name is already taken.
            fs::remove(facts);
            fs::create_symlink(c.link, facts);
            platform::FileStorage s(folder);
            const auto r = s.WriteTextAtomic(facts.string(), "{}");
            EXPECT_EQ(r.ok, !c.refused) << r.error;
            EXPECT_EQ(Slurp(dir / "data" / "PlayerProgress.txt"), "12");
            // The link must survive an accepted write as well: the new content goes to the file it
            // points to instead of replacing the link.
            EXPECT_TRUE(fs::is_symlink(facts));
            if (c.refused) {
                EXPECT_NE(r.error.find("another of the game's files"), std::string::npos) << r.error;
                EXPECT_FALSE(fs::exists(dir / "data" / "Other.json"));
            } else {
                EXPECT_EQ(Slurp(facts), "{}");
            }
            for (const auto& entry : fs::directory_iterator(dir / "data"))
                EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        }
    }
    // The folder given through a link of its own is the same folder.
    fs::create_symlink(dir / "data", dir / "alias");
    fs::remove(dir / "data" / "Facts.json");
    fs::create_symlink("PlayerProgress.txt", dir / "data" / "Facts.json");
    // As text, the alias and data paths differ, yet the link still leads to a file of the same
    // folder, so the write must be refused.
    platform::FileStorage aliased((dir / "alias").string());
    EXPECT_FALSE(aliased.WriteTextAtomic((dir / "alias" / "Facts.json").string(), "{}").ok);
    EXPECT_EQ(Slurp(dir / "data" / "PlayerProgress.txt"), "12");
}

// Leftover temporary names are cleaned up only in the game's own folder: elsewhere they may be another program's.
TEST_F(FileStorageTest, LeftoverTemporaryFilesOutsideTheDataFolderAreNeverRemoved) {
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "out");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    // Both names fit a temporary file of facts.csv, and both are equally old. The writes into out
    // also end at a facts.csv, so only the folder sets the two leftovers apart.
    const fs::path theirs = dir / "out" / ".facts.csv.tmp-Theirs";
    const fs::path ours = dir / "data" / ".facts.csv.tmp-Stale1";
    for (const fs::path& p : {theirs, ours}) {
        std::ofstream(p) << "another program's";
        // Set after the stream has closed, because writing would make the file new again.
        fs::last_write_time(p, old);
    }
    // An export: no folder of its own.
    ASSERT_TRUE(platform::FileStorage("").WriteTextAtomic((dir / "out" / "facts.csv").string(), "a,b").ok);
    EXPECT_TRUE(fs::exists(theirs));
    // A game file linked out of the data folder.
    fs::create_symlink(dir / "out" / "facts.csv", dir / "data" / "linked.csv");
    platform::FileStorage data((dir / "data").string());
    ASSERT_TRUE(data.WriteTextAtomic((dir / "data" / "linked.csv").string(), "c,d").ok);
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_EQ(Slurp(dir / "out" / "facts.csv"), "c,d");
    // In the data folder, a save's own leftover of long ago goes.
    ASSERT_TRUE(data.WriteTextAtomic((dir / "data" / "facts.csv").string(), "e,f").ok);
    EXPECT_FALSE(fs::exists(ours));
}

}  // namespace
}  // namespace sumfall::testing
