#pragma once

#include "platform/Component.h"
#include "platform/Template.h"

namespace sumfall {

// Ends a symbol bullet at the first target it touches, hidden or shown, leaving a ricochet there.
class Bullet : public platform::Component {
public:
    platform::Template ricochet;
    // The engine's time of the press that fired it (the learning record times the answer to the press, not
    // the hit); negative when nobody pressed.
    double pressedAt = -1.0;

    void OnTriggerEnter(platform::Object& other) override;
};

}  // namespace sumfall
