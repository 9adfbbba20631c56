#pragma once

namespace sumfall::platform {
class Engine;
}

namespace sumfall::screens {

// Builds "Scenes/GameScene": camera, controller, face, the HUD canvas and the controls.
void BuildGameScreen(platform::Engine& engine);

}  // namespace sumfall::screens
