#pragma once

#include "platform/Component.h"
#include "platform/Template.h"

namespace sumfall {

class PlayField;

// The hazard the wall drops: it costs a life when it reaches the launcher, unless the shield is up, and
// bursts on the shield.
class Skull : public platform::Component {
public:
    platform::Template explosion;
    platform::Template ricochet;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void OnTriggerEnter(platform::Object& other) override;
};

}  // namespace sumfall
