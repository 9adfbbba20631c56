/*
 * A press goes through GoBack, so both ways out load the same screen.
 */
#include "menus/Credits.h"

#include "platform/Engine.h"

#include "game/ScreenNames.h"

namespace sumfall {

void Credits::GoBack() { engine().LoadScreen(screens::MENU_SCREEN); }

void Credits::OnPointerDown(const platform::PointerEvent&) { GoBack(); }

}  // namespace sumfall
