#pragma once

#include "platform/Component.h"

namespace sumfall {

// The sound button's picture follows the global volume: a speaker with waves or a crossed-out one.
class VolumeIcon : public platform::Component {
public:
    void Update() override;
};

}  // namespace sumfall
