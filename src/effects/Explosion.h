#pragma once

#include "platform/Component.h"

namespace sumfall {

// Plays its object's sound once and removes the object two seconds after it starts.
class Explosion : public platform::Component {
public:
    static constexpr float LIFETIME = 2.0f;
    void Start() override;
};

}  // namespace sumfall
