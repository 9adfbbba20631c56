#pragma once

#include <string>

#include "platform/Component.h"

namespace sumfall::platform {

// Plays a named, synthesised clip at the engine's global volume.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    void Play();
    void PlayClip(const std::string& name);
};

}  // namespace sumfall::platform
