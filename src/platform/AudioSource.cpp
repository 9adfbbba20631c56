/*
 * Hands clip names to the engine's sound player at this source's own volume.
 */
#include "platform/AudioSource.h"

#include "platform/Engine.h"

namespace sumfall::platform {

void AudioSource::Play() { engine().PlaySound(clip, volume); }

void AudioSource::PlayClip(const std::string& name) { engine().PlaySound(name, volume); }

}  // namespace sumfall::platform
