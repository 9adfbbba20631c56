#pragma once

#include "platform/Component.h"

namespace sumfall {

// Enables the pause menu's buttons once the menu has been on screen for the overlay's quick fade, so a
// double tap on pause cannot land on a button that is still appearing.
class MenuAppear : public platform::Component {
public:
    static constexpr float APPEAR_SECONDS = 0.4f;

    void Update() override;

private:
    float shown = 0.0f;
};

}  // namespace sumfall
