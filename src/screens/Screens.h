#pragma once

#include <string>

#include "game/ScreenNames.h"

namespace sumfall::platform {
class Engine;
}

namespace sumfall::screens {

// The name -> builder table of every screen the game shows (SCREEN_NAMES).
void RegisterScreens(platform::Engine& engine);

// What the command line asks of the game before its first screen.
struct StartOptions {
    std::string language;  // "en", "ru", "uz" or empty for the default
    int stage = 0;         // a stage to load first, or 0
    std::string screen;    // the first screen's name
};
// Sets the language and loads the stage asked for. The game screen opened without a stage plays the player's
// furthest open stage, as the stage selection would offer it.
void ApplyStartOptions(const StartOptions& options);

}  // namespace sumfall::screens
