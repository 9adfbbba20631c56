#include "screens/Screens.h"

#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "platform/Engine.h"
#include "screens/CreditsScreen.h"
#include "screens/GameScreen.h"
#include "screens/MenuScreen.h"
#include "screens/StagesScreen.h"

namespace sumfall::screens {

void RegisterScreens(platform::Engine& engine) {
    engine.RegisterScreen(MENU_SCREEN, BuildMenuScreen);
    engine.RegisterScreen(STAGES_SCREEN, BuildStagesScreen);
    engine.RegisterScreen(GAME_SCREEN, BuildGameScreen);
    engine.RegisterScreen(CREDITS_SCREEN, BuildCreditsScreen);
}

void ApplyStartOptions(const StartOptions& options) {
    if (!options.language.empty()) MultiLangList::GetInstance().ChangeLang(options.language);
    if (options.stage > 0) Game::GetInstance().Load(options.stage);
}

}  // namespace sumfall::screens
