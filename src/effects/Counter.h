#pragma once

#include "platform/Component.h"

namespace sumfall {

// Counts down in whole seconds on its object's text label: 10, 9, ... 0, and on below zero if it lives on.
class Counter : public platform::Component {
public:
    float timer = 0.0f;
    float counter = 10.0f;

    void Update() override;
};

}  // namespace sumfall
