#pragma once

namespace sumfall::platform {
class Engine;
}

namespace sumfall::screens {

// "Scenes/CreditsScene": who made the game and with what; a press anywhere ("Credits") returns to the menu.
void BuildCreditsScreen(platform::Engine& engine);

}  // namespace sumfall::screens
