// Two copies of the game on one data folder, again and again, each killed at a random moment (a closed laptop, a
// crash, a power cut): every file stays readable, the progress never goes down, and no answer either copy saved
// is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Services.h"

#include "app/App.h"
#include "facts/FactRecord.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"

namespace sumfall::testing {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, just as an empty
// file does.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A child process playing headless on the folder, as `sumfall --headless --autoplay ...` would.
pid_t StartCopy(const fs::path& dir, std::uint64_t seed, bool practice, int stage) {
    // fork returns twice: the parent gets the child's id, or -1 on failure, and hands it straight
    // back for the caller to check. Only the child, which sees 0, goes on below, and it leaves
    // through _exit, so it never returns into the test runner.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child: quiet, and nothing of the parent's state.
    std::freopen("/dev/null", "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    platform::Services::Get().ResetToDefaults();
    Game::ResetInstanceForTests();
    MultiLangList::ResetInstanceForTests();
    std::vector<std::string> args = {
        "sumfall",    "--headless", "--autoplay", "--no-ads", "--seed", std::to_string(seed),
        "--data-dir", dir.string(), "--frames",   "100000"};
    if (practice) {
        args.push_back("--practice");
    } else {
        args.push_back("--stage");
        args.push_back(std::to_string(stage));
    }
    // The pointers lead into the strings of args, so args must not change from here on. The
    // closing null ends the array as in main's argv and is not counted in the size passed on.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::_exit(app::RunApp(static_cast<int>(args.size()), argv.data()));
}

// The best seen so far in one data folder, carried from round to round. The starting values let a
// folder with nothing saved yet pass.
struct Folder {
    fs::path dir;
    int progress = 1;
    int attempts = 0;
};

TEST(CopiesSoakTest, TwoHundredPairsKilledAtRandomKeepEveryFileReadableAndNothingLower) {
    std::string pattern = (fs::temp_directory_path() / "sumfall-copies-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Read only now, because mkdtemp writes the real folder name over the X's in pattern.
    const fs::path root = pattern;
    // Four folders at once, fifty rounds each: two hundred pairs.
    constexpr int FOLDERS = 4;
    constexpr int ROUNDS = 50;
    std::vector<Folder> folders(FOLDERS);
    for (int f = 0; f < FOLDERS; ++f) {
        folders[static_cast<std::size_t>(f)].dir = root / ("data" + std::to_string(f));
        fs::create_directories(folders[static_cast<std::size_t>(f)].dir);
    }
    // A fixed seed repeats the same modes, stages and delays on every run; where a kill lands in a
    // child's work still varies with the machine.
    std::mt19937 random(20270104);
    int killed = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        struct Child {
            pid_t pid;
            std::chrono::steady_clock::time_point killAt;
        };
        std::vector<Child> children;
        // Taken once before the forks, so all eight delays of a round count from the same moment.
        const auto now = std::chrono::steady_clock::now();
        for (int f = 0; f < FOLDERS; ++f)
            for (int copy = 0; copy < 2; ++copy) {
                const bool practice = std::uniform_int_distribution<int>(0, 2)(random) == 0;
                const int stage = std::uniform_int_distribution<int>(1, 4)(random);
                const pid_t pid = StartCopy(folders[static_cast<std::size_t>(f)].dir, random(), practice, stage);
                ASSERT_GT(pid, 0);
                const int ms = std::uniform_int_distribution<int>(20, 900)(random);
                children.push_back({pid, now + std::chrono::milliseconds(ms)});
            }
        // Children are taken in starting order, and a time already past does not wait: with delays
        // of 500 and then 200 ms, both are killed at about 500.
        for (Child& c : children) {
            std::this_thread::sleep_until(c.killAt);
            if (::kill(c.pid, SIGKILL) == 0) ++killed;
        }
        // Every child must be gone before the files are read; otherwise a copy could still be
        // writing during the checks or into the next round.
        for (Child& c : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(c.pid, &status, 0), c.pid);
        }
        for (Folder& folder : folders) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + folder.dir.string());
            const fs::path progress = folder.dir / Game::PROGRESS_FILE_NAME;
            // Both copies may die before the first save, which leaves nothing to compare.
            if (fs::exists(progress)) {
                // An empty or garbled file makes stoi throw, which fails the test as well.
                const int stage = std::stoi(ReadAll(progress));
                EXPECT_GE(stage, folder.progress) << "the progress went down";
                folder.progress = std::max(folder.progress, stage);
            }
            const fs::path facts = folder.dir / facts::FactRecord::FILE_NAME;
            if (!fs::exists(facts)) continue;
            facts::FactRecord record;
            std::string error;
            ASSERT_TRUE(record.FromJson(ReadAll(facts), error)) << error;
            int attempts = 0;
            // Attempts are summed over all facts: after a round that ended at 40, a total of 38
            // fails and 46 becomes the new mark.
            for (const facts::FactStats& s : record.AllStats()) attempts += s.attempts;
            EXPECT_GE(attempts, folder.attempts) << "answers saved before were lost";
            folder.attempts = std::max(folder.attempts, attempts);
            for (const auto& e : fs::directory_iterator(folder.dir))
                EXPECT_EQ(e.path().filename().string().find(".damaged"), std::string::npos)
                    << "a kill left a damaged file: " << e.path();
        }
    }
    // Guards against passing on idle children: over 500 answers from 200 pairs means more than 2.5
    // a pair on average.
    int attempts = 0;
    for (const Folder& f : folders) attempts += f.attempts;
    EXPECT_GT(attempts, 500) << "the copies played";
    EXPECT_GT(killed, 100) << "most copies were killed while playing";
    // With an error code, a failed clean-up does not throw and so cannot fail the test.
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace sumfall::testing
