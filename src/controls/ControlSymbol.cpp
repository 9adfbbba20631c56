/*
 * Turns a press on a digit into a bullet at the launcher, after checks on the symbol, the pause
 * and the previous shot. PrepareShot uses the same digit and launcher position to ready the
 * bullet's look beforehand.
 */
#include "controls/ControlSymbol.h"

#include "platform/Engine.h"
#include "platform/Object.h"

#include "controls/Bullet.h"
#include "controls/ControlSymbolView.h"
#include "controls/OptionSoundList.h"
#include "field/PlayField.h"
#include "game/Game.h"
#include "wall/Symbol.h"

namespace sumfall {

void ControlSymbol::OnPointerDown(const platform::PointerEvent&) {
    if (!controlSymbolView) return;
    const char16_t s = controlSymbolView->symbol;
    // Only a digit fires: a blank or an ability letter never does.
    if (s < u'0' || s > u'9') return;
    if (!field || field->State().isPaused) return;
    if (isStopped) return;
    // The reference turns empty when the bullet is destroyed, which frees the button for its next
    // shot.
    if (cloneBullet) return;
    // A held button does not fire again when its bullet ends; OnPointerUp has to clear the flag
    // first.
    if (isFired) return;
    isFired = true;
    PlayOptionSound(*this, SOUND_ENTRY);
    engine().PlaySound("fire");
    platform::Object* launcher = field->Launcher();
    if (!launcher || !bullet) return;
    cloneBullet = Instantiate(bullet, launcher->position());
    if (auto* symbol = cloneBullet->GetComponentInChildren<Symbol>()) symbol->symbol = s;
    if (auto* shot = cloneBullet->GetComponent<Bullet>()) shot->pressedAt = engine().Time();
}

void ControlSymbol::PrepareShot() {
    if (!controlSymbolView || !bulletLook || !field || !field->Launcher()) return;
    engine().PrepareWorld(bulletLook(controlSymbolView->symbol, field->Launcher()->position()));
}

void ControlSymbol::OnPointerUp(const platform::PointerEvent&) { isFired = false; }

}  // namespace sumfall
