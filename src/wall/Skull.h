#pragma once

#include "platform/Component.h"
#include "platform/Template.h"

namespace sumfall {

class PlayField;

// The hazard the wall drops: it costs a life when it reaches the launcher, unless the shield is up, and
// bursts on the shield. One that misses the launcher ends at the top of the option buttons, which are drawn
// over the world and would hide it.
class Skull : public platform::Component {
public:
    platform::Template explosion;
    platform::Template ricochet;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;
    // Half the drawn height, in world units: the skull ends once its lower edge meets the options.
    float halfHeight = 0.0f;

    void FixedUpdate() override;
    void OnTriggerEnter(platform::Object& other) override;
};

}  // namespace sumfall
