#pragma once

#include "platform/Component.h"

namespace sumfall {

// Removes its object five seconds after it starts (floating scores and reward markers).
class FloatingDestroy : public platform::Component {
public:
    static constexpr float LIFETIME = 5.0f;
    void Start() override;
};

}  // namespace sumfall
