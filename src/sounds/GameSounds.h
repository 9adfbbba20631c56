#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SoundBank.h"

namespace sumfall {

// The game's own cues, synthesised (no sample files): fire, reveal, wrong digit, skull hit, shield up and down,
// reward, win and loss, explosion, ricochet, clink, ability, click and the four option notes. The app hands them to
// the backend through Services::SetSounds.
class GameSounds : public platform::SoundBank {
public:
    [[nodiscard]] const std::vector<std::string>& ClipNames() const override;
    [[nodiscard]] bool IsLeadCue(const std::string& name) const override;
    [[nodiscard]] std::vector<std::int16_t> Synthesize(const std::string& name, int sampleRate) const override;
};

}  // namespace sumfall
