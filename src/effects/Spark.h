#pragma once

#include "platform/Component.h"

namespace sumfall {

// A brief flash: plays its object's sound once, fades its sprite out and removes the object, quicker than an
// explosion so it marks the spot without lingering over the wall.
class Spark : public platform::Component {
public:
    static constexpr float LIFETIME = 0.45f;

    void Start() override;
    void Update() override;

private:
    float age = 0.0f;
};

}  // namespace sumfall
