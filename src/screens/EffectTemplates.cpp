#include "screens/EffectTemplates.h"

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"

#include "effects/DestroyParticles.h"
#include "effects/Explosion.h"
#include "effects/Spark.h"
#include "screens/WallTemplates.h"

namespace sumfall::screens {

namespace {
constexpr int EFFECT_SORTING_ORDER = 30;
// A spark sits on a cell without a "?"; the 0.65 cell keeps it off the neighbours on the 0.7 pitch.
constexpr float SPARK_SIZE = 0.55f;

int OrderOf(EffectLayer layer) {
    return layer == EffectLayer::UnderTheCells ? UNDER_CELLS_ORDER : EFFECT_SORTING_ORDER;
}

platform::SpriteRenderer* AddSpriteAndSound(platform::Object& root, const char* sprite, float size, const char* clip,
                                            int order) {
    auto* renderer = root.AddComponent<platform::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = {size, size};
    renderer->sortingOrder = order;
    root.AddComponent<platform::AudioSource>()->clip = clip;
    return renderer;
}
}  // namespace

platform::Template ExplosionTemplate(EffectLayer layer) {
    return platform::Template("Explosion", [layer](platform::Object& root) {
        AddSpriteAndSound(root, "explosion", 1.1f, "explosion", OrderOf(layer));
        // Plays the sound once and removes the whole effect two seconds later.
        root.AddComponent<Explosion>();
        // The burst lives on a child that leaves as soon as its particles are spent.
        platform::Object* burst = root.engine().CreateObject("Particles", &root);
        burst->AddComponent<platform::ParticleSystem>()->sortingOrder = OrderOf(layer) + 1;
        burst->AddComponent<DestroyParticles>();
    });
}

platform::Template RicochetTemplate(EffectLayer layer) {
    return platform::Template("Ricochet", [layer](platform::Object& root) {
        AddSpriteAndSound(root, "ricochet", 0.7f, "ricochet", OrderOf(layer));
        root.AddComponent<Explosion>();
    });
}

platform::Template SparkTemplate() {
    return platform::Template("Spark", [](platform::Object& root) {
        AddSpriteAndSound(root, "spark", SPARK_SIZE, "clink", EFFECT_SORTING_ORDER);
        root.AddComponent<Spark>();
    });
}

}  // namespace sumfall::screens
