/*
 * Splits a time freeze over two events: the press checks the stock and slows the wall, and the
 * release empties the stock.
 */
#include "controls/ControlFreezeTime.h"

#include "platform/Engine.h"
#include "platform/Object.h"

#include "controls/AbilitySpend.h"
#include "controls/OptionSoundList.h"
#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall {

void ControlFreezeTime::OnPointerDown(const platform::PointerEvent&) {
    if (!field) return;
    const Game& game = field->State();
    if (game.isPaused) return;
    // The press only reads the count, which is still unspent until the release.
    if (game.freezeTime.GetCount() < 1) return;
    PlayOptionSound(*this, SOUND_ENTRY);
    engine().PlaySound("ability");
    field->SlowWallFall();
}

void ControlFreezeTime::OnPointerUp(const platform::PointerEvent&) { SpendAllAbilities(field); }

}  // namespace sumfall
