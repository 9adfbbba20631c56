// The whole game on a disk that misbehaves: the data folder missing, unwritable or a file, a damaged progress
// file, a disk that fills during the save, a crash between writing and renaming. Every time the game must start,
// open the stage screen and play a stage, and the debug log must say what went wrong.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/JsonlAnalytics.h"
#include "platform/RectTransform.h"

#include "autoplay/AutoplayBot.h"
#include "reliability/RealGameFixture.h"

namespace sumfall::testing {
namespace {

namespace fs = std::filesystem;
using platform::LogLevel;

class StorageFaultsTest : public RealGameFixture {
protected:
    // A new run of the app with its storage and analytics in this data folder, as the app sets them up.
    void NewRun(const fs::path& dataDir) {
        storage = std::make_shared<platform::FileStorage>(dataDir.string());
        platform::Services::Get().SetStorage(storage);
        platform::Services::Get().SetAnalytics(std::make_shared<platform::JsonlAnalytics>(dataDir.string()));
        Game::ResetInstanceForTests();
        *log = CountingLog();
    }
    [[nodiscard]] std::string ProgressPath() const { return Game::GetInstance().UserProgressPath(); }
    void WriteProgress(const std::string& bytes) const {
        fs::create_directories(fs::path(ProgressPath()).parent_path());
        std::ofstream(ProgressPath(), std::ios::binary | std::ios::trunc) << bytes;
    }
    [[nodiscard]] std::string ReadProgress() const {
        std::ifstream in(ProgressPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
    }
    void Tap(const std::string& name) {
        platform::Object* o = engine->Find(name);
        ASSERT_NE(o, nullptr) << name;
        const platform::Rect r = o->GetComponent<platform::RectTransform>()->ScreenRect();
        const platform::Vec2 p = engine->ScreenToWindow({r.x + r.w / 2, r.y + r.h / 2});
        for (auto type : {platform::InputEvent::Type::PointerDown, platform::InputEvent::Type::PointerUp}) {
            platform::InputEvent e;
            e.type = type;
            e.pointerId = 1;
            e.x = p.x;
            e.y = p.y;
            engine->PushInput(e);
            Frames(1);
        }
    }
    // The stage screen opens up to the expected stage, stage 1 starts from its button and the bot wins it; the
    // game goes on to stage 2 whatever the disk did with the save.
    void StartAndPlay(int expectedProgress) {
        engine->LoadScreenNow(screens::STAGES_SCREEN);
        Frames(2);
        ASSERT_NE(engine->Find("StageButton1"), nullptr) << "the stage screen shows no stage buttons";
        EXPECT_EQ(Game::GetInstance().GetUserProgress(), expectedProgress);
        Tap("StageButton1");
        Frames(1);
        ASSERT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
        ASSERT_EQ(Game::GetInstance().GetCurStageID(), 1);
        for (int i = 0; i < 60 * 600 && Game::GetInstance().GetCurStageID() == 1; ++i) {
            InstallAutoplay(*engine, AutoplayOptions{5, false, {}});
            Frames(1);
        }
        EXPECT_EQ(Game::GetInstance().GetCurStageID(), 2) << "stage 1 was not won within ten simulated minutes";
        Frames(2);
        EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
        EXPECT_EQ(engine->GuardedExceptions(), 0);
    }
    [[nodiscard]] bool Logged(LogLevel level, const std::string& a, const std::string& b = "") const {
        if (log->Count(level) == 0) return false;
        for (const std::string& line : log->kept)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        return false;
    }
    [[nodiscard]] static int FilesIn(const fs::path& dir) {
        return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    [[nodiscard]] std::string Journal() const {
        std::string out;
        for (const std::string& line : log->kept) out += "\n  " + line;
        return out;
    }
};

TEST_F(StorageFaultsTest, AMissingDataFolderIsMadeAndTheGameKeepsItsProgressThere) {
    const fs::path dir = root / "not" / "yet" / "there";
    NewRun(dir);
    StartAndPlay(1);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(ReadProgress(), "2");
    EXPECT_TRUE(fs::exists(dir / "analytics.jsonl"));
    EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0) << Journal();
}

TEST_F(StorageFaultsTest, AFolderThatCannotBeMadeOrIsAFileCostsTheSavesNotThePlay) {
    // A regular file in the path stops even root, whom permission bits do not.
    std::ofstream(root / "file") << "in the way";
    NewRun(root / "file" / "data");
    StartAndPlay(1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Cannot save the progress to " + ProgressPath())) << Journal();
    EXPECT_TRUE(Logged(LogLevel::Warning, "analytics: cannot append \"Player Win\"")) << Journal();
    EXPECT_EQ(Game::GetInstance().GetUserProgress(), 2) << "the won stage stays open for this run";

    // The data folder's own name taken by a file: nothing inside can be saved, and the file is left alone.
    const fs::path taken = root / "taken";
    std::ofstream(taken) << "a file, not a folder";
    NewRun(taken);
    StartAndPlay(1);
    EXPECT_TRUE(fs::is_regular_file(taken));
    EXPECT_TRUE(Logged(LogLevel::Error, "Cannot save the progress to " + (taken / "PlayerProgress.txt").string()))
        << Journal();
    EXPECT_TRUE(Logged(LogLevel::Warning, "analytics: cannot append", taken.string())) << Journal();
    std::ifstream in(taken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a file, not a folder");
}

TEST_F(StorageFaultsTest, ADamagedProgressFileOpensStageOneWithAWarningAndTheFirstWinRepairsIt) {
    const std::string cases[] = {
        std::string("\x00\xff\xfe\x89PNG\r\n\x1a\n\x00\x00", 12),
        std::string(10 << 20, '7'),
        "999999999999",
        "-5",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content.size() > 20 ? std::to_string(content.size()) + " bytes" : content);
        NewRun(root / "data");
        WriteProgress(content);
        StartAndPlay(1);
        EXPECT_TRUE(Logged(LogLevel::Warning, ProgressPath(), "starting from stage 1")) << Journal();
        EXPECT_EQ(ReadProgress(), "2");
    }
}

TEST_F(StorageFaultsTest, AByteOrderMarkOrAWindowsLineEndIsReadAsThePlayerLeftIt) {
    for (const std::string content : {"\xEF\xBB\xBF"
                                      "7",
                                      "7\r\n"}) {
        NewRun(root / "data");
        WriteProgress(content);
        StartAndPlay(7);
        EXPECT_EQ(ReadProgress(), "7") << "winning stage 1 never lowers the progress";
        EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0) << Journal();
    }
}

TEST_F(StorageFaultsTest, ADiskThatFillsDuringTheSaveKeepsTheOldFileAndThePlayGoesOn) {
    NewRun(root / "data");
    WriteProgress("1");
    int faults = 0;
    storage->SetWriteFault([&](std::size_t) {
        ++faults;
        return false;
    });
    StartAndPlay(1);
    EXPECT_GT(faults, 0);
    EXPECT_EQ(ReadProgress(), "1");
    EXPECT_TRUE(Logged(LogLevel::Error, "Cannot save the progress to " + ProgressPath(), "No space")) << Journal();
    EXPECT_EQ(FilesIn(root / "data"), 2) << "the progress and the analytics, no temporary file";

    storage->SetWriteFault({});
    Game::GetInstance().SaveUserProgress(2);
    EXPECT_EQ(ReadProgress(), "2") << "the next save, with room on the disk, gets through";
}

TEST_F(StorageFaultsTest, ACrashBetweenWritingAndRenamingLeavesTheOldNumberWhole) {
    // The game in a child process saves 12 and dies at each crash point; the file holds 5 or 12, nothing else.
    struct CrashPoint {
        const char* name;
        bool beforeRename;
        int killAfterBytes;  // -1: not while writing
        const char* expected;
    };
    const CrashPoint points[] = {
        {"while writing", false, 0, "5"},
        {"before the rename", true, -1, "5"},
        {"no crash", false, -1, "12"},
    };
    for (const CrashPoint& point : points) {
        SCOPED_TRACE(point.name);
        NewRun(root / "data");
        WriteProgress("5");
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (point.beforeRename) storage->SetBeforeRename([] { ::raise(SIGKILL); });
            if (point.killAfterBytes >= 0)
                storage->SetWriteFault([&](std::size_t written) {
                    if (static_cast<int>(written) >= point.killAfterBytes) ::raise(SIGKILL);
                    return true;
                });
            Game::GetInstance().SaveUserProgress(12);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool crash = point.beforeRename || point.killAfterBytes >= 0;
        EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, crash);
        EXPECT_EQ(ReadProgress(), point.expected);

        // The next start reads what is there and plays; a leftover temporary file is no obstacle to saving.
        NewRun(root / "data");
        StartAndPlay(std::stoi(point.expected));
        EXPECT_EQ(ReadProgress(), point.expected);
        Game::GetInstance().SaveUserProgress(13);
        EXPECT_EQ(ReadProgress(), "13");
        // What a crash leaves is a temporary file of its own name, no obstacle to the next save.
        for (const auto& entry : fs::directory_iterator(root / "data")) {
            const std::string name = entry.path().filename().string();
            if (name != "PlayerProgress.txt" && name != "analytics.jsonl" && name != "Facts.json") {
                EXPECT_EQ(name.rfind(".PlayerProgress.txt.tmp-", 0), 0u) << name;
            }
        }
    }
}

TEST_F(StorageFaultsTest, AWonStageIsSavedTheMomentItIsWonSoClosingTheWindowKeepsIt) {
    NewRun(root / "data");
    Game::GetInstance().Load(1);
    engine->LoadScreenNow(screens::GAME_SCREEN);
    ASSERT_EQ(Game::GetInstance().GetUserProgress(), 1);
    ASSERT_EQ(ReadProgress(), "1");
    const platform::Object* winTitle = nullptr;
    for (int i = 0; i < 60 * 600 && !(winTitle && winTitle->ActiveInHierarchy()); ++i) {
        InstallAutoplay(*engine, AutoplayOptions{5, false, {}});
        Frames(1);
        winTitle = engine->Find("WinPanel");
    }
    ASSERT_TRUE(winTitle && winTitle->ActiveInHierarchy()) << "stage 1 was not won within ten simulated minutes";
    EXPECT_EQ(ReadProgress(), "2") << "saved while \"You Win\" shows";
    EXPECT_EQ(Game::GetInstance().GetCurStageID(), 1) << "the next stage has not loaded yet";

    // The window is closed now: the next start opens stage 2.
    engine.reset();
    NewRun(root / "data");
    EXPECT_EQ(Game::GetInstance().GetUserProgress(), 2);
}

TEST_F(StorageFaultsTest, FifosInTheDataFolderNeverHangTheGame) {
    // Where the progress, the analytics and the temporary file of earlier builds go: opening any of them the way
    // earlier builds did would wait for a reader for ever.
    fs::create_directories(root / "data");
    for (const char* name : {"PlayerProgress.txt", "analytics.jsonl", "PlayerProgress.txt.tmp"})
        ASSERT_EQ(::mkfifo((root / "data" / name).c_str(), 0644), 0) << name;
    NewRun(root / "data");
    StartAndPlay(1);
    EXPECT_TRUE(Logged(LogLevel::Warning, ProgressPath() + " is a FIFO", "starting from stage 1")) << Journal();
    EXPECT_TRUE(Logged(LogLevel::Warning, "analytics: cannot append", "not a regular file")) << Journal();
    EXPECT_EQ(log->Count(LogLevel::Warning), 2) << "one warning for each problem" << Journal();
    EXPECT_EQ(ReadProgress(), "2") << "the won stage replaced the FIFO with the progress";
    EXPECT_TRUE(fs::is_fifo(root / "data" / "analytics.jsonl"));
}

}  // namespace
}  // namespace sumfall::testing
