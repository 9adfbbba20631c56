#include "menus/Credits.h"

#include "platform/Engine.h"

namespace sumfall {

void Credits::OnPointerDown(const platform::PointerEvent&) { engine().LoadScreen("Scenes/MenuScene"); }

}  // namespace sumfall
