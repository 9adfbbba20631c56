#pragma once

#include "platform/Component.h"
#include "platform/Template.h"

namespace sumfall {

// Ends a symbol bullet at the first target it touches, hidden or shown, leaving a ricochet there.
class Bullet : public platform::Component {
public:
    platform::Template ricochet;

    void OnTriggerEnter(platform::Object& other) override;
};

}  // namespace sumfall
