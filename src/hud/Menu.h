#pragma once

#include "platform/Component.h"

namespace sumfall {

namespace platform {
class Image;
}

// The pause menu's continue and exit buttons, disabled until the screen enables them.
class Menu : public platform::Component {
public:
    platform::Image* continueButton = nullptr;
    platform::Image* exitButton = nullptr;

    void Start() override;
    void setDisabled();
    void setEnabled();

private:
    void SetAll(bool on);
};

}  // namespace sumfall
