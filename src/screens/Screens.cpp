#include "screens/Screens.h"

#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "platform/Engine.h"

namespace sumfall::screens {

void RegisterScreens(platform::Engine& engine) {
    (void)engine;
}

void ApplyStartOptions(const StartOptions& options) {
    if (!options.language.empty()) MultiLangList::GetInstance().ChangeLang(options.language);
    if (options.stage > 0) Game::GetInstance().Load(options.stage);
}

}  // namespace sumfall::screens
