#include "effects/DestroyParticles.h"

#include "platform/Object.h"

namespace sumfall {

void DestroyParticles::Start() { ps = gameObject().GetComponent<platform::ParticleSystem>(); }

void DestroyParticles::Update() {
    // Without a particle system there is nothing to wait for, and nothing says when to go.
    if (!ps) return;
    if (!ps->IsAlive()) Destroy(&gameObject());
}

}  // namespace sumfall
