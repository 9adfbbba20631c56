/*
 * A press passes a row of guards, plays its sounds and puts a copy of the bullet at the launcher,
 * handing it the field its contacts act on. While a copy is still referred to, or the button is
 * down, further presses do nothing.
 */
#include "controls/ControlUniversalBullet.h"

#include "platform/Engine.h"
#include "platform/Object.h"

#include "controls/OptionSoundList.h"
#include "controls/UniversalBulletRicochet.h"
#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall {

void ControlUniversalBullet::OnPointerDown(const platform::PointerEvent&) {
    if (!field) return;
    const Game& game = field->State();
    if (game.isPaused) return;
    if (cloneBullet) return;
    if (isFired) return;
    if (game.universalBullet.GetCount() < 1) return;
    // Set before the launcher check, so even a press without a launcher counts as held until
    // release.
    isFired = true;
    PlayOptionSound(*this, SOUND_ENTRY);
    engine().PlaySound("ability");
    platform::Object* launcher = field->Launcher();
    if (!launcher || !universalBullet) return;
    cloneBullet = Instantiate(universalBullet, launcher->position());
    if (auto* ricochet = cloneBullet->GetComponent<UniversalBulletRicochet>()) ricochet->field = field;
}

void ControlUniversalBullet::OnPointerUp(const platform::PointerEvent&) { isFired = false; }

}  // namespace sumfall
