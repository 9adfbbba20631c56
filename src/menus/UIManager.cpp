#include "menus/UIManager.h"

#include <string>

#include "platform/BuildSettings.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Services.h"

#include "game/ScreenNames.h"
#include "lang/MultiLangList.h"

namespace sumfall {

namespace {
const char* OutcomeName(platform::ShareOutcome outcome) {
    switch (outcome) {
        case platform::ShareOutcome::Shared:
            return "Shared";
        case platform::ShareOutcome::NotShared:
            return "NotShared";
        case platform::ShareOutcome::Unknown:
            break;
    }
    return "Unknown";
}
}  // namespace

void UIManager::NewGame() { engine().LoadScreen(screens::STAGES_SCREEN); }

void UIManager::Privacy() { platform::Services::Get().app().OpenURL(platform::build::URL_PRIVACY); }

void UIManager::Guide() {
    if (!guide) {
        platform::Services::Get().log().Error("The menu has no guide panel to show");
        return;
    }
    guide->SetActive(true);
}

void UIManager::Author() { engine().LoadScreen(screens::CREDITS_SCREEN); }

void UIManager::Facts() { engine().LoadScreen(screens::FACTS_SCREEN); }

void UIManager::Exit() {
    platform::Services::Get().app().Quit();
    engine().RequestQuit();
}

void UIManager::ChangeLanguage() { MultiLangList::GetInstance().StepLang(); }

void UIManager::Share() {
    RunAtEndOfFrame([this] { ShareText(); });
}

void UIManager::ShareText() {
    const std::string store = platform::build::URL_STORE;
    if (store.empty())
        platform::Services::Get().log().Warning("The store page address is not set; sharing the subject alone");
    // The sheet may answer after this screen is gone, so the callback holds nothing of it.
    platform::Services::Get().share().Share(MultiLangList::GetInstance().GetText("recommend"), store,
                                            [](platform::ShareOutcome outcome, const std::string& targetApp) {
                                                platform::Services::Get().log().Info(std::string("Share result: ") +
                                                                                     OutcomeName(outcome) +
                                                                                     ", selected app: " + targetApp);
                                            });
}

}  // namespace sumfall
