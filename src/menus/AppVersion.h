#pragma once

#include "platform/Component.h"

namespace sumfall {

// Shows "V " and the app's version on the text label of its own object.
class AppVersion : public platform::Component {
public:
    void Start() override;
};

}  // namespace sumfall
