#include "screens/EffectTemplates.h"

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"

#include "effects/DestroyParticles.h"
#include "effects/Explosion.h"

namespace sumfall::screens {

namespace {
constexpr int EFFECT_SORTING_ORDER = 30;

void AddSpriteAndSound(platform::Object& root, const char* sprite, float size, const char* clip) {
    auto* renderer = root.AddComponent<platform::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = {size, size};
    renderer->sortingOrder = EFFECT_SORTING_ORDER;
    root.AddComponent<platform::AudioSource>()->clip = clip;
    // Plays the sound once and removes the whole effect two seconds later.
    root.AddComponent<Explosion>();
}
}  // namespace

platform::Template ExplosionTemplate() {
    return platform::Template("Explosion", [](platform::Object& root) {
        AddSpriteAndSound(root, "explosion", 1.1f, "explosion");
        // The burst lives on a child that leaves as soon as its particles are spent.
        platform::Object* burst = root.engine().CreateObject("Particles", &root);
        burst->AddComponent<platform::ParticleSystem>()->sortingOrder = EFFECT_SORTING_ORDER + 1;
        burst->AddComponent<DestroyParticles>();
    });
}

platform::Template RicochetTemplate() {
    return platform::Template("Ricochet",
                              [](platform::Object& root) { AddSpriteAndSound(root, "ricochet", 0.7f, "ricochet"); });
}

}  // namespace sumfall::screens
