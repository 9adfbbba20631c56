#pragma once

#include "platform/Component.h"

namespace sumfall {

// Counts down in whole seconds on its object's text label, from counter to 0, and on below zero if it lives on.
class Counter : public platform::Component {
public:
    float timer = 0.0f;
    float counter = 0.0f;  // the seconds to count down from, set by the screen that shows it

    void Update() override;
};

}  // namespace sumfall
