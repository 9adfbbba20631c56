#pragma once

#include "platform/Component.h"

namespace sumfall {

class PlayField;

// On the universal bullet: every contact with a target, hidden or shown, spends all abilities and draws the
// options again. The target reveals itself.
class UniversalBulletRicochet : public platform::Component {
public:
    // Handed on by the control that fires the bullet.
    PlayField* field = nullptr;

    void OnTriggerEnter(platform::Object& other) override;
};

}  // namespace sumfall
