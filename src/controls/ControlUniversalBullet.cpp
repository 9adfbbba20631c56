#include "controls/ControlUniversalBullet.h"

#include "platform/Engine.h"
#include "platform/Object.h"

#include "controls/OptionSoundList.h"
#include "game/Game.h"
#include "scene/Scene.h"

namespace sumfall {

void ControlUniversalBullet::Start() {
    if (platform::Object* scene = Find("Scene")) gameScene = scene->GetComponent<Scene>();
}

void ControlUniversalBullet::OnPointerDown(const platform::PointerEvent&) {
    Game& game = Game::GetInstance();
    if (game.isPaused) return;
    if (cloneBullet) return;
    if (isFired) return;
    if (game.universalBullet.GetCount() < 1) return;
    isFired = true;
    PlayOptionSound(*this, SOUND_ENTRY);
    engine().PlaySound("ability");
    platform::Object* launcher = gameScene ? gameScene->GetCatapult() : nullptr;
    if (!launcher || !universalBullet) return;
    cloneBullet = Instantiate(universalBullet, launcher->position());
}

void ControlUniversalBullet::OnPointerUp(const platform::PointerEvent&) { isFired = false; }

}  // namespace sumfall
