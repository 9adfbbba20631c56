#pragma once

#include "platform/Component.h"
#include "platform/Template.h"

namespace sumfall {

class Scene;

// The hazard the wall drops: it costs a life when it reaches the launcher, unless the shield is up, and
// bursts on the shield.
class Skull : public platform::Component {
public:
    platform::Template explosion;
    platform::Template ricochet;

    void Start() override;
    void OnTriggerEnter(platform::Object& other) override;

private:
    Scene* gameScene = nullptr;
};

}  // namespace sumfall
