#include "wall/Skull.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/TriggerBody.h"

#include "field/PlayField.h"

namespace sumfall {

void Skull::FixedUpdate() {
    if (!field) return;
    const float y = gameObject().position().y;
    if (y - halfHeight > field->OptionsTopY()) return;
    // On any window shape, a skull still within the launcher's reach keeps falling: it may yet cost a life.
    // The shield's full size counts even at rest, since it may be raised while the skull passes.
    if (const platform::Object* launcher = field->Launcher()) {
        float reach = 0.0f;
        if (const auto* body = launcher->GetComponent<platform::TriggerBody>()) reach = body->size.y * 0.5f;
        for (const platform::Object* part : launcher->children())
            if (const auto* body = part->GetComponent<platform::TriggerBody>())
                reach = std::max(reach, body->size.y * 0.5f);
        if (y + halfHeight >= launcher->position().y - reach) return;
    }
    Destroy(&gameObject());
}

void Skull::OnTriggerEnter(platform::Object& other) {
    const platform::Vec3 p = gameObject().position();
    if (other.CompareTag("Catapult")) {
        if (!field) throw std::runtime_error("Skull needs the play field");
        if (field->IsShieldUp()) return;
        if (explosion) Instantiate(explosion, {p.x, p.y, -0.5f});
        engine().PlaySound("skull");
        field->minusPlayerLife();
        Destroy(&gameObject());
    } else if (other.name() == "Shield") {
        Destroy(&gameObject());
        if (ricochet) Instantiate(ricochet, {p.x, p.y, -0.5f});
    }
}

}  // namespace sumfall
