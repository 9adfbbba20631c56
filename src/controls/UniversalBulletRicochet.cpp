#include "controls/UniversalBulletRicochet.h"

#include "platform/Object.h"

#include "controls/AbilitySpend.h"
#include "scene/Scene.h"

namespace sumfall {

void UniversalBulletRicochet::OnTriggerEnter(platform::Object& other) {
    if (!other.CompareTag("Target")) return;
    platform::Object* scene = Find("Scene");
    SpendAllAbilities(scene ? scene->GetComponent<Scene>() : nullptr);
}

}  // namespace sumfall
