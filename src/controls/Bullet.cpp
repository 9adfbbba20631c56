#include "controls/Bullet.h"

#include "platform/Object.h"

namespace sumfall {

void Bullet::OnTriggerEnter(platform::Object& other) {
    if (!other.CompareTag("Target")) return;
    // The target reads this bullet's symbol in the same contact; the removal waits until after it.
    const platform::Vec3 p = gameObject().position();
    Destroy(&gameObject());
    if (ricochet) Instantiate(ricochet, {p.x, p.y, -0.5f});
}

}  // namespace sumfall
