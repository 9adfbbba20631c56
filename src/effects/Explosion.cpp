/*
 * Sounds an optional audio source and schedules the object's removal, with or without one.
 */
#include "effects/Explosion.h"

#include "platform/AudioSource.h"
#include "platform/Object.h"

namespace sumfall {

void Explosion::Start() {
    if (auto* sound = gameObject().GetComponent<platform::AudioSource>()) sound->Play();
    Destroy(&gameObject(), LIFETIME);
}

}  // namespace sumfall
