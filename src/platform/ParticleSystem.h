#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sumfall::platform {

// A burst of small round particles flying out from the object, drawn in world space.
class ParticleSystem : public Component {
public:
    int burstCount = 12;
    float lifetime = 0.6f;
    float speedMin = 1.5f;
    float speedMax = 4.0f;
    float size = 0.18f;
    float gravity = -6.0f;
    Color color = Color::Hex(0xFFC94A);
    int sortingOrder = 20;

    // Particles left in this system or in any system below it.
    [[nodiscard]] bool IsAlive() const;

    void Start() override;
    void Update() override;

    struct Particle {
        Vec2 pos;
        Vec2 vel;
        float age = 0.0f;
    };
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

private:
    std::vector<Particle> particles_;
    bool emitted_ = false;
};

}  // namespace sumfall::platform
