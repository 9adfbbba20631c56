#include "controls/AbilitySpend.h"

#include "platform/Object.h"

#include "game/Game.h"
#include "scene/Scene.h"
#include "wall/Wall.h"

namespace sumfall {

void SpendAllAbilities(Scene* scene) {
    Game::GetInstance().ResetAbilities();
    if (!scene) return;
    platform::Object* wallObj = scene->GetWall();
    Wall* wall = wallObj ? wallObj->GetComponentInChildren<Wall>() : nullptr;
    scene->GenerateRandomSymbols(wall ? wall->GetRowUndisplayedSymbols() : std::vector<char16_t>{});
}

}  // namespace sumfall
