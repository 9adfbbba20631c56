#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sumfall::platform {

// Names of the clips the game plays; every one can be synthesised.
const std::vector<std::string>& ClipNames();

// A cue the player must not miss (a wrong digit, a skull hit, a reward): the rest of the mix steps back while
// it plays.
bool IsLeadCue(const std::string& name);

// Mono signed 16-bit PCM at the given rate; empty for an unknown name.
std::vector<std::int16_t> SynthesizeClip(const std::string& name, int sampleRate);

}  // namespace sumfall::platform
