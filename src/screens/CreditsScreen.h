#pragma once

namespace sumfall::platform {
class Engine;
}

namespace sumfall::screens {

// "Scenes/CreditsScene": who made the game, the font and its licence, the game's licence; a press anywhere
// ("Credits") or on the Back button returns to the menu.
void BuildCreditsScreen(platform::Engine& engine);

}  // namespace sumfall::screens
