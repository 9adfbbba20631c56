/*
 * Drives the app end to end by calling app::RunApp in the test process with a made-up command
 * line, then judges it by exit status, captured output and what it left on disk. Across these
 * tests 0 means the request was carried out, 2 that the options were refused, and 1 that the work
 * itself failed. The log lines on stderr are the main view into a run, so many checks look for a
 * phrase there or for its absence. Services, Game and FactRecord outlive a run, which is why the
 * fixture resets them after each test and some loops reset them between cases.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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

// Gives each test a temporary folder of its own and a way to run the app there. The helpers leave
// their results in the members, so checks on out and err must come before the next Run.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes running side by side out
        // of each other's folders.
        dir =
            std::filesystem::temp_directory_path() / ("sumfall_app_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a broken-off run with the same process id may have left. The folder is not
        // made here: a test that puts files straight into it has to create it first.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        platform::Services::Get().ResetToDefaults();
        Game::ResetInstanceForTests();
        facts::FactRecord::ResetInstanceForTests();
    }
    // Runs the app once with args as the options after the program name, replaces out and err with
    // what it printed, and returns its exit status.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "sumfall");
        // These are pointers into the strings of args, so args must not grow or change from here
        // on. The terminating null is not counted in argc: for {"--help"} argc is 2 while argv
        // holds three pointers.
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
    // The game's state lives for the whole process; a run of the app in a test starts from a fresh one that
    // keeps its progress in data.
    static void FreshGameIn(const std::string& data) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(app::PrepareDataDirectory(data, Game::PROGRESS_FILE_NAME).empty());
        // Set before the reset, so that a Game built afterwards finds this storage already in
        // place.
        platform::Services::Get().SetStorage(std::make_shared<platform::FileStorage>(data));
        Game::ResetInstanceForTests();
    }
    std::filesystem::path dir;
    std::string out;
    std::string err;
};

TEST_F(AppTest, ABadCommandLineExitsWithTwoAndTheUsageOnStderr) {
    EXPECT_EQ(Run({"--no-such-flag"}), 2);
    // A search backwards from position 0 can match only at the very start, so a result of 0 means
    // that err begins with this text.
    EXPECT_EQ(err.rfind("sumfall: unknown option '--no-such-flag'\n", 0), 0u) << err;
    EXPECT_NE(err.find("Usage: sumfall"), std::string::npos);
    EXPECT_TRUE(out.empty());
    // The option comes last here, so there is nothing after it to take as its value.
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
    // A regular file stands where a parent folder would have to be, so making the folder below it
    // fails for the superuser too, which a permission bit would not ensure.
    std::ofstream(dir / "file") << "in the way";
    const std::string blocked = (dir / "file" / "data").string();
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", blocked}), 0);
    EXPECT_NE(err.find("cannot create the data directory " + blocked), std::string::npos) << err;
    EXPECT_NE(err.find("progress will not be saved"), std::string::npos) << err;
    // One problem, one warning.
    std::size_t warnings = 0;
    // Each search starts one character past the last hit, so every occurrence is counted and the
    // loop ends at npos.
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

TEST_F(AppTest, AnUnknownFirstScreenIsABadOptionThatNamesTheScreensAndEveryNamedOneOpens) {
    // The data folder is named here as well, so that its absence afterwards shows the refusal came
    // before any folder was made.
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
        // Done for each screen, so that none starts from the Game the previous run left in the
        // process.
        FreshGameIn(data);
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--screen", screen, "--data-dir", data}), 0);
        EXPECT_EQ(err.find("error:"), std::string::npos) << err;
    }
}

TEST_F(AppTest, TheGameScreenWithoutAStagePlaysTheFurthestStageOpen) {
    struct Case {
        int saved;  // 0: a first run
        int played;
    };
    // With nothing saved stage 1 is played, and a saved 7 plays 7. A saved 17 lies past the last
    // stage and is held at 16.
    for (Case c : {Case{0, 1}, {7, 7}, {16, 16}, {17, 16}}) {
        SCOPED_TRACE(c.saved);
        // Removes the progress saved by the case before; without this the cases would depend on
        // their order.
        std::filesystem::remove_all(dir);
        const std::string data = app::ChooseDataDirectory((dir / "d").string());
        FreshGameIn(data);
        // Saved as the game saves it, wherever the game keeps it.
        if (c.saved > 0) Game::GetInstance().SaveUserProgress(c.saved);
        EXPECT_EQ(Run({"--headless", "--frames", "3", "--screen", "Scenes/GameScene", "--data-dir", data}), 0);
        EXPECT_EQ(err.find("Stage is not loaded"), std::string::npos) << err;
        // The comma after the number belongs to the match: without it "stage 1" would also be
        // found in "stage 16".
        EXPECT_NE(err.find("info: No stage asked for: playing stage " + std::to_string(c.played) + ","),
                  std::string::npos)
            << err;
        EXPECT_EQ(Game::GetInstance().GetCurStageID(), c.played);
    }
}

TEST_F(AppTest, AScreenshotThatCannotBeWrittenWhollyIsAnErrorThatSaysWhy) {
    std::filesystem::create_directories(dir / "ro");
    std::ofstream(dir / "file") << "in the way";
    // Linux lets /dev/full be opened but fails writes to it with "no space left", so the link
    // gives a full disk at a path inside the test's folder.
    std::filesystem::create_symlink("/dev/full", dir / "full.png");
    // Reading and entering stay allowed; without the write bit no new entry can be made in the
    // folder.
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        const char* what;
        std::filesystem::path shot;
        // Text the system's error message must contain.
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
        const int status = Run({"--frames", "2", "--screenshot", c.shot.string(), "--data-dir", (dir / "d").string()});
        if (!c.reason) {
            EXPECT_EQ(status, 0) << err;
            EXPECT_NE(err.find("info: Screenshot written to " + c.shot.string()), std::string::npos) << err;
            std::ifstream png(c.shot, std::ios::binary);
            // Filled with zeros first, so a file shorter than eight bytes cannot pass for a PNG.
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
        // link and would fail if a regular file had taken its place. A path that does not exist
        // passes too.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(c.shot)))
            << "no torn picture is left";
    }
    // Entries cannot be removed from a folder without write permission, so it is given back before
    // TearDown clears the tree.
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
}

// Changes the working folder for a test and goes back after it.
class ScopedWorkingFolder {
public:
    // The member is initialised before the body runs, so old_ holds the folder that was current
    // before the change.
    explicit ScopedWorkingFolder(const std::filesystem::path& to) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(to);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(old_); }
    // A copy would go back to the old folder a second time, at the end of its own life.
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path old_;
};

// What a folder holds, entry by entry: its type and, for a file, its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    // With an error code a folder that is missing or cannot be read gives an empty or shorter map
    // instead of an exception.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Links are not followed: a link is recorded as a link, so replacing it with a file shows
        // up as a difference.
        const fs::file_status st = fs::symlink_status(it->path());
        std::string what = std::to_string(static_cast<int>(st.type())) + ":";
        // Only regular files are opened. Opening a FIFO for reading would wait for a writer and
        // hang the test. Subfolders are recorded by type alone, without their contents.
        if (st.type() == fs::file_type::regular) {
            std::ifstream in(it->path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            what += std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
        }
        out[it->path().filename().string()] = what;
    }
    return out;
}

// A null device to export to. A superuser's export could replace /dev/null itself if the refusal were broken, so
// one runs with a device node of its own, made in the test's folder; anyone else cannot write in /dev at all.
std::string NullDevice() {
    // It lies beside the fixture's folder, not in it, because the export test clears that folder
    // before each case.
    const std::filesystem::path own =
        std::filesystem::temp_directory_path() / ("sumfall_app_null_" + std::to_string(::getpid()));
    if (::geteuid() != 0) return "/dev/null";
    // A node left over under this name would make mknod fail. Device 1, 3 is the null device on
    // Linux.
    std::filesystem::remove(own);
    // Where no node can be made, a link to the system's: refused without ever reaching /dev.
    if (::mknod(own.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) std::filesystem::create_symlink("/dev/null", own);
    return own.string();
}

// The export writes the record as CSV anywhere but into the game's own folder, only into a regular file or a new
// one, only from a record it could read, and touches nothing else: not the data folder, not a file that is no
// file, not another program's leftovers beside the target.
TEST_F(AppTest, ExportFactsWritesTheRecordOnlyWhereNothingOfTheGamesOrAnyoneElsesIsReplaced) {
    namespace fs = std::filesystem;
    // One export: where it goes, how it must end and what it must say. setUp runs once the
    // standard folders and files are in place, so it can add to them or spoil them.
    struct Case {
        const char* what;
        std::string target;  // relative to dir, the working folder of the run
        int status;
        const char* said;  // on stderr; nullptr for a written export
        std::function<void()> setUp = {};
        std::string dataDir = "d";
    };
    // Two hours back, so the other program's temporary file looks abandoned to anything that goes
    // by age.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const std::string nullDevice = NullDevice();
    // Removes the node on every way out of the test, but leaves the system's own device alone.
    struct RemoveNode {
        std::string path;
        ~RemoveNode() {
            if (path != "/dev/null") std::filesystem::remove(path);
        }
    } removeNode{nullDevice};
    // Targets that resolve into the data folder, by whatever spelling or link, end with 2. Those
    // that fail on the target's kind, on the write or on reading the record end with 1, and the
    // last three are written.
    const Case cases[] = {
        {"the record by name", "d/Facts.json", 2, "is inside the data folder"},
        {"the record by its full path", (dir / "d" / "Facts.json").string(), 2, "is inside the data folder"},
        {"the record by a way out and back", "out/../d/./Facts.json", 2, "is inside the data folder"},
        {"the record through a link", "facts-link.csv", 2, "is inside the data folder",
         [&] { fs::create_symlink(dir / "d" / "Facts.json", dir / "facts-link.csv"); }},
        {"the record through a linked folder", "alias/Facts.json", 2, "is inside the data folder",
         [&] { fs::create_symlink("d", dir / "alias"); }},
        {"the progress", "d/PlayerProgress.txt", 2, "is inside the data folder"},
        {"a new file in the data folder", "d/facts.csv", 2, "is inside the data folder"},
        {"a link to a new file in the data folder", "dangling.csv", 2, "is inside the data folder",
         [&] { fs::create_symlink(dir / "d" / "new.csv", dir / "dangling.csv"); }},
        {"the data folder itself", "d", 2, "is inside the data folder"},
        {"a FIFO", "out/pipe", 1, "which is a FIFO",
         [&] { ASSERT_EQ(::mkfifo((dir / "out" / "pipe").c_str(), 0644), 0); }},
        {"a device", nullDevice, 1, "which is a device"},
        {"a link to a full disk", "full.csv", 1, "not replaced",
         [&] { fs::create_symlink("/dev/full", dir / "full.csv"); }},
        {"a folder", "out", 1, "which is a folder"},
        {"a folder that is not there", "missing/f.csv", 1, "No such file or directory"},
        {"an unreadable record", "out/facts.csv", 1, "the learning record",
         [&] {
             // A folder under the record's name cannot be read as a file even by the superuser.
             fs::remove(dir / "d" / "Facts.json");
             fs::create_directory(dir / "d" / "Facts.json");
         }},
        {"a damaged record", "out/facts.csv", 1, "is damaged",
         [&] { std::ofstream(dir / "d" / "Facts.json", std::ios::trunc) << "{\"version\": 2, \"facts\": [1, 2"; }},
        {"a misspelt data folder", "out/facts.csv", 1, "does not exist", {}, "dd"},
        {"a file beside the target that another program is writing", "out/facts.csv", 0, nullptr,
         [&] {
             // The temporary stream is closed at the end of this statement, so the time set next
             // is not overwritten by a late flush.
             std::ofstream(dir / "out" / ".facts.csv.tmp-Theirs") << "not the game's";
             fs::last_write_time(dir / "out" / ".facts.csv.tmp-Theirs", old);
         }},
        {"a new file by a relative path", "facts.csv", 0, nullptr},
        {"a file there already", "out/facts.csv", 0, nullptr,
         [&] { std::ofstream(dir / "out" / "facts.csv") << "old"; }},
    };
    // The expected record, built in memory: its JSON is the input of the cases and its CSV what a
    // written export must equal.
    facts::FactRecord record;
    record.RecordAttempt({7, 8}, false, false, 3000, 4);
    record.RecordAttempt({7, 8}, true, true, 2000, 4, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir / "d");
        fs::create_directories(dir / "out");
        std::ofstream(dir / "d" / facts::FactRecord::FILE_NAME) << record.ToJson();
        std::ofstream(dir / "d" / Game::PROGRESS_FILE_NAME) << "7";
        if (c.setUp) c.setUp();
        // Both pictures are taken after setUp, so what a case prepares for itself does not count
        // as a change made by the export.
        const auto dataBefore = Snapshot(dir / "d");
        const auto outBefore = Snapshot(dir / "out");
        // Drops the record held in the process, so that one from an earlier case cannot stand in
        // for the file just written.
        facts::FactRecord::ResetInstanceForTests();

        int status = 0;
        {
            // The block puts the working folder back before the checks and before the next case
            // removes dir, which would otherwise be the current folder.
            ScopedWorkingFolder here(dir);
            status = Run({"--data-dir", c.dataDir, "--export-facts", c.target});
        }
        EXPECT_EQ(status, c.status) << err;
        EXPECT_EQ(Snapshot(dir / "d"), dataBefore) << "the data folder is never changed by an export";
        // The check follows links, so it holds for a node of the test's own and for a link to the
        // system's device.
        if (c.target == nullDevice) {
            EXPECT_TRUE(fs::is_character_file(c.target)) << "the device is still a device";
        }
        if (c.dataDir != "d") {
            EXPECT_FALSE(fs::exists(dir / c.dataDir)) << "an export makes no data folder";
        }
        if (c.said) {
            EXPECT_NE(err.find(c.said), std::string::npos) << err;
            EXPECT_NE(err.find("sumfall: "), std::string::npos) << err;
            EXPECT_EQ(err.find("Facts written"), std::string::npos) << err;
            EXPECT_EQ(Snapshot(dir / "out"), outBefore) << "nothing is made";
            EXPECT_FALSE(fs::exists(dir / "missing"));
            // Only the case that writes to this name may make it, and that case does not reach
            // this branch.
            EXPECT_FALSE(fs::exists(dir / "facts.csv"));
            continue;
        }
        const fs::path written = dir / c.target;
        std::ifstream in(written, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), record.ToCsv()) << "the record, whole";
        EXPECT_NE(err.find("info: Facts written to " + c.target), std::string::npos) << err;
        // The target is taken out of both pictures, since it may be new or replaced. What is left
        // must match, the other program's .facts.csv.tmp-Theirs included.
        auto outAfter = Snapshot(dir / "out");
        outAfter.erase("facts.csv");
        auto expectedOut = outBefore;
        expectedOut.erase("facts.csv");
        EXPECT_EQ(outAfter, expectedOut) << "nothing else beside the target is made or removed";
    }
}

TEST_F(AppTest, AWindowThatCannotOpenStopsTheStartWithOneSayingWhy) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because the setenv below may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    // The final 1 overwrites a value already set. The run leaves out --headless, so it has to open
    // a window.
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    const int status = Run({"--frames", "1", "--data-dir", (dir / "d").string()});
    // Restored before the checks, for the tests that follow in this process. A variable that was
    // not set is removed again, not left empty.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("sumfall: Cannot start the video system: "), std::string::npos) << err;
}

}  // namespace
}  // namespace sumfall::testing
