#pragma once

#include "platform/Component.h"

namespace sumfall {

// Lets a floating score or reward marker drift up from the launcher and fade, so it reads and goes.
class FloatUp : public platform::Component {
public:
    float speed = 160.0f;  // canvas units per second
    float fadeSeconds = 1.5f;

    void Update() override;

private:
    float age = 0.0f;
};

}  // namespace sumfall
