/*
 * Lets a bot play a stage, mixes the sounds it set off into a buffer and measures how loud they
 * are. PlayStage gathers the cues with their times, Mix renders them through a CueMixer, and the
 * test sets limits on the figures. The cues have to be in time order, since Mix only renders
 * forward and takes its length from the last one.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/CueMixer.h"

#include "autoplay/AutoplayBot.h"
#include "controls/GameScreenFixture.h"
#include "sounds/GameSounds.h"

namespace sumfall::testing {
namespace {

constexpr int RATE = 44100;

struct Cue {
    double at;  // simulated seconds
    std::string clip;
    float volume;
};

struct MixFigures {
    int peak = 0;  // of 32767
    int fullScale = 0;
    double rmsDb = -200.0;
    // Counts both channels, so a second of sound is 2 * RATE samples.
    std::size_t samples = 0;
};

// The floor of 1e-10 keeps silence away from log10(0): it comes out as -200 dB, the same as the
// default of rmsDb.
double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-10)); }

// The sound of a bot-played stage as a player's speaker gets it: the cues the game asked for, stamped with the
// simulated time, mixed offline by the same mixer the desktop game plays through.
class StageMixTest : public GameScreenFixture {
protected:
    std::vector<Cue> PlayStage(int stage, AutoplayOptions bot, const char* endEvent) {
        std::vector<Cue> cues;
        platform::Services::Get().random().Seed(bot.seed);  // as `--seed` does for the game and its bot
        Play(stage);
        // Sounds from the opening of the stage are dropped, as the cue times count from start
        // below.
        backend->played.clear();
        double endAt = -1.0;
        const double start = engine->Time();
        // Runs until endAt once the end event has set it; 300 simulated seconds is the limit for a
        // stage that never ends.
        while (engine->Time() - start < 300.0 && (endAt < 0.0 || engine->Time() < endAt)) {
            InstallAutoplay(*engine, bot);
            Frames(1);
            for (const auto& p : backend->played) cues.push_back({engine->Time() - start, p.clip, p.volume});
            backend->played.clear();
            // The stage's last cue, the fanfare or the loss, plays out too.
            if (endAt < 0.0 && analytics->Count(endEvent) > 0) endAt = engine->Time() + 1.5;
        }
        EXPECT_GT(endAt, 0.0) << endEvent << " never came";
        return cues;
    }

    static MixFigures Mix(const std::vector<Cue>& cues) {
        platform::CueMixer mixer(RATE);
        const GameSounds sounds;
        for (const auto& name : sounds.ClipNames())
            mixer.AddClip(name, sounds.Synthesize(name, RATE), sounds.IsLeadCue(name));
        // The buffer goes on for two seconds after the last cue so that it can ring out. A last
        // cue at 10 s gives 12 * 44100 frames of two samples each.
        const double end = cues.empty() ? 0.0 : cues.back().at + 2.0;
        std::vector<std::int16_t> out(static_cast<std::size_t>(end * RATE) * 2);
        std::size_t done = 0;
        // Renders only from done up to the given frame, so cues that share a frame add no sound
        // between them, and a frame past the buffer is cut to its end.
        auto renderTo = [&](std::size_t frame) {
            frame = std::min(frame, out.size() / 2);
            if (frame <= done) return;
            mixer.Render(out.data() + done * 2, static_cast<int>(frame - done), 2);
            done = frame;
        };
        for (const Cue& c : cues) {
            // The stretch before the cue has to be rendered first, or the cue would be heard too
            // early. A cue at 0.5 s starts at frame 22050.
            renderTo(static_cast<std::size_t>(std::lround(c.at * RATE)));
            EXPECT_NE(mixer.Play(c.clip, c.volume), platform::CueMixer::Start::Unknown) << c.clip;
        }
        renderTo(out.size() / 2);

        MixFigures f;
        double squares = 0.0;
        for (std::int16_t s : out) {
            const int a = std::abs(static_cast<int>(s));
            f.peak = std::max(f.peak, a);
            // The lowest sample, -32768, has the size 32768, hence the comparison with >= and the
            // wider type.
            if (a >= 32767) ++f.fullScale;
            squares += static_cast<double>(s) * s;
        }
        f.samples = out.size();
        if (!out.empty()) f.rmsDb = Db(std::sqrt(squares / static_cast<double>(out.size())) / 32767.0);
        return f;
    }
};

TEST_F(StageMixTest, ABotPlayedStageNeverClipsStaysUnderMinusOneDecibelAndIsHeard) {
    struct Case {
        const char* name;
        int stage;
        AutoplayOptions bot;
        const char* end;
    };
    for (const Case& c : {Case{"stage 1 won", 1, {1, false, {}}, "Player Win"},
                          Case{"stage 1 lost on wrong digits", 1, {3, true, {}}, "Player Lose"}}) {
        SCOPED_TRACE(c.name);
        // PlayStage takes any recorded end event as the end of its stage, so one left from an
        // earlier stage could stop it too soon.
        analytics->events.clear();
        const std::vector<Cue> cues = PlayStage(c.stage, c.bot, c.end);
        const MixFigures f = Mix(cues);
        std::printf("[ mix      ] %s: %zu cues over %.1f s, peak %.2f dBFS, RMS %.2f dBFS, %d full-scale samples\n",
                    c.name, cues.size(), static_cast<double>(f.samples) / 2 / RATE, Db(f.peak / 32767.0), f.rmsDb,
                    f.fullScale);
        EXPECT_EQ(f.fullScale, 0);
        // -1 dB is about 0.891 of full scale, so the peak may reach 29203.
        EXPECT_LE(Db(f.peak / 32767.0), -1.0);
        EXPECT_GT(f.rmsDb, -24.0) << "the mix is all but silent";
    }
}

}  // namespace
}  // namespace sumfall::testing
