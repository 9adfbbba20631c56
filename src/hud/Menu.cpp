#include "hud/Menu.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Object.h"

namespace sumfall {

void Menu::Start() { setDisabled(); }

void Menu::setDisabled() { SetAll(false); }

void Menu::setEnabled() { SetAll(true); }

void Menu::SetAll(bool on) {
    enabled = on;
    for (platform::Image* image : {continueButton, exitButton}) {
        if (!image) continue;
        image->enabled = on;
        // Presses reach the button, not the picture: it goes out of reach with its image.
        if (auto* button = image->gameObject().GetComponent<platform::Button>()) button->enabled = on;
    }
}

}  // namespace sumfall
