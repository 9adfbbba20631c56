#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Limiter.h"

namespace sumfall::platform {

// The game's own mix of its sound cues: every playing clip is added up at its volume and the sum goes through a
// limiter, so cues that overlap (a shot, its explosion and the points chime) get quieter together instead of
// clipping. Renders the device's interleaved 16-bit frames; not thread-safe, the caller locks.
class CueMixer {
public:
    explicit CueMixer(int sampleRate, int voices = 16);

    // Mono 16-bit samples at the mixer's rate. While a lead clip plays, every other one is DUCK as loud.
    void AddClip(const std::string& name, const std::vector<std::int16_t>& mono, bool lead = false);
    [[nodiscard]] std::size_t ClipCount() const { return clips_.size(); }

    enum class Start { Playing, Busy, Unknown };
    // volume 0..1; a clip starts on the next rendered sample, or not at all when every voice is taken.
    Start Play(const std::string& name, float volume);
    [[nodiscard]] int Playing() const { return static_cast<int>(voices_.size()); }
    // How many samples the limiter holds the mix back.
    [[nodiscard]] int Latency() const { return limiter_.Latency(); }

    // Fills frames of `channels` interleaved samples, the same mix on every channel.
    void Render(std::int16_t* out, int frames, int channels);

    // The loudest the mix ever gets: 1.2 dB under full scale, so a player's converter or a resampler that
    // overshoots a little still has room.
    static constexpr float CEILING = 0.8710f;
    // 6 dB down: the rest is still heard, the lead cue is plainly on top. Eased over about 15 ms, so the step
    // makes no click.
    static constexpr float DUCK = 0.5f;
    static constexpr float DUCK_SECONDS = 0.015f;

private:
    struct Clip {
        std::vector<float> samples;
        bool lead = false;
    };
    struct Voice {
        const Clip* clip;
        std::size_t next;
        float volume;
    };
    int maxVoices_;
    float duckStep_;
    float duck_ = 1.0f;
    std::map<std::string, Clip> clips_;
    std::vector<Voice> voices_;
    Limiter limiter_;
};

}  // namespace sumfall::platform
