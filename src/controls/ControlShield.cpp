#include "controls/ControlShield.h"

#include "platform/Object.h"

#include "controls/AbilitySpend.h"
#include "controls/Catapult.h"
#include "game/Game.h"
#include "scene/Scene.h"

namespace sumfall {

void ControlShield::Start() {
    if (platform::Object* scene = Find("Scene")) gameScene = scene->GetComponent<Scene>();
}

void ControlShield::OnPointerDown(const platform::PointerEvent&) {
    Game& game = Game::GetInstance();
    if (game.isPaused) return;
    if (game.shield.GetCount() < 1) return;
    platform::Object* launcher = gameScene ? gameScene->GetCatapult() : nullptr;
    if (Catapult* catapult = launcher ? launcher->GetComponent<Catapult>() : nullptr) catapult->ActivateShield();
}

void ControlShield::OnPointerUp(const platform::PointerEvent&) { SpendAllAbilities(gameScene.get()); }

}  // namespace sumfall
