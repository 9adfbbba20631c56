#include "menus/Credits.h"

#include "platform/Engine.h"

#include "game/ScreenNames.h"

namespace sumfall {

void Credits::OnPointerDown(const platform::PointerEvent&) { engine().LoadScreen(screens::MENU_SCREEN); }

}  // namespace sumfall
