/*
 * Builds a clip by adding shaped notes and filtered noise into one float buffer, then converts it
 * to 16-bit samples. Both Add overloads sum onto what is there, so sounds may overlap and the
 * buffer may pass full scale until Finish normalises it. Finish fades the buffer in place, so it
 * belongs after the last Add, and a second call would fade the edges again.
 */
#include "platform/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace sumfall::platform {

namespace {

constexpr float TWO_PI = 6.28318530717958647692f;
// Every clip fades in and out over at least this long, so it starts and stops without a click.
constexpr float EDGE_FADE_SECONDS = 0.004f;

// xorshift32 seeded per clip: the same noise on every run.
class Noise {
public:
    // Zero is replaced because xorshift never leaves a zero state.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 gives 0 to 2, and the subtraction centres it on zero.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

float Oscillator(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle: {
            const float t = phase / TWO_PI;
            // Runs from -1 at phase 0 to 1 at half a cycle: t = 0.5 gives 4 * 0.5 - 1.
            return 4.0f * std::fabs(t - std::floor(t + 0.5f)) - 1.0f;
        }
        case Wave::Soft:  // a square with its edges rounded off: first three odd harmonics only
            return std::sin(phase) + std::sin(3.0f * phase) / 3.0f + std::sin(5.0f * phase) / 5.0f;
        case Wave::Bell:  // a little octave and twelfth give a glassy chime
            return std::sin(phase) + 0.35f * std::sin(2.0f * phase) + 0.12f * std::sin(3.0f * phase);
    }
    return 0.0f;
}

// Attack, exponential decay, and a release that reaches zero exactly at the end of the note.
float Envelope(float t, float length, float attack, float decayPerSecond) {
    if (t < 0.0f || t >= length) return 0.0f;
    float e = std::exp(-decayPerSecond * t);
    if (attack > 0.0f && t < attack) e *= t / attack;
    // At most 30% of the note: a length of 0.05 s releases over 0.015 s, a length of 1 s over 0.03
    // s.
    const float release = std::min(0.03f, length * 0.3f);
    if (t > length - release) e *= (length - t) / release;
    return e;
}

}  // namespace

Clip::Clip(float seconds, int rate)
    : rate_(rate), samples_(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))), 0.0f) {}

void Clip::Add(const Note& n) {
    const float dt = 1.0f / static_cast<float>(rate_);
    float phase = 0.0f;
    const float ratio = n.toHz / n.fromHz;
    for (std::size_t i = First(n.start); i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) * dt - n.start;
        if (t >= n.length) break;
        // Equal times give equal pitch ratios: 440 to 880 Hz passes about 622 Hz halfway. fromHz
        // must not be zero.
        float hz = n.fromHz * std::pow(ratio, t / n.length);
        if (n.vibratoDepth > 0.0f) hz *= 1.0f + n.vibratoDepth * std::sin(TWO_PI * n.vibratoHz * t);
        samples_[i] += n.gain * Envelope(t, n.length, n.attack, n.decay) * Oscillator(n.wave, phase);
        // Phase is accumulated from the current pitch, so glides and vibrato bend the wave without
        // jumps; wrapping keeps the float precise in long notes.
        phase = std::fmod(phase + TWO_PI * hz * dt, TWO_PI);
    }
}

void Clip::Add(const NoiseBurst& b) {
    const float dt = 1.0f / static_cast<float>(rate_);
    Noise noise(b.seed);
    float low = 0.0f;
    for (std::size_t i = First(b.start); i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) * dt - b.start;
        if (t >= b.length) break;
        const float cutoff = b.fromCutoffHz + (b.toCutoffHz - b.fromCutoffHz) * (t / b.length);
        // Share of the gap to the new noise value closed per sample; a higher cutoff brings it
        // nearer 1 and lets more treble through.
        const float k = 1.0f - std::exp(-TWO_PI * cutoff * dt);
        low += k * (noise.Next() - low);
        samples_[i] += b.gain * Envelope(t, b.length, b.attack, b.decay) * low;
    }
}

std::vector<std::int16_t> Clip::Finish(float peak) {
    const std::size_t fade =
        std::max<std::size_t>(1, static_cast<std::size_t>(EDGE_FADE_SECONDS * static_cast<float>(rate_)));
    const std::size_t n = samples_.size();
    // In a clip shorter than two fades the ramps overlap and some samples are scaled by both.
    for (std::size_t i = 0; i < std::min(fade, n); ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        samples_[i] *= g;
        samples_[n - 1 - i] *= g;
    }
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // A silent clip stays silent instead of dividing by zero. A peak above 1 would not fit 16
    // bits.
    const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
    std::vector<std::int16_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::lround(samples_[i] * scale * 32767.0f));
    return out;
}

std::size_t Clip::First(float start) const {
    // Rounding up keeps the first t from falling before the start; a negative start begins at
    // sample 0, already part-way into the envelope.
    return static_cast<std::size_t>(std::max(0.0f, std::ceil(start * static_cast<float>(rate_))));
}

}  // namespace sumfall::platform
