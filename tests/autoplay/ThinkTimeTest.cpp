// The bot standing in for a child who recalls in a given time, and what the learning record makes of it: the
// press comes that long after the launcher stands under the cell, the record's recall times are that long, and
// the record counts only the columns that ask a fact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "controls/Bullet.h"
#include "controls/GameScreenFixture.h"
#include "controls/Move.h"
#include "facts/FactRecord.h"
#include "game/ScreenNames.h"

namespace sumfall::testing {
namespace {

using facts::FactRecord;

constexpr float FRAME = 1.0f / 60.0f;

class ThinkTimeTest : public RecordedGameFixture {
protected:
    // One frame with the bot on the screen, the record's clock keeping up.
    void BotFrame(const AutoplayOptions& bot) {
        InstallAutoplay(*engine, bot);
        Frames(1);
        clock->Advance(1000 / 60);
    }
    // The right first tries the record timed, in ms, of one source.
    static std::vector<int> RightFirstTimes(int source) {
        std::vector<int> out;
        for (const facts::Attempt& a : FactRecord::GetInstance().Log())
            if (a.source == source && a.right && a.firstTry) out.push_back(a.recallMs);
        return out;
    }
    static int Median(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
};

// Watched from outside, frame by frame: when the launcher came under its column and when the lowest row came
// (both at the time of the frame's steps, which moved them), and the press time of every digit shot.
TEST_F(ThinkTimeTest, TheBotPressesItsThinkTimeAfterItCanAnswerWithTheLauncherUnderTheCell) {
    struct Case {
        int stage;
        int thinkMs;
    };
    // One hidden digit a row (the next row often comes down onto the launcher) and two (a walk to the second).
    // Not 0 ms: then the previous shot's flight, which a child must wait out too, is what holds the press.
    for (const Case c : {Case{1, 2200}, Case{1, 700}, Case{4, 700}, Case{4, 2200}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + std::to_string(c.thinkMs) + " ms");
        Play(c.stage);
        const AutoplayOptions bot{5, false, {}, c.thinkMs};
        std::optional<float> column;
        double columnSince = 0.0;
        // By reference, not address: a new row or bullet may be made where a gone one was.
        platform::ObjectRef lowest;
        double lowestSince = 0.0;
        std::vector<platform::ObjectRef> seen;
        int presses = 0;
        int walked = 0;
        for (int frame = 0; frame < 60 * 240 && presses < 16; ++frame) {
            BotFrame(bot);
            if (engine->CurrentScreenName() != screens::GAME_SCREEN || TheScene().IsWon()) break;
            const double stepsAt = engine->Time() - FRAME;
            const float x = Move::ColumnX(Launcher()->position().x);
            if (!column || std::fabs(*column - x) > 0.01f) {
                column = x;
                columnSince = stepsAt;
            }
            const auto rows = TheWall().Rows();
            platform::Object* now = rows.empty() ? nullptr : rows.front();
            if (now != lowest.get()) {
                lowest = now;
                lowestSince = stepsAt;
            }
            std::erase_if(seen, [](const platform::ObjectRef& r) { return !r; });
            for (platform::Object* b : engine->FindObjectsWithTag("Bullet")) {
                if (std::find(seen.begin(), seen.end(), platform::ObjectRef(b)) != seen.end()) continue;
                seen.emplace_back(b);
                const double pressed = b->GetComponent<Bullet>()->pressedAt;
                const double since = std::max(columnSince, lowestSince);
                EXPECT_GE(pressed - since, c.thinkMs / 1000.0 - 1e-6) << "press " << presses;
                EXPECT_LE(pressed - since, c.thinkMs / 1000.0 + FRAME + 1e-6) << "press " << presses;
                walked += columnSince > lowestSince;
                ++presses;
            }
        }
        EXPECT_GE(presses, 8);
        EXPECT_GT(walked, 0) << "some presses came after a walk to the column";
        EXPECT_EQ(engine->GuardedExceptions(), 0);
    }
}

// A child who recalls every sum in 2.2 s, on the first stage (played again as it is won) and in practice.
TEST_F(ThinkTimeTest, TheRecordTimesTheChildsRecallNotTheWalk) {
    struct Case {
        const char* what;
        bool practice;
        int source;
    };
    for (const Case c : {Case{"stage 1", false, 1}, Case{"practice", true, facts::PRACTICE_SOURCE}}) {
        SCOPED_TRACE(c.what);
        FactRecord::ResetInstanceForTests(clock);
        if (c.practice) {
            Game::GetInstance().LoadPractice();
            engine->LoadScreenNow(screens::GAME_SCREEN);
            Frames(2);
        } else {
            Play(1);
        }
        const AutoplayOptions bot{9, false, {}, 2200};
        for (int frame = 0; frame < 60 * 600 && RightFirstTimes(c.source).size() < 24; ++frame) {
            BotFrame(bot);
            if (!c.practice && TheScene().IsWon()) Play(1);
        }
        const std::vector<int> times = RightFirstTimes(c.source);
        ASSERT_GE(times.size(), 15u);
        const int median = Median(times);
        std::printf("[ record   ] %s, a child recalling in 2200 ms: median %d ms over %zu answers\n", c.what, median,
                    times.size());
        EXPECT_GE(median, 1900);
        EXPECT_LE(median, 2600);
        // Every answer as the child gave it, to the frame: no walk, no search for the button, nothing at once.
        EXPECT_GE(*std::min_element(times.begin(), times.end()), 2200);
        EXPECT_LE(*std::max_element(times.begin(), times.end()), 2200 + 17);
        EXPECT_EQ(engine->GuardedExceptions(), 0);
    }
}

// Stage 9 is a one-digit number plus a three-digit one: its hundreds and tens are digits copied down (a carry
// added at times) and its sums start with a carry alone now and then. None of those is a fact with a 0.
TEST_F(ThinkTimeTest, OnStageNineTheCopiedDigitsAreNotCountedAsFactsWithAZero) {
    Play(9);
    const AutoplayOptions bot{4, false, {}};
    const double start = engine->Time();
    while (engine->Time() - start < 180.0) {
        BotFrame(bot);
        if (TheScene().IsWon()) Play(9);
    }
    int attempts = 0;
    int withZero = 0;
    for (const facts::Attempt& a : FactRecord::GetInstance().Log()) {
        if (a.source != 9) continue;
        ++attempts;
        withZero += a.fact.a == 0 || a.fact.b == 0;
    }
    std::printf("[ record   ] stage 9 for 3 minutes: %d of %d attempts at a fact with a 0\n", withZero, attempts);
    ASSERT_GE(attempts, 30);
    EXPECT_LE(withZero * 4, attempts);
    EXPECT_EQ(engine->GuardedExceptions(), 0);
}

}  // namespace
}  // namespace sumfall::testing
