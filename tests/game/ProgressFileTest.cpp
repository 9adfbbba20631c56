/*
 * Runs the game's progress saving against real files in a temporary folder and checks the bytes
 * left on disk, the files left around them, the log lines and the stage reported. A test usually
 * puts bytes in place with Write, starts a run with UseDataDirectory, calls GetUserProgress or
 * SaveUserProgress, then compares the results through Read, Kept, StrayFiles and Lines. The game
 * is a singleton that reaches disk and log through Services, so the fixture keeps pointers to the
 * same storage and log objects and can set faults on the one and count lines in the other.
 * Progress is cached for a run, so bytes written behind the game's back count only after a new run
 * or at the next save.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
    // The recording log goes in after the reset, which would otherwise drop it, and the data
    // folder exists before the first run is pointed at it. A failed ASSERT here makes gtest skip
    // the test body.
    void SetUp() override {
        Services::Get().ResetToDefaults();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the
        // real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "sumfall-progress-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        log = std::make_shared<RecordingLog>();
        Services::Get().SetLog(log);
        fs::create_directories(root / "data");
        UseDataDirectory(root / "data");
    }
    // Resetting the game keeps this test's cached progress out of the next one. The error_code
    // overload of remove_all reports a failed clean-up without throwing.
    void TearDown() override {
        Services::Get().ResetToDefaults();
        Game::ResetInstanceForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A new run of the app with this data folder.
    void UseDataDirectory(const fs::path& dir) { UseDataDirectory(dir.string()); }
    // Takes the text as it stands, so a test can pass trailing separators. The new storage is
    // installed before the old game is dropped, so the next game() starts on it. Faults set on the
    // previous storage go with it, but the log is kept, and its lines add up until a test clears
    // them.
    void UseDataDirectory(const std::string& dir) {
        storage = std::make_shared<FileStorage>(dir);
        Services::Get().SetStorage(storage);
        Game::ResetInstanceForTests();
    }
    // Looked up at every call, because UseDataDirectory resets the instance and a reference kept
    // from before would belong to the earlier run.
    static Game& game() { return Game::GetInstance(); }
    fs::path File() const { return root / "data" / "PlayerProgress.txt"; }
    // Where earlier builds kept it: beside the folder.
    fs::path OldFile() const { return root / "dataPlayerProgress.txt"; }

    // Goes round the game and its storage, so it works while a fault is set. The stream closes on
    // return, which flushes the bytes before the game looks at the file.
    void Write(const std::string& bytes) const {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Binary mode keeps line ends and NUL bytes as they are. A missing file gives an empty string,
    // just as an empty file does.
    [[nodiscard]] std::string Read() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Anything besides the progress file in the data folder, and anything besides the folder beside it.
    [[nodiscard]] int StrayFiles() const {
        int n = 0;
        // The data folder itself is passed over here and its entries are counted by the second
        // loop. Neither loop goes deeper, and damaged copies count as strays too.
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path() != root / "data") ++n;
        for (const auto& entry : fs::directory_iterator(root / "data"))
            if (entry.path() != File()) ++n;
        return n;
    }
    // The texts of the damaged copies kept beside a file, oldest first (N counts up within a day).
    [[nodiscard]] static std::vector<std::string> Kept(const fs::path& file) {
        std::vector<std::pair<std::string, std::string>> found;
        const std::string prefix = file.filename().string() + ".damaged-";
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 can match only at the start, so this is a "starts with" test.
            if (name.rfind(prefix, 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            found.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        // Shorter names come first because plain text order would put a counter of 10 before 9;
        // with the rest of the name equally long, "-9" is one character shorter than "-10" and
        // sorts ahead of it.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
        });
        std::vector<std::string> texts;
        for (auto& [name, text] : found) texts.push_back(std::move(text));
        return texts;
    }
    // Lets a test that loops over cases begin each one without copies from the case before, which
    // Kept would otherwise return as well.
    static void RemoveKept(const fs::path& file) {
        const std::string prefix = file.filename().string() + ".damaged-";
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path());
    }
    // Counts log lines, not occurrences within a line. An empty fragment is found in any text, so
    // it counts all lines of that level.
    [[nodiscard]] int Lines(LogLevel level, const std::string& fragment) const {
        int n = 0;
        for (const auto& [l, text] : log->lines)
            if (l == level && text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    fs::path root;
    // The same object the game gets through Services, so a fault set here hits the game's own
    // reads and writes.
    std::shared_ptr<FileStorage> storage;
    std::shared_ptr<RecordingLog> log;
};

// The old path is the folder and file names run together, "data" + "PlayerProgress.txt", so
// trailing separators must be gone before it is formed: "data//" still has to give
// "dataPlayerProgress.txt".
TEST_F(ProgressFileTest, TheFileIsInsideTheDataFolderGivenWithOrWithoutASeparator) {
    for (const std::string& dir :
         {(root / "data").string(), (root / "data").string() + "/", (root / "data").string() + "//"}) {
        SCOPED_TRACE(dir);
        UseDataDirectory(dir);
        EXPECT_EQ(game().UserProgressPath(), File().string());
        EXPECT_EQ(game().OldProgressPath(), OldFile().string());
        (void)game().GetUserProgress();
        EXPECT_EQ(Read(), "1");
        EXPECT_FALSE(fs::exists(OldFile()));
        // Without this the next spelling would find the "1" written for this one, and the check of
        // Read would prove nothing.
        fs::remove(File());
    }
}

// In both cases the read itself writes "1" at once and logs no problem, unlike a damaged file,
// which reading leaves untouched.
TEST_F(ProgressFileTest, OnlyAMissingOrEmptyFileIsAFirstRun) {
    Write("");
    EXPECT_EQ(game().GetUserProgress(), 1);
    EXPECT_EQ(Read(), "1");
    fs::remove(File());
    UseDataDirectory(root / "data");
    EXPECT_EQ(game().GetUserProgress(), 1);
    EXPECT_EQ(Read(), "1") << "a missing file too";
    EXPECT_FALSE(log->HasProblems());
}

TEST_F(ProgressFileTest, ReadsTheStageAndKeepsAnythingButThePlainNumberAsideBeforeTheNextSave) {
    // Contents with NUL bytes are built with an explicit length, since a plain literal would end
    // at the first NUL. The byte order mark is a literal of its own because a hex escape would
    // swallow a following digit such as 7.
    const std::pair<std::string, int> cases[] = {
        {"5", 5},
        {"17", 17},
        {"18", 18},
        {"99", 99},
        {"2147483647", 2147483647},
        // Not as the game writes it: the first line that holds a stage number is the progress, and the file is
        // kept aside before the save writes the plain number over it.
        {"5\nmore text", 5},
        {"5\r\n9", 5},
        {"5\r9", 5},
        {"\xEF\xBB\xBF"
         "7",
         7},
        {" \t12 ", 12},
        {"+3", 3},
        {"007", 7},
        {"12\n", 12},
        // A blank first line, or damage before the number, never lowers the progress.
        {"\n12", 12},
        {"\r\n\r\n12\r\n", 12},
        {"abc\n0\n-4\n9", 9},
        {std::string("12\0\0\0", 5), 12},
        {std::string("\0\0\n12", 5), 12},
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(content));
        RemoveKept(File());
        Write(content);
        UseDataDirectory(root / "data");
        log->lines.clear();
        EXPECT_EQ(game().GetUserProgress(), expected);
        EXPECT_EQ(Read(), content) << "reading never rewrites the file";
        EXPECT_FALSE(log->HasProblems()) << "the stage was read: nothing to warn about";

        // 3 is no higher than any stage in the table, so the file must end up holding the expected
        // stage as a plain number.
        game().SaveUserProgress(3);
        EXPECT_EQ(Read(), std::to_string(std::max(expected, 3))) << "never lowered";
        // Plain means the exact text the game would write: "5" for 5 is plain and leaves no copy,
        // while "007" for 7 or "12\n" for 12 is read correctly but still kept aside, with one info
        // line.
        const bool plain = content == std::to_string(expected);
        EXPECT_EQ(Kept(File()), plain ? std::vector<std::string>{} : std::vector<std::string>{content});
        EXPECT_EQ(Lines(LogLevel::Info, "kept as " + File().string() + ".damaged-"), plain ? 0 : 1);
        EXPECT_FALSE(log->HasProblems());
    }
}

TEST_F(ProgressFileTest, DamagedFileOpensStageOneWithAWarningAndIsLeftAlone) {
    // None of these holds a line that is a whole stage number from 1 to 2147483647. "2147483648"
    // is one too many for an int, and "5x" does not count as 5.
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
        std::string("5\x01", 2),
        "\xEF\xBB\xBF"
        "0",
        // A blank first line is no first run when anything is in the file: it may be a damaged save.
        "\n0",
        "\r\n",
        "\n",
        "\xEF\xBB\xBF",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(::testing::PrintToString(content));
        RemoveKept(File());
        Write(content);
        UseDataDirectory(root / "data");
        log->lines.clear();

        EXPECT_EQ(game().GetUserProgress(), 1);
        EXPECT_EQ(Lines(LogLevel::Warning, File().string()), 1) << "the warning names the file";
        EXPECT_EQ(Read(), content) << "not overwritten until the next save";
        EXPECT_TRUE(Kept(File()).empty()) << "nor copied by reading";

        EXPECT_EQ(game().GetUserProgress(), 1);
        // The second call added no line, so it was answered from the cache and did not report the
        // damage again.
        EXPECT_EQ(log->lines.size(), 1u) << "read once per run";

        game().SaveUserProgress(2);
        EXPECT_EQ(Read(), "2");
        EXPECT_EQ(Kept(File()), std::vector<std::string>{content}) << "kept aside before it was written over";
        // The copy is reported as a warning here because no stage could be read; where one could,
        // the same message is only information.
        EXPECT_EQ(Lines(LogLevel::Warning, "kept as " + File().string() + ".damaged-"), 1);
    }
}

TEST_F(ProgressFileTest, AHugeFileIsReadFromItsStartAndItsStartKeptAside) {
    // The cases are built from twice this limit, so more than half of each file lies beyond what
    // is read, and any stage has to be found near the start.
    const std::size_t limit = FileStorage::MAX_READ_BYTES;
    const std::pair<std::string, int> cases[] = {
        {"12" + std::string(2 * limit, ' '), 12},
        {"12\n" + std::string(2 * limit, 'x'), 12},
        {"\n12\n" + std::string(2 * limit, '\0'), 12},
        {std::string(2 * limit, 'x'), 1},
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(content.substr(0, 8)));
        RemoveKept(File());
        Write(content);
        UseDataDirectory(root / "data");
        log->lines.clear();
        EXPECT_EQ(game().GetUserProgress(), expected);
        // Size alone is no reason to warn: the case that is all x shows no stage and opens at 1
        // with a warning, while those that start with 12 are read quietly.
        EXPECT_EQ(Lines(LogLevel::Warning, File().string() + " is larger than"), expected == 1 ? 1 : 0);
        EXPECT_EQ(fs::file_size(File()), content.size()) << "reading leaves it as it is";

        game().SaveUserProgress(3);
        EXPECT_EQ(Read(), std::to_string(std::max(expected, 3))) << "the stage at its start is never lowered";
        const std::vector<std::string> kept = Kept(File());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0], content.substr(0, limit)) << "its first bytes, as many as are ever read";
        EXPECT_EQ(
            Lines(expected == 1 ? LogLevel::Warning : LogLevel::Info, "first " + std::to_string(limit) + " bytes"), 1);
    }
}

// The damage is written over the previous save in the same folder, so the copies pile up. Saving 2
// gives "2" over "junk", but "12" over "\n12", because the stage that can still be read is higher.
TEST_F(ProgressFileTest, EachDamagedFileIsKeptUnderANameOfItsOwnAndNeverWrittenOver) {
    // The third holds no number: stage 12 is lost with it, but its text is kept as the others are.
    const std::pair<std::string, int> damage[] = {{"junk", 2}, {"\n12", 12}, {"more junk", 2}};
    std::vector<std::string> kept;
    for (const auto& [content, expected] : damage) {
        SCOPED_TRACE(::testing::PrintToString(content));
        Write(content);
        UseDataDirectory(root / "data");
        game().SaveUserProgress(2);
        EXPECT_EQ(Read(), std::to_string(expected));
        kept.push_back(content);
        EXPECT_EQ(Kept(File()), kept) << "every copy so far, each as it was";
        game().SaveUserProgress(2);
        EXPECT_EQ(Kept(File()).size(), kept.size()) << "the plain number written is no damage";
    }
    for (const auto& entry : fs::directory_iterator(root / "data"))
        EXPECT_EQ(entry.path().filename().string().rfind("PlayerProgress.txt", 0), 0u)
            << "each copy is named after the progress file: " << entry.path();
}

TEST_F(ProgressFileTest, ADamagedFileThatCannotBeKeptAsideIsNotWrittenOver) {
    Write("\n12");
    ASSERT_EQ(game().GetUserProgress(), 12);
    // The fault is set after the read, so 12 is already known. It refuses every write, the copy
    // included, and without a copy the save must leave the damaged file in place.
    storage->SetWriteFault([](std::size_t) { return false; });  // the disk is full
    game().SaveUserProgress(13);
    EXPECT_EQ(Read(), "\n12");
    EXPECT_TRUE(Kept(File()).empty()) << "no torn copy";
    EXPECT_EQ(Lines(LogLevel::Error, "could not be kept aside"), 1);
    EXPECT_EQ(game().GetUserProgress(), 13) << "the raised progress stays for this run";

    storage->SetWriteFault({});
    // The run already holds 13, so this save raises nothing, yet it must still write, because the
    // file is behind the memory.
    game().SaveUserProgress(13);
    EXPECT_EQ(Read(), "13");
    EXPECT_EQ(Kept(File()), std::vector<std::string>{"\n12"});
}

// Two copies of the game as two processes: while one holds the folder, the other's save waits, then reads what
// the first wrote, so the higher stage is kept.
TEST_F(ProgressFileTest, ASaveWaitsForAnotherCopyOfTheGameThatHoldsTheFolder) {
    Write("3");
    ASSERT_EQ(game().GetUserProgress(), 3);
    // The pipe tells the parent that the child holds the lock. Without it the parent might save
    // first and never have to wait.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it does not return into gtest or run TearDown, which
    // would delete the folder under the parent.
    if (child == 0) {
        ::close(ready[0]);
        FileStorage other((root / "data").string());
        // The lock has to stay in scope across the sleep and the write; released earlier, it would
        // let the parent save before the 9 is on disk.
        auto lock = other.LockFolder();
        ssize_t ignored = ::write(ready[1], "L", 1);
        (void)ignored;
        // Long enough for the parent to be waiting at the lock; the outcome does not depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const bool ok = other.WriteTextAtomic(File().string(), "9").ok;
        ::_exit(ok ? 0 : 1);
    }
    ::close(ready[1]);
    // The parent has closed its own write end, so if the child dies before sending its byte, the
    // read returns 0 and the test fails instead of hanging.
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    // The parent's cached stage is 3. Had the save read the file before waiting, it would write 4
    // over the child's 9.
    game().SaveUserProgress(4);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(game().GetUserProgress(), 9) << "the save read what the other copy wrote while it waited";
    EXPECT_EQ(Read(), "9");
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

// With nothing cached yet, the save has to look at the file itself: 7 on disk beats the 3 passed
// in. When there is no file, 3 is written directly.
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
    // Fails the first write only: failures-- yields 1, so the test is false, and on the next call
    // it yields 0, so the write goes through. The counter is captured by reference and must
    // outlive the storage's use of the fault.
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
    // No folder can be made below a regular file, so the data folder is impossible to create,
    // whatever rights the test runs with.
    std::ofstream(root / "blocker") << "a regular file where a folder should be";
    UseDataDirectory(root / "blocker" / "data");
    const std::string path = (root / "blocker" / "data" / "PlayerProgress.txt").string();

    int progress = 0;
    EXPECT_NO_THROW(progress = game().GetUserProgress());
    EXPECT_EQ(progress, 1);
    // The read finds no file and fails to write the first "1", which gives one error. The log is
    // not cleared, so the failed save below brings the count to 2.
    EXPECT_EQ(Lines(LogLevel::Error, path), 1);

    EXPECT_NO_THROW(game().SaveUserProgress(4));
    EXPECT_EQ(game().GetUserProgress(), 4);
    EXPECT_EQ(Lines(LogLevel::Error, path), 2);
}

TEST_F(ProgressFileTest, WhatIsNoFileAtThePlaceIsDamageThatNeitherBlocksNorIsReplacedByReading) {
    // Each is read without blocking, opens stage 1 with a warning, is left as it is by the reading, and the
    // next save either writes a file where the game looks or says why not, never touching what a link points to.
    struct Case {
        const char* name;
        // Puts the odd entry at the given path. An ASSERT that fails inside leaves only the
        // lambda, though the test is still marked as failed.
        std::function<void(const fs::path& at)> make;
        const char* said;
        bool saved;  // the next save gets "2" through
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "a FIFO", true},
        {"a link to nothing", [this](const fs::path& at) { fs::create_symlink(root / "gone", at); },
         "which does not exist", true},
        {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, "a device", false},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "a folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole folder is rebuilt because the last entry may be a folder or a link. "gone" is
        // removed as well, since a save through the dangling link can create it, and the link
        // would no longer point to nothing.
        fs::remove_all(root / "data");
        fs::remove_all(root / "gone");
        fs::create_directories(root / "data");
        c.make(File());
        // symlink_status looks at the link and not at its target, so a link swapped for a regular
        // file shows as a change of type.
        const auto type = fs::symlink_status(File()).type();
        UseDataDirectory(root / "data");
        log->lines.clear();

        EXPECT_EQ(game().GetUserProgress(), 1);
        EXPECT_EQ(Lines(LogLevel::Warning, File().string() + " is "), 1);
        EXPECT_EQ(Lines(LogLevel::Warning, c.said), 1);
        EXPECT_EQ(fs::symlink_status(File()).type(), type) << "reading replaced it";

        game().SaveUserProgress(2);
        if (c.saved) {
            std::string text;
            // Goes through the storage because a plain stream, as in Read, would block on opening
            // a FIFO if the save had left it in place.
            EXPECT_TRUE(storage->ReadText(File().string(), text));
            EXPECT_EQ(text, "2");
            EXPECT_EQ(Lines(LogLevel::Error, ""), 0);
        } else {
            EXPECT_EQ(Lines(LogLevel::Error, "Cannot save the progress to " + File().string()), 1);
            EXPECT_EQ(fs::symlink_status(File()).type(), type);
        }
        if (type == fs::file_type::symlink) {
            EXPECT_TRUE(fs::is_symlink(File())) << "a link stays a link";
        }
    }
}

TEST_F(ProgressFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    Write("9");
    // The fault is limited to this one path, so reads of other files, such as the one beside the
    // folder, are not affected.
    storage->SetReadFault([this](const std::string& path) { return path == File().string(); });
    EXPECT_EQ(game().GetUserProgress(), 1);
    EXPECT_EQ(Lines(LogLevel::Warning, File().string()), 1);
    // The game cannot tell whether the file holds more than 2, so it must refuse the save.
    // Afterwards the same run reads the 9, keeps it over 3 and takes it into memory.
    game().SaveUserProgress(2);
    EXPECT_EQ(Read(), "9") << "it may hold more than this run knows";
    EXPECT_EQ(Lines(LogLevel::Error, "Cannot save the progress to " + File().string()), 1);

    storage->SetReadFault({});
    game().SaveUserProgress(3);
    EXPECT_EQ(Read(), "9") << "once it can be read, the larger number stays";
    EXPECT_EQ(game().GetUserProgress(), 9);
}

TEST_F(ProgressFileTest, ASaveNeverUndoesWhatAnotherCopyOfTheGameSaved) {
    Write("3");
    ASSERT_EQ(game().GetUserProgress(), 3);
    Write("9");  // a second copy, or a synced folder, got further meanwhile
    // The cache still says 3, so writing the larger of 3 and 4 would lose the 9. The save must
    // read the file again and also raise the run's own progress to 9.
    game().SaveUserProgress(4);
    EXPECT_EQ(Read(), "9");
    EXPECT_EQ(game().GetUserProgress(), 9);
    game().SaveUserProgress(10);
    EXPECT_EQ(Read(), "10");

    Write("junk");  // damage holds no number: the run's own is written
    game().SaveUserProgress(2);
    EXPECT_EQ(Read(), "10");
}

TEST_F(ProgressFileTest, ALinkedProgressFileStaysALinkAndItsTargetIsReplaced) {
    fs::create_directories(root / "synced");
    // The second link is relative and is resolved from the folder that holds it: "../synced" seen
    // from root/data is root/synced. Resolving it from the working directory would miss the
    // target.
    for (const fs::path& link : {root / "synced" / "progress.txt", fs::path("../synced/progress.txt")}) {
        SCOPED_TRACE(link.string());
        // Put back to 5 because the first round leaves 6 in the target. The remove that follows
        // deletes the link itself, not what it points to.
        std::ofstream(root / "synced" / "progress.txt") << "5";
        fs::remove(File());
        fs::create_symlink(link, File());
        UseDataDirectory(root / "data");
        EXPECT_EQ(game().GetUserProgress(), 5);
        game().SaveUserProgress(6);
        EXPECT_TRUE(fs::is_symlink(File()));
        EXPECT_EQ(Read(), "6");
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "synced"), fs::directory_iterator()), 1)
            << "no temporary file is left beside the target";
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "data"), fs::directory_iterator()), 1);
    }
    EXPECT_FALSE(log->HasProblems());
}

TEST_F(ProgressFileTest, TemporaryFilesAreNewEachTimeAndWhatIsLeftAtTheirPlaceIsNeverOpened) {
    // Earlier builds always used NAME.tmp: a FIFO there would block the save, a link would be written through.
    const fs::path oldTemp = root / "data" / "PlayerProgress.txt.tmp";
    // If the save opened this FIFO for writing, it would wait for a reader that never comes, and
    // the test would hang.
    ASSERT_EQ(::mkfifo(oldTemp.c_str(), 0644), 0);
    std::ofstream(root / "victim") << "keep me";
    // Shaped like the names of the other leftovers but pointing at a file outside the folder, so
    // any write through it would show up as a changed "victim".
    const fs::path linked = root / "data" / ".PlayerProgress.txt.tmp-linked";
    fs::create_symlink(root / "victim", linked);
    // A leftover of a save that died long ago goes; a fresh one may be another copy's save under way and stays.
    const fs::path stale = root / "data" / ".PlayerProgress.txt.tmp-Stale1";
    const fs::path fresh = root / "data" / ".PlayerProgress.txt.tmp-Fresh1";
    std::ofstream(stale) << "4";
    std::ofstream(fresh) << "4";
    // Only the age differs between the two leftovers; name pattern and content are alike, so the
    // age must decide which one is removed.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));

    game().SaveUserProgress(7);
    EXPECT_EQ(Read(), "7");
    EXPECT_FALSE(log->HasProblems());
    EXPECT_TRUE(fs::is_fifo(oldTemp));
    std::ifstream victim(root / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep me");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "data"), fs::directory_iterator()), 4)
        << "the progress, the FIFO, the link and the fresh file: nothing of this save";
}

TEST_F(ProgressFileTest, AFileBesideTheFolderFromAnEarlierBuildIsMovedInOnceKeepingTheLarger) {
    struct Case {
        const char* old;
        const char* inside;  // nullptr: no file inside yet
        const char* expected;
        bool oldStays;
        int infos;
        int warnings;
        const char* keptBeside;  // the old file's text kept aside beside the folder; nullptr: nothing kept
        const char* keptInside;  // the text kept aside inside; nullptr: nothing kept
    };
    // The larger stage wins and the old file goes: 5 beside 3 gives 5, 5 beside 8 gives 8. An old
    // file that shows no stage stays where it is with a warning. In the "\n5" rows the old path
    // appears in two info lines, as the file is both kept aside and moved.
    const Case cases[] = {
        {"5", nullptr, "5", false, 1, 0, nullptr, nullptr},
        {"5", "3", "5", false, 1, 0, nullptr, nullptr},
        {"5", "8", "8", false, 1, 0, nullptr, nullptr},
        {"5", "junk", "5", false, 1, 0, nullptr, "junk"},
        {"", nullptr, "1", false, 1, 0, nullptr, nullptr},
        {"junk", nullptr, "1", true, 0, 1, nullptr, nullptr},
        {"junk", "4", "4", true, 0, 1, nullptr, nullptr},
        // A damaged old file that still shows its stage is moved in, and kept aside before it goes.
        {"\n5", nullptr, "5", false, 2, 0, "\n5", nullptr},
        {"\n5", "9", "9", false, 2, 0, "\n5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.old)) + " beside, " + (c.inside ? c.inside : "nothing") +
                     " inside");
        fs::remove(File());
        RemoveKept(File());
        RemoveKept(OldFile());
        std::ofstream(OldFile()) << c.old;
        if (c.inside) Write(c.inside);
        UseDataDirectory(root / "data");
        log->lines.clear();
        EXPECT_EQ(game().GetUserProgress(), std::stoi(c.expected));
        EXPECT_EQ(Read(), c.expected);
        EXPECT_EQ(fs::exists(OldFile()), c.oldStays);
        EXPECT_EQ(Lines(LogLevel::Info, OldFile().string()), c.infos);
        EXPECT_EQ(Lines(LogLevel::Warning, OldFile().string()), c.warnings);
        EXPECT_EQ(Kept(OldFile()), c.keptBeside ? std::vector<std::string>{c.keptBeside} : std::vector<std::string>{});
        EXPECT_EQ(Kept(File()), c.keptInside ? std::vector<std::string>{c.keptInside} : std::vector<std::string>{});

        // A second run on the same folder must find the move finished: same stage, and no further
        // info line about the old file, even where a damaged one stayed.
        UseDataDirectory(root / "data");
        log->lines.clear();
        EXPECT_EQ(game().GetUserProgress(), std::stoi(c.expected));
        EXPECT_EQ(Lines(LogLevel::Info, OldFile().string()), 0) << "moved once";
        // Clears the damaged old files that stay in place; where the file has already been moved,
        // remove does nothing and does not throw.
        fs::remove(OldFile());
    }
}

TEST_F(ProgressFileTest, AnEarlierBuildsFileThatCannotBeMovedIsStillPlayedFrom) {
    std::ofstream(OldFile()) << "6";
    // With a folder in the progress file's place the move cannot succeed, so stage 6 has to come
    // from the old file, which must stay because it is the only copy of the progress.
    fs::create_directory(File());  // nothing can be written at the new place
    EXPECT_EQ(game().GetUserProgress(), 6);
    EXPECT_EQ(Lines(LogLevel::Warning, "Cannot move the progress file " + OldFile().string()), 1);
    std::ifstream old(OldFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "6") << "kept for the next try";
}

}  // namespace
}  // namespace sumfall
