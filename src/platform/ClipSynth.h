#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sumfall::platform {

// Names of the clips the game plays; every one can be synthesised.
const std::vector<std::string>& ClipNames();

// Mono signed 16-bit PCM at the given rate; empty for an unknown name.
std::vector<std::int16_t> SynthesizeClip(const std::string& name, int sampleRate);

}  // namespace sumfall::platform
