/*
 * Carries out the main menu's button presses. Some load another screen, others show a panel in
 * place, and a missing panel is logged rather than followed. Sharing takes two steps: Share puts
 * ShareText off to the end of the frame, and the result arrives in a callback that may show the
 * toast.
 */
#include "menus/UIManager.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Services.h"

#include "game/ScreenNames.h"
#include "lang/MultiLangList.h"
#include "menus/LinkAddresses.h"
#include "menus/PrivacyPage.h"
#include "menus/Toast.h"

namespace sumfall {

namespace {
// The Unknown case and any value outside the enum both reach the final return.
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

void UIManager::Privacy() {
    if (!privacyPage) {
        platform::Services::Get().log().Error("The menu has no privacy page to show");
        return;
    }
    privacyPage->Show();
}

void UIManager::Guide() {
    // The built panel is kept in guide, so later presses reuse it. If buildGuide returns null, the
    // error is logged and the next press tries again.
    if (!guide && buildGuide) guide = buildGuide();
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

// Nothing is redrawn from here; the privacy page, for one, compares languages in its own Update.
void UIManager::ChangeLanguage() { MultiLangList::GetInstance().StepLang(); }

void UIManager::Share() {
    RunAtEndOfFrame([this] { ShareText(); });
}

void UIManager::ShareText() {
    const MultiLangList& texts = MultiLangList::GetInstance();
    const std::string& store = LinkAddresses::Current().store;
    std::string text = texts.GetText("share_text");
    // Without a store address the text ends after the message, with no empty line.
    if (!store.empty()) text += "\n" + store;
    // The sheet may answer after this screen is gone: the callback holds only a weak handle of the note.
    platform::Services::Get().share().Share(
        texts.GetText("recommend"), text, [note = toast](platform::ShareOutcome outcome, const std::string& targetApp) {
            // Every outcome is logged, even when the note is gone. The lambda captures no this,
            // since the menu may no longer exist when it runs.
            platform::Services::Get().log().Info(std::string("Share result: ") + OutcomeName(outcome) +
                                                 ", selected app: " + targetApp);
            // A share sheet speaks for itself (and its cancel is no failure); only a copy gets a note.
            if (targetApp != CLIPBOARD_TARGET || !note) return;
            // The text is looked up when the answer comes, so it is in the language in force then.
            // Unknown counts as a failed copy here.
            note->Show(MultiLangList::GetInstance().GetText(outcome == platform::ShareOutcome::Shared ? "copied"
                                                                                                      : "copy_failed"));
        });
}

}  // namespace sumfall
