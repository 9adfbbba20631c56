#include "wall/Skull.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Object.h"

#include "field/PlayField.h"

namespace sumfall {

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
