/*
 * Start throws the whole burst from the object's position at that moment; Update then ages, moves
 * and drops particles, which no longer follow the object.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Services.h"

namespace sumfall::platform {

void ParticleSystem::Start() {
    const Vec3 p = gameObject().position();
    auto& rnd = Services::Get().random();
    particles_.clear();
    for (int i = 0; i < burstCount; ++i) {
        const float angle = rnd.Range(0.0f, 360.0f) * DEG_TO_RAD;
        const float speed = rnd.Range(speedMin, speedMax);
        particles_.push_back({{p.x, p.y}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0.0f});
    }
    emitted_ = true;
}

void ParticleSystem::Update() {
    const float dt = DeltaTime();
    for (auto& q : particles_) {
        q.age += dt;
        // Moves with the speed from before this step's gravity: at vel.y 2, gravity -6 and dt 0.1
        // it rises 0.2, then slows to 1.4.
        q.pos = q.pos + q.vel * dt;
        q.vel.y += gravity * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [this](const Particle& q) { return q.age >= lifetime; }),
        particles_.end());
}

bool ParticleSystem::IsAlive() const {
    // Alive before Start has run too, so an empty list is not mistaken for a finished burst.
    if (!emitted_ || !particles_.empty()) return true;
    for (const Object* child : gameObject().children())
        for (auto* ps : child->GetComponentsInChildren<ParticleSystem>(true))
            if (ps->IsAlive()) return true;
    return false;
}

}  // namespace sumfall::platform
