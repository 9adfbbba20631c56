/*
 * Raises the shield on the press and spends the ability stock on the release, so the press can
 * still check the count.
 */
#include "controls/ControlShield.h"

#include "platform/Object.h"

#include "controls/AbilitySpend.h"
#include "controls/Catapult.h"
#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall {

void ControlShield::OnPointerDown(const platform::PointerEvent&) {
    if (!field) return;
    const Game& game = field->State();
    if (game.isPaused) return;
    if (game.shield.GetCount() < 1) return;
    platform::Object* launcher = field->Launcher();
    // Without a launcher, or without a Catapult on it, the press raises nothing.
    if (Catapult* catapult = launcher ? launcher->GetComponent<Catapult>() : nullptr) catapult->ActivateShield();
}

void ControlShield::OnPointerUp(const platform::PointerEvent&) { SpendAllAbilities(field); }

}  // namespace sumfall
