/*
 * Filters trigger contacts by tag and passes the field on to the shared spending routine.
 */
#include "controls/UniversalBulletRicochet.h"

#include "platform/Object.h"

#include "controls/AbilitySpend.h"

namespace sumfall {

void UniversalBulletRicochet::OnTriggerEnter(platform::Object& other) {
    if (!other.CompareTag("Target")) return;
    SpendAllAbilities(field);
}

}  // namespace sumfall
