/*
 * Connects screen names to the functions that build them, and turns start options into state held
 * by the MultiLangList and Game singletons, the language being set before any stage is loaded.
 */
#include "screens/Screens.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Services.h"

#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "screens/CreditsScreen.h"
#include "screens/FactsScreen.h"
#include "screens/GameScreen.h"
#include "screens/MenuScreen.h"
#include "screens/StagesScreen.h"

namespace sumfall::screens {

void RegisterScreens(platform::Engine& engine) {
    engine.RegisterScreen(MENU_SCREEN, BuildMenuScreen);
    engine.RegisterScreen(STAGES_SCREEN, BuildStagesScreen);
    engine.RegisterScreen(GAME_SCREEN, BuildGameScreen);
    engine.RegisterScreen(CREDITS_SCREEN, BuildCreditsScreen);
    engine.RegisterScreen(FACTS_SCREEN, BuildFactsScreen);
}

void ApplyStartOptions(const StartOptions& options) {
    if (!options.language.empty()) MultiLangList::GetInstance().ChangeLang(options.language);
    Game& game = Game::GetInstance();
    int stage = options.stage;
    // With 20 stages, progress 0 gives stage 1, progress 7 gives 7 and progress 21 gives 20.
    // std::clamp needs at least one stage to exist, or its bounds would cross.
    if (stage == 0 && options.screen == GAME_SCREEN) {
        // The progress may stand one past the last stage once the game is won.
        stage = std::clamp(game.GetUserProgress(), 1, game.GetStagesCount());
        platform::Services::Get().log().Info("No stage asked for: playing stage " + std::to_string(stage) +
                                             ", the furthest one open");
    }
    // A 0 left here means another screen opens first and no stage was named, so nothing is loaded.
    if (stage > 0) game.Load(stage);
}

}  // namespace sumfall::screens
