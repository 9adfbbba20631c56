#pragma once

#include "game/ScreenNames.h"

namespace sumfall::platform {
class Engine;
}

namespace sumfall::screens {

// A screen that shows what the engine draws and how it answers: sprites, a moving and turning object, a
// circle, text in the three languages and a button that counts its presses. Useful on a new machine or
// backend before any game screen is involved.
void BuildShowcaseScreen(platform::Engine& engine);

// Adds it to the engine's screens under SHOWCASE_SCREEN.
void RegisterShowcaseScreen(platform::Engine& engine);

}  // namespace sumfall::screens
