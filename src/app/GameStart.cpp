/*
 * Turns a start request into the first screen on display. The screen is settled first, then the
 * language, stage and practice are applied, and only then is the screen built, so it is built with
 * them already in place.
 */
#include "app/GameStart.h"

#include "platform/Engine.h"

#include "game/Game.h"
#include "screens/Screens.h"

namespace sumfall::app {

Started StartGame(platform::Engine& engine, const StartRequest& request) {
    // Registered before the request is looked at, because HasScreen below must know the game's own
    // screens.
    screens::RegisterScreens(engine);
    Started started;
    // A stage asked for on its own means "play it".
    started.screen = request.stage > 0 || request.practice ? screens::GAME_SCREEN : screens::MENU_SCREEN;
    if (!request.screen.empty()) {
        if (engine.HasScreen(request.screen)) {
            started.screen = request.screen;
        } else {
            std::string names;
            for (const char* name : screens::SCREEN_NAMES) names += (names.empty() ? "" : ", ") + std::string(name);
            started.problem =
                "screen must be one of " + names + ", not '" + request.screen + "'; showing " + started.screen;
        }
    }
    screens::StartOptions start;
    start.language = request.language;
    start.stage = request.stage;
    start.screen = started.screen;
    screens::ApplyStartOptions(start);
    // Practice is dropped when the request names another valid screen, but kept when a refused
    // name falls back to the game screen.
    if (request.practice && started.screen == screens::GAME_SCREEN) Game::GetInstance().LoadPractice();
    engine.LoadScreenNow(started.screen);
    return started;
}

}  // namespace sumfall::app
