// What the game shows, frame by frame, over whole bot-played stages, held against a recorded fingerprint.
// A change that should not alter the picture (a restructuring, a faster path) must leave these as they are;
// one that means to alter it records the new values with SUMFALL_UPDATE_FINGERPRINTS=1 and says why.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "autoplay/AutoplayBot.h"
#include "controls/GameScreenFixture.h"

namespace sumfall::testing {
namespace {

constexpr const char* RECORD = SUMFALL_TEST_DATA_DIR "/draw-fingerprints.txt";

class Fnv {
public:
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    // Rounded to 1/1024 so the same picture reached by arithmetic in another order still matches.
    void Add(float v) {
        const auto q = static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1024.0));
        Add(&q, sizeof q);
    }
    void Add(const std::string& s) {
        Add(s.data(), s.size());
        Add(static_cast<float>(s.size()));
    }
    void Add(const platform::Rect& r) { Add(r.x), Add(r.y), Add(r.w), Add(r.h); }
    void Add(const platform::Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    [[nodiscard]] std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

void AddList(Fnv& f, const platform::DrawList& list) {
    f.Add(list.clear);
    f.Add(list.viewport);
    for (const platform::DrawCommand& c : list.commands) {
        f.Add(static_cast<float>(static_cast<int>(c.kind)));
        f.Add(c.rect);
        f.Add(c.rotation);
        f.Add(c.color);
        f.Add(c.sprite);
        f.Add(c.text);
        f.Add(c.fontPx);
    }
}

std::map<std::string, std::string> ReadRecord() {
    std::map<std::string, std::string> out;
    std::ifstream in(RECORD);
    std::string name, value;
    while (in >> name >> value) out[name] = value;
    return out;
}

class DrawListFingerprintTest : public GameScreenFixture {
protected:
    // The fingerprint of every frame of a stage played by the bot from its start.
    std::string PlayAndFingerprint(int stage, const AutoplayOptions& bot, int frames) {
        Play(stage);
        Fnv f;
        for (int i = 0; i < frames; ++i) {
            InstallAutoplay(*engine, bot);
            Frames(1);
            AddList(f, backend->last());
        }
        std::ostringstream hex;
        hex << std::hex << f.value();
        return hex.str();
    }
};

TEST_F(DrawListFingerprintTest, WholeStagesDrawAsRecorded) {
    struct Case {
        const char* name;
        int stage;
        AutoplayOptions bot;
    };
    const Case cases[] = {
        {"stage1-win", 1, {1, false, {}}},    {"stage1-loss", 1, {3, true, {}}},    {"stage8-win", 8, {8, false, {}}},
        {"stage12-win", 12, {12, false, {}}}, {"stage16-win", 16, {16, false, {}}},
    };
    // About 45 simulated seconds: the bot wins (or loses) and the next screen has come up.
    constexpr int FRAMES = 2700;
    const bool update = std::getenv("SUMFALL_UPDATE_FINGERPRINTS") != nullptr;
    const auto recorded = ReadRecord();
    std::ostringstream now;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from a fresh run of the game: no score or lives carried over from the case before.
        Game::ResetInstanceForTests();
        platform::Services::Get().random().Seed(7);
        const std::string print = PlayAndFingerprint(c.stage, c.bot, FRAMES);
        now << c.name << ' ' << print << '\n';
        EXPECT_EQ(engine->GuardedExceptions(), 0);
        if (!update) {
            ASSERT_TRUE(recorded.count(c.name)) << "no fingerprint recorded in " << RECORD;
            EXPECT_EQ(print, recorded.at(c.name))
                << "the frames drawn differ from the recorded ones; if that is meant, run the test with "
                   "SUMFALL_UPDATE_FINGERPRINTS=1 and commit "
                << RECORD;
        }
    }
    if (update) std::ofstream(RECORD) << now.str();
}

}  // namespace
}  // namespace sumfall::testing
