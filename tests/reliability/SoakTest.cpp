// The bot plays the whole game, all sixteen stages and the credits, twice in one process: the second round must
// not need more memory than the first.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime; GCC ships the library without its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "autoplay/AutoplayBot.h"
#include "reliability/RealGameFixture.h"

namespace sumfall::testing {
namespace {

// Resident memory from /proc/self/statm, in bytes.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Bytes the program holds on the heap now. Under AddressSanitizer freed blocks sit in its quarantine and still
// count as resident, so ask the sanitizer's allocator instead of the page count.
long HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

class WinCount : public platform::Analytics {
public:
    void CustomEvent(const std::string& name, const std::map<std::string, int>& values) override {
        if (name == "Player Win") ++wins[values.at("Level")];
        if (name == "Player Lose") ++losses;
    }
    std::map<int, int> wins;
    int losses = 0;
};

class SoakTest : public RealGameFixture {
protected:
    struct Round {
        double seconds = 0;
        std::uint64_t frames = 0;
        int losses = 0;
        long resident = 0;
        long heap = 0;
    };

    // From a fresh start with the progress at 1 until the credits have been shown and left for the menu.
    Round PlayRound(std::uint64_t botSeed) {
        std::ofstream(Game::GetInstance().UserProgressPath(), std::ios::trunc) << "1";
        Game::ResetInstanceForTests();
        analytics->wins.clear();
        analytics->losses = 0;
        engine->LoadScreenNow(screens::MENU_SCREEN);
        const double start = engine->Time();
        const std::uint64_t firstFrame = engine->FrameCount();
        bool creditsSeen = false;
        constexpr double LIMIT = 3 * 3600;  // simulated seconds; the bot needs about an hour
        while (engine->Time() - start < LIMIT) {
            InstallAutoplay(*engine, AutoplayOptions{botSeed, false, {}});
            engine->Frame(1.0f / 60.0f);
            const std::string& screen = engine->CurrentScreenName();
            if (screen == screens::CREDITS_SCREEN) creditsSeen = true;
            if (creditsSeen && screen == screens::MENU_SCREEN) break;
        }
        Round r;
        r.seconds = engine->Time() - start;
        r.frames = engine->FrameCount() - firstFrame;
        r.losses = analytics->losses;
        EXPECT_TRUE(creditsSeen) << "the bot did not reach the credits in " << LIMIT << " simulated seconds";
        EXPECT_EQ(engine->CurrentScreenName(), screens::MENU_SCREEN);
        for (int stage = 1; stage <= 16; ++stage) EXPECT_GE(analytics->wins[stage], 1) << "stage " << stage;
        EXPECT_EQ(Game::GetInstance().GetUserProgress(), 17);
        EXPECT_EQ(engine->GuardedExceptions(), 0);
        r.resident = ResidentBytes();
        r.heap = HeapBytes();
        return r;
    }

    std::shared_ptr<WinCount> analytics = std::make_shared<WinCount>();
};

TEST_F(SoakTest, TheBotPlaysTheWholeGameTwiceAndTheSecondRoundNeedsNoMoreMemory) {
    platform::Services::Get().SetAnalytics(analytics);
    engine->alwaysDraw = false;
    const Round first = PlayRound(1);
    const Round second = PlayRound(2);

    constexpr long MB = 1 << 20;
    for (const Round* r : {&first, &second})
        std::printf(
            "[ soak     ] round %d: %.0f simulated seconds, %llu frames, %d stages lost, resident %.1f MB, "
            "heap %.1f MB\n",
            r == &first ? 1 : 2, r->seconds, static_cast<unsigned long long>(r->frames), r->losses,
            static_cast<double>(r->resident) / MB, static_cast<double>(r->heap) / MB);
    RecordProperty("resident_kb_round1", static_cast<int>(first.resident / 1024));
    RecordProperty("resident_kb_round2", static_cast<int>(second.resident / 1024));
    EXPECT_LT(second.heap - first.heap, 1 * MB) << "the heap grew from one round to the next";
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(second.resident - first.resident, 4 * MB) << "resident memory grew from one round to the next";
#endif
}

}  // namespace
}  // namespace sumfall::testing
