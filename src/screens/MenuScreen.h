#pragma once

namespace sumfall::platform {
class Engine;
}

namespace sumfall::screens {

// "Scenes/MenuScene": the game's name, the new game button ("NewGameButton"), guide, language, credits,
// share, privacy and exit, the maker's four links, the version label and the hidden guide.
void BuildMenuScreen(platform::Engine& engine);

}  // namespace sumfall::screens
