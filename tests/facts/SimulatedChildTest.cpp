// The learning record judged as a teacher judges fluency: simulated children (the real bot, given a recall
// time and facts it gets wrong) play the real game on chosen days, and what the record then says of them must
// be true of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "controls/GameScreenFixture.h"
#include "facts/FactClock.h"
#include "facts/FactLadder.h"
#include "facts/FactRecord.h"
#include "game/ScreenNames.h"

namespace sumfall::testing {
namespace {

using facts::Fact;
using facts::FactLevel;
using facts::FactRecord;

// 2027-01-04, 00:00 UTC: the first day a child plays.
constexpr std::int64_t FIRST_DAY_MS = 1'799'020'800'000;
constexpr std::int64_t DAY_MS = facts::FactLadder::DAY_MS;

// The record's clock follows the engine's simulated time from the start of each session, on the day and hour
// the session is set for.
class SessionClock : public facts::FactClock {
public:
    explicit SessionClock(const platform::Engine& engine) : engine_(engine) {}
    [[nodiscard]] std::int64_t NowMs() const override {
        return startMs_ + static_cast<std::int64_t>(std::llround((engine_.Time() - startedAt_) * 1000.0));
    }
    void StartAt(std::int64_t ms) {
        startMs_ = ms;
        startedAt_ = engine_.Time();
    }

private:
    const platform::Engine& engine_;
    std::int64_t startMs_ = FIRST_DAY_MS;
    double startedAt_ = 0.0;
};

struct Child {
    int thinkMs;                   // how long it takes to recall a digit
    std::vector<Fact> wrongFirst;  // facts it gets wrong at first, every time
};

class SimulatedChildTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        clock = std::make_shared<SessionClock>(*engine);
        FactRecord::ResetInstanceForTests(clock);
    }
    void TearDown() override {
        GameScreenFixture::TearDown();
        FactRecord::ResetInstanceForTests();
    }
    static FactRecord& Record() { return FactRecord::GetInstance(); }

    // One sitting: from `hour` o'clock of day `day` (0 the first), `minutes` of play in practice or from a stage.
    void Session(const Child& child, int day, int hour, double minutes, int stage = 0) {
        clock->StartAt(FIRST_DAY_MS + day * DAY_MS + hour * 60 * 60 * 1000LL);
        if (stage > 0)
            Game::GetInstance().Load(stage);
        else
            Game::GetInstance().LoadPractice();
        engine->LoadScreenNow(screens::GAME_SCREEN);
        AutoplayOptions bot;
        bot.seed = static_cast<std::uint64_t>(day * 100 + hour);
        bot.thinkMs = child.thinkMs;
        bot.wrongFirst = child.wrongFirst;
        int screen = -1;
        // A frame of 1/20 s: the bot acts at frames, and a child's recall is measured in tenths of a second.
        const float dt = 1.0f / 20.0f;
        const int frames = static_cast<int>(minutes * 60.0 / dt);
        for (int i = 0; i < frames; ++i) {
            InstallAutoplay(*engine, bot, &screen);
            engine->Frame(dt);
            // Practice goes back to the Facts screen when the child leaves; a child who plays on starts again.
            if (stage == 0 && engine->CurrentScreenName() != screens::GAME_SCREEN) {
                Game::GetInstance().LoadPractice();
                engine->LoadScreenNow(screens::GAME_SCREEN);
            }
        }
        Record().SaveIfChanged();
    }
    [[nodiscard]] static int Mastered() {
        int n = 0;
        for (const facts::FactStats& s : Record().AllStats()) n += s.level == FactLevel::Mastered ? 1 : 0;
        return n;
    }
    [[nodiscard]] static int Answers() {
        int n = 0;
        for (const facts::FactStats& s : Record().AllStats()) n += s.attempts;
        return n;
    }
    [[nodiscard]] static int FactsTried() {
        int n = 0;
        for (const facts::FactStats& s : Record().AllStats()) n += s.Tried() ? 1 : 0;
        return n;
    }

    std::shared_ptr<SessionClock> clock;
};

// A child who needs 4.5 s to recall, at the 3 s threshold: practice waits for it, keeps it answering and keeps
// bringing new facts, though none is ever quick enough to grow.
TEST_F(SimulatedChildTest, ASlowChildPractisesTenMinutesAndMeetsNewFacts) {
    Session({4500, {}}, 0, 16, 10.0);
    std::printf("slow child: %d answers, %d facts tried\n", Answers(), FactsTried());
    EXPECT_GE(Answers(), 80);
    EXPECT_GE(FactsTried(), 20);
    for (const facts::FactStats& s : Record().AllStats()) EXPECT_LE(s.level, FactLevel::Learning);
}

// Masses of quick answers in one sitting master nothing; the same child over four days masters facts.
struct MasteryCase {
    const char* what;
    std::vector<std::pair<int, double>> sessions;  // (day, minutes)
    int stage;                                     // 0 practice
    int mastered;                                  // at least; 0: exactly none
};
class MasteryTest : public SimulatedChildTest, public ::testing::WithParamInterface<MasteryCase> {};
std::string MasteryName(const ::testing::TestParamInfo<MasteryCase>& info) {
    static const char* const names[] = {"AnHourInOneSitting", "TenMinutesOfStages", "FourDays"};
    return names[info.index];
}

TEST_P(MasteryTest, MasteryTakesDaysNotOneSitting) {
    const MasteryCase& c = GetParam();
    for (const auto& [day, minutes] : c.sessions) Session({900, {}}, day, 17, minutes, c.stage);
    std::printf("%s: %d mastered, %d answers\n", c.what, Mastered(), Answers());
    if (c.mastered == 0)
        EXPECT_EQ(Mastered(), 0);
    else
        EXPECT_GE(Mastered(), c.mastered);
}

INSTANTIATE_TEST_SUITE_P(Sittings, MasteryTest,
                         ::testing::Values(MasteryCase{"an hour of quick practice in one sitting", {{0, 60.0}}, 0, 0},
                                           MasteryCase{"ten minutes of the stages from stage 1", {{0, 10.0}}, 1, 0},
                                           MasteryCase{"fifteen minutes of quick practice on four days",
                                                       {{0, 15.0}, {1, 15.0}, {2, 15.0}, {3, 15.0}},
                                                       0,
                                                       10}),
                         MasteryName);

// The time recorded is the child's recall, not the launcher's travel.
TEST_F(SimulatedChildTest, TheRecordedTimeIsTheChildsRecallTime) {
    Session({2200, {}}, 0, 16, 5.0);
    std::vector<int> times;
    for (const facts::Attempt& a : Record().Log())
        if (a.right && a.firstTry) times.push_back(a.recallMs);
    ASSERT_GT(times.size(), 30u);
    std::sort(times.begin(), times.end());
    const int median = times[times.size() / 2];
    std::printf("recall 2.2 s: median %d ms over %zu answers\n", median, times.size());
    EXPECT_GE(median, 1900);
    EXPECT_LE(median, 2600);
}

// A child who knows everything but 7 + 8 and 6 + 9: on the days those are in practice they take at most a
// third of the answers, and the map shows them as needing work.
TEST_F(SimulatedChildTest, TwoFactsAnsweredWrongTakeAThirdAtMostAndNeedWork) {
    const Child child{1000, {{7, 8}, {6, 9}}};
    for (int day = 0; day < 5; ++day) Session(child, day, 16, 12.0);
    const Fact weak[] = {{7, 8}, {8, 7}, {6, 9}, {9, 6}};
    const int lastDay = Record().Today();
    int answers = 0;
    int weakAnswers = 0;
    for (const facts::Attempt& a : Record().Log()) {
        if (a.day != lastDay) continue;
        ++answers;
        if (std::find(std::begin(weak), std::end(weak), a.fact) != std::end(weak)) ++weakAnswers;
    }
    std::printf("7 + 8 and 6 + 9: %d of %d answers on the last day\n", weakAnswers, answers);
    ASSERT_GT(answers, 50);
    EXPECT_GT(weakAnswers, 0) << "they are in practice by the fifth day";
    EXPECT_LE(weakAnswers * 3, answers) << weakAnswers << " of " << answers;
    for (const Fact& f : weak) {
        SCOPED_TRACE(std::to_string(f.a) + " + " + std::to_string(f.b));
        EXPECT_EQ(LevelName(Record().Stats(f).level), LevelName(FactLevel::NeedsWork));
    }
}

}  // namespace
}  // namespace sumfall::testing
