#include "sounds/GameSounds.h"

#include <functional>
#include <map>

#include "platform/ClipSynth.h"
#include "platform/Services.h"

namespace sumfall {

namespace {

using platform::Clip;
using platform::NoiseBurst;
using platform::Note;
using platform::Wave;

// Equal-tempered pitches used below.
constexpr float E4 = 329.63f, G4 = 392.00f;
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.25f, G5 = 783.99f, A5 = 880.00f;
constexpr float C6 = 1046.50f, E6 = 1318.51f, G6 = 1567.98f;
constexpr float DS4 = 311.13f, CS4 = 277.18f;

Clip Fire(int rate) {
    // A quick "pew": a soft square diving two octaves, with a breath of noise at the muzzle.
    Clip c(0.18f, rate);
    c.Add(Note{.length = 0.18f,
               .fromHz = 1100.0f,
               .toHz = 260.0f,
               .gain = 0.6f,
               .wave = Wave::Soft,
               .attack = 0.004f,
               .decay = 14.0f});
    c.Add(NoiseBurst{
        .length = 0.05f, .gain = 0.5f, .fromCutoffHz = 6000.0f, .toCutoffHz = 1500.0f, .decay = 40.0f, .seed = 11});
    return c;
}

Clip Reveal(int rate) {
    // Two bright chimes going up: the digit was right.
    Clip c(0.36f, rate);
    c.Add(Note{.length = 0.2f, .fromHz = G5, .toHz = G5, .wave = Wave::Bell, .attack = 0.004f, .decay = 12.0f});
    c.Add(Note{.start = 0.08f,
               .length = 0.28f,
               .fromHz = C6,
               .toHz = C6,
               .wave = Wave::Bell,
               .attack = 0.004f,
               .decay = 9.0f});
    return c;
}

Clip Wrong(int rate) {
    // Two low notes stepping down, soft rather than harsh, each doubled an octave up so a phone's small
    // speaker, which barely plays the low ones, still says it clearly.
    Clip c(0.42f, rate);
    for (const float octave : {1.0f, 2.0f}) {
        const float gain = octave > 1.0f ? 1.0f : 0.7f;
        const Wave wave = octave > 1.0f ? Wave::Soft : Wave::Triangle;
        c.Add(Note{.length = 0.2f,
                   .fromHz = DS4 * octave,
                   .toHz = DS4 * octave,
                   .gain = gain,
                   .wave = wave,
                   .attack = 0.006f,
                   .decay = 4.0f});
        c.Add(Note{.start = 0.16f,
                   .length = 0.26f,
                   .fromHz = CS4 * octave,
                   .toHz = CS4 * octave * 0.97f,
                   .gain = gain,
                   .wave = wave,
                   .attack = 0.006f,
                   .decay = 5.0f,
                   .vibratoHz = 7.0f,
                   .vibratoDepth = 0.015f});
    }
    return c;
}

Clip Skull(int rate) {
    // A deep thud and a falling growl; the growl and the crunch carry it on a small speaker, which loses the thud.
    Clip c(0.6f, rate);
    c.Add(Note{.length = 0.6f,
               .fromHz = 150.0f,
               .toHz = 45.0f,
               .gain = 0.25f,
               .wave = Wave::Sine,
               .attack = 0.004f,
               .decay = 5.0f});
    c.Add(Note{.length = 0.45f,
               .fromHz = 800.0f,
               .toHz = 260.0f,
               .gain = 1.0f,
               .wave = Wave::Soft,
               .attack = 0.01f,
               .decay = 6.0f,
               .vibratoHz = 18.0f,
               .vibratoDepth = 0.04f});
    c.Add(NoiseBurst{
        .length = 0.3f, .gain = 0.6f, .fromCutoffHz = 5000.0f, .toCutoffHz = 600.0f, .decay = 8.0f, .seed = 23});
    return c;
}

Clip ShieldSweep(int rate, bool up) {
    // A shimmering sweep: up when the shield rises, down when it fades.
    const float low = 300.0f, high = 1200.0f;
    Clip c(0.5f, rate);
    c.Add(Note{.length = 0.5f,
               .fromHz = up ? low : high,
               .toHz = up ? high : low,
               .gain = 0.8f,
               .wave = Wave::Sine,
               .attack = 0.03f,
               .decay = up ? 1.5f : 3.0f,
               .vibratoHz = 14.0f,
               .vibratoDepth = 0.02f});
    c.Add(Note{.length = 0.5f,
               .fromHz = (up ? low : high) * 1.5f,
               .toHz = (up ? high : low) * 1.5f,
               .gain = 0.3f,
               .wave = Wave::Triangle,
               .attack = 0.05f,
               .decay = up ? 2.0f : 4.0f});
    return c;
}

Clip Arpeggio(int rate, float seconds, const std::vector<float>& notes, float step, float lastLength) {
    Clip c(seconds, rate);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const float start = static_cast<float>(i) * step;
        c.Add(Note{.start = start,
                   .length = last ? lastLength : step * 2.2f,
                   .fromHz = notes[i],
                   .toHz = notes[i],
                   .gain = last ? 1.0f : 0.8f,
                   .wave = Wave::Bell,
                   .attack = 0.005f,
                   .decay = last ? 3.0f : 7.0f});
    }
    return c;
}

Clip Win(int rate) {
    // A little fanfare: a rising major triad, then the octave held with a warm fifth beneath.
    Clip c(1.2f, rate);
    const float notes[] = {C5, E5, G5};
    for (int i = 0; i < 3; ++i)
        c.Add(Note{.start = 0.12f * static_cast<float>(i),
                   .length = 0.2f,
                   .fromHz = notes[i],
                   .toHz = notes[i],
                   .gain = 0.8f,
                   .wave = Wave::Triangle,
                   .attack = 0.006f,
                   .decay = 4.0f});
    c.Add(Note{.start = 0.36f,
               .length = 0.84f,
               .fromHz = C6,
               .toHz = C6,
               .wave = Wave::Triangle,
               .attack = 0.01f,
               .decay = 2.2f,
               .vibratoHz = 5.5f,
               .vibratoDepth = 0.006f});
    c.Add(Note{.start = 0.36f,
               .length = 0.84f,
               .fromHz = G5,
               .toHz = G5,
               .gain = 0.45f,
               .wave = Wave::Sine,
               .attack = 0.02f,
               .decay = 2.2f});
    c.Add(Note{.start = 0.36f,
               .length = 0.84f,
               .fromHz = E5,
               .toHz = E5,
               .gain = 0.35f,
               .wave = Wave::Sine,
               .attack = 0.03f,
               .decay = 2.5f});
    return c;
}

Clip Lose(int rate) {
    // Four notes sliding down a semitone at a time, the last one wobbling out.
    Clip c(1.2f, rate);
    const float notes[] = {G4, 369.99f, 349.23f};
    for (int i = 0; i < 3; ++i)
        c.Add(Note{.start = 0.22f * static_cast<float>(i),
                   .length = 0.24f,
                   .fromHz = notes[i],
                   .toHz = notes[i] * 0.985f,
                   .gain = 0.8f,
                   .wave = Wave::Triangle,
                   .attack = 0.008f,
                   .decay = 3.0f});
    c.Add(Note{.start = 0.66f,
               .length = 0.54f,
               .fromHz = E4,
               .toHz = E4 * 0.94f,
               .wave = Wave::Triangle,
               .attack = 0.008f,
               .decay = 2.5f,
               .vibratoHz = 6.0f,
               .vibratoDepth = 0.02f});
    return c;
}

Clip Explosion(int rate) {
    // Rumbling noise whose brightness falls away, with a low boom under it.
    Clip c(0.6f, rate);
    c.Add(NoiseBurst{
        .length = 0.6f, .fromCutoffHz = 3500.0f, .toCutoffHz = 150.0f, .attack = 0.003f, .decay = 6.0f, .seed = 37});
    c.Add(Note{.length = 0.4f,
               .fromHz = 110.0f,
               .toHz = 40.0f,
               .gain = 0.5f,
               .wave = Wave::Sine,
               .attack = 0.003f,
               .decay = 7.0f});
    return c;
}

Clip Ricochet(int rate) {
    // A short high ping bending upward.
    Clip c(0.15f, rate);
    c.Add(Note{
        .length = 0.15f, .fromHz = 1900.0f, .toHz = 3000.0f, .wave = Wave::Sine, .attack = 0.002f, .decay = 22.0f});
    c.Add(NoiseBurst{
        .length = 0.02f, .gain = 0.3f, .fromCutoffHz = 8000.0f, .toCutoffHz = 8000.0f, .decay = 80.0f, .seed = 41});
    return c;
}

Clip Clink(int rate) {
    // A small metallic "tink": two inharmonic bell partials that die at once, with a tick of noise, so a shot
    // stopped by an empty cell sounds like metal on metal, not like a reveal or a mistake.
    Clip c(0.16f, rate);
    c.Add(Note{
        .length = 0.16f, .fromHz = 2350.0f, .toHz = 2300.0f, .wave = Wave::Bell, .attack = 0.001f, .decay = 30.0f});
    c.Add(Note{.length = 0.1f,
               .fromHz = 3710.0f,
               .toHz = 3650.0f,
               .gain = 0.5f,
               .wave = Wave::Sine,
               .attack = 0.001f,
               .decay = 45.0f});
    c.Add(NoiseBurst{
        .length = 0.015f, .gain = 0.25f, .fromCutoffHz = 9000.0f, .toCutoffHz = 9000.0f, .decay = 90.0f, .seed = 43});
    return c;
}

Clip Click(int rate) {
    // A soft tick for menu buttons.
    Clip c(0.05f, rate);
    c.Add(Note{
        .length = 0.05f, .fromHz = 1500.0f, .toHz = 1100.0f, .wave = Wave::Sine, .attack = 0.001f, .decay = 70.0f});
    return c;
}

Clip Option(int rate, float hz) {
    // A plucked note with a tiny upward blip; the four buttons sit on a pentatonic scale so any order sounds fine.
    Clip c(0.16f, rate);
    c.Add(Note{.length = 0.16f, .fromHz = hz, .toHz = hz, .wave = Wave::Bell, .attack = 0.003f, .decay = 18.0f});
    c.Add(Note{.length = 0.05f,
               .fromHz = hz * 2.0f,
               .toHz = hz * 2.2f,
               .gain = 0.25f,
               .wave = Wave::Sine,
               .attack = 0.002f,
               .decay = 40.0f});
    return c;
}

using Synth = std::function<Clip(int)>;

struct Cue {
    Synth make;
    float peak;         // the clip's loudest sample, as a fraction of full scale
    bool lead = false;  // the rest of the mix steps back while it plays
};

// How loud each cue is. Set by ear and measured in a bot-played stage, on a phone's small speaker as well as
// on headphones: the cues a player must not miss (a wrong digit, a skull hit, a reward) sit at the top and
// lead, so while one plays, the ones that come with every shot (the shot itself, its ricochet or explosion,
// the button's note, the right digit's chime) step back under it. The limiter on the mix takes care of the
// overlaps, so a clip may come close to its ceiling on its own.
const std::map<std::string, Cue>& Cues() {
    static const std::map<std::string, Cue> table = {
        {"fire", {Fire, 0.7f}},
        {"reveal", {Reveal, 0.72f}},
        {"wrong", {Wrong, 0.85f, true}},
        {"skull", {Skull, 0.85f, true}},
        {"shield_up", {[](int r) { return ShieldSweep(r, true); }, 0.7f}},
        {"shield_down", {[](int r) { return ShieldSweep(r, false); }, 0.7f}},
        {"reward",
         {[](int r) {
              return Arpeggio(r, 0.7f, {C5, E5, G5, C6}, 0.09f, 0.43f);
          },
          0.85f, true}},
        {"win", {Win, 0.84f}},
        {"lose", {Lose, 0.78f}},
        {"explosion", {Explosion, 0.85f}},
        {"ricochet", {Ricochet, 0.56f}},
        // It comes with a ricochet and may come often: kept below it.
        {"clink", {Clink, 0.45f}},
        {"ability",
         {[](int r) {
              return Arpeggio(r, 0.5f, {G5, A5, C6, E6, G6}, 0.05f, 0.3f);
          },
          0.75f}},
        {"click", {Click, 0.42f}},
        {"option1", {[](int r) { return Option(r, C5); }, 0.6f}},
        {"option2", {[](int r) { return Option(r, D5); }, 0.6f}},
        {"option3", {[](int r) { return Option(r, E5); }, 0.6f}},
        {"option4", {[](int r) { return Option(r, G5); }, 0.6f}},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& GameSounds::ClipNames() const {
    static const std::vector<std::string> names = {
        "fire",      "reveal",   "wrong",   "skull", "shield_up", "shield_down", "reward",  "win",     "lose",
        "explosion", "ricochet", "ability", "click", "option1",   "option2",     "option3", "option4", "clink",
    };
    return names;
}

bool GameSounds::IsLeadCue(const std::string& name) const {
    const auto it = Cues().find(name);
    return it != Cues().end() && it->second.lead;
}

std::vector<std::int16_t> GameSounds::Synthesize(const std::string& name, int sampleRate) const {
    if (sampleRate < platform::MIN_SAMPLE_RATE || sampleRate > platform::MAX_SAMPLE_RATE) {
        platform::Services::Get().log().Warning("sound \"" + name + "\": sample rate " + std::to_string(sampleRate) +
                                                " Hz is outside " + std::to_string(platform::MIN_SAMPLE_RATE) + ".." +
                                                std::to_string(platform::MAX_SAMPLE_RATE));
        return {};
    }
    const auto& table = Cues();
    const auto it = table.find(name);
    if (it == table.end()) {
        platform::Services::Get().log().Warning("no sound named \"" + name + "\"");
        return {};
    }
    return it->second.make(sampleRate).Finish(it->second.peak);
}

}  // namespace sumfall
