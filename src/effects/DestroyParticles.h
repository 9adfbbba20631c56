#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/ParticleSystem.h"

namespace sumfall {

// Removes its object in the first frame its particle effect has nothing left to show.
class DestroyParticles : public platform::Component {
public:
    void Start() override;
    void Update() override;

private:
    platform::ComponentRef<platform::ParticleSystem> ps;
};

}  // namespace sumfall
