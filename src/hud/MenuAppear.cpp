/*
 * Adds up frame time while the object's Menu is disabled, enables it at APPEAR_SECONDS, then
 * idles.
 */
#include "hud/MenuAppear.h"

#include "platform/Object.h"

#include "hud/Menu.h"

namespace sumfall {

void MenuAppear::Update() {
    auto* menu = gameObject().GetComponent<Menu>();
    if (!menu || menu->enabled) return;
    shown += DeltaTime();
    if (shown >= APPEAR_SECONDS) menu->setEnabled();
}

}  // namespace sumfall
