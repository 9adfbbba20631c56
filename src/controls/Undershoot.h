#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Template.h"

namespace sumfall {

// Ends a bullet that rises to within one world unit of the top of the screen, with an explosion; it works
// while the game is paused too.
class Undershoot : public platform::Component {
public:
    platform::Template explosion;

    void Start() override;
    void FixedUpdate() override;

private:
    platform::Vec2 max;
    bool isOversteped = false;
};

}  // namespace sumfall
