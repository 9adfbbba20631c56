/*
 * Sounds the object, schedules its removal and fades its sprite by elapsed time.
 */
#include "effects/Spark.h"

#include <algorithm>

#include "platform/AudioSource.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

namespace sumfall {

void Spark::Start() {
    if (auto* sound = gameObject().GetComponent<platform::AudioSource>()) sound->Play();
    Destroy(&gameObject(), LIFETIME);
}

void Spark::Update() {
    age += DeltaTime();
    // The fade is linear: at age 0.09 alpha is 1 - 0.09 / 0.45 = 0.8.
    if (auto* sprite = gameObject().GetComponent<platform::SpriteRenderer>())
        sprite->color.a = std::max(0.0f, 1.0f - age / LIFETIME);
}

}  // namespace sumfall
