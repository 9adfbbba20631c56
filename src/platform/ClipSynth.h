#pragma once

#include <cstdint>
#include <vector>

namespace sumfall::platform {

// A small synthesiser for short cues: notes and noise bursts laid into one mono clip, finished to 16-bit PCM.
// The engine's instrument; which cues a game makes with it is the game's (see SoundBank).

inline constexpr int MIN_SAMPLE_RATE = 8000;
inline constexpr int MAX_SAMPLE_RATE = 192000;

enum class Wave { Sine, Triangle, Soft, Bell };

struct Note {
    float start = 0.0f;   // seconds into the clip
    float length = 0.1f;  // seconds
    float fromHz = 440.0f;
    float toHz = 440.0f;  // the pitch glides exponentially from fromHz to toHz
    float gain = 1.0f;
    Wave wave = Wave::Sine;
    float attack = 0.005f;
    float decay = 0.0f;  // per second
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the pitch
};

struct NoiseBurst {
    float start = 0.0f;
    float length = 0.1f;
    float gain = 1.0f;
    float fromCutoffHz = 4000.0f;  // one-pole low-pass, swept linearly
    float toCutoffHz = 4000.0f;
    float attack = 0.002f;
    float decay = 0.0f;
    std::uint32_t seed = 1;
};

class Clip {
public:
    Clip(float seconds, int rate);

    void Add(const Note& n);
    void Add(const NoiseBurst& b);
    // Fades the edges, scales the loudest sample to `peak` of full scale and converts to 16-bit.
    [[nodiscard]] std::vector<std::int16_t> Finish(float peak);

private:
    [[nodiscard]] std::size_t First(float start) const;

    int rate_;
    std::vector<float> samples_;
};

}  // namespace sumfall::platform
