#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sumfall::platform {

// The clips a game hands the engine: their names, which of them lead the mix, and how to make each one. A
// backend reads the bank in force (Services::sounds) once, when its sound device opens, and makes every clip at
// the device's rate; so the game sets it before it builds the backend. Without one the game is silent.
class SoundBank {
public:
    virtual ~SoundBank() = default;
    [[nodiscard]] virtual const std::vector<std::string>& ClipNames() const = 0;
    // A cue the player must not miss (a wrong digit, a skull hit, a reward): the rest of the mix steps back
    // while it plays.
    [[nodiscard]] virtual bool IsLeadCue(const std::string& name) const = 0;
    // Mono signed 16-bit PCM at the given rate; empty (having logged why) for an unknown name or a rate outside
    // MIN_SAMPLE_RATE..MAX_SAMPLE_RATE of ClipSynth.h.
    [[nodiscard]] virtual std::vector<std::int16_t> Synthesize(const std::string& name, int sampleRate) const = 0;
};

}  // namespace sumfall::platform
