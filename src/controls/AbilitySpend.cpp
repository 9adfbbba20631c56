/*
 * Empties the ability stock before redrawing the options; a null field is ignored.
 */
#include "controls/AbilitySpend.h"

#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall {

void SpendAllAbilities(PlayField* field) {
    if (!field) return;
    field->State().ResetAbilities();
    field->GenerateRandomSymbols(field->HiddenSymbolsOfLowestRow());
}

}  // namespace sumfall
