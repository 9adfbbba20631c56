#include "wall/Skull.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Object.h"

#include "controls/Catapult.h"
#include "scene/Scene.h"

namespace sumfall {

void Skull::Start() {
    platform::Object* scene = Find("Scene");
    gameScene = scene ? scene->GetComponent<Scene>() : nullptr;
}

void Skull::OnTriggerEnter(platform::Object& other) {
    const platform::Vec3 p = gameObject().position();
    if (other.CompareTag("Catapult")) {
        const Catapult* launcher = other.GetComponent<Catapult>();
        if (launcher && launcher->IsShieldEnabled()) return;
        if (explosion) Instantiate(explosion, {p.x, p.y, -0.5f});
        if (!gameScene) throw std::runtime_error("Skull needs the Scene object");
        engine().PlaySound("skull");
        gameScene->minusPlayerLife();
        Destroy(&gameObject());
    } else if (other.name() == "Shield") {
        Destroy(&gameObject());
        if (ricochet) Instantiate(ricochet, {p.x, p.y, -0.5f});
    }
}

}  // namespace sumfall
