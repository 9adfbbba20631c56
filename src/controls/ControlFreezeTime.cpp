#include "controls/ControlFreezeTime.h"

#include "platform/Engine.h"
#include "platform/Object.h"

#include "controls/AbilitySpend.h"
#include "controls/OptionSoundList.h"
#include "game/Game.h"
#include "scene/Scene.h"
#include "wall/Wall.h"

namespace sumfall {

void ControlFreezeTime::Start() {
    if (platform::Object* scene = Find("Scene")) gameScene = scene->GetComponent<Scene>();
}

void ControlFreezeTime::OnPointerDown(const platform::PointerEvent&) {
    Game& game = Game::GetInstance();
    if (game.isPaused) return;
    if (game.freezeTime.GetCount() < 1) return;
    PlayOptionSound(*this, SOUND_ENTRY);
    engine().PlaySound("ability");
    platform::Object* wallObj = gameScene ? gameScene->GetWall() : nullptr;
    if (Wall* wall = wallObj ? wallObj->GetComponentInChildren<Wall>() : nullptr) wall->SlowdownFall();
}

void ControlFreezeTime::OnPointerUp(const platform::PointerEvent&) { SpendAllAbilities(gameScene.get()); }

}  // namespace sumfall
