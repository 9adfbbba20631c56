#include "menus/PrivacyPage.h"

#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"

#include "lang/MultiLangList.h"
#include "lang/TextTable.h"
#include "menus/LinkAddresses.h"

namespace sumfall {

std::string PrivacyPage::Text(const std::string& lang, bool inBrowser, const std::string& dataFolder) {
    std::string text = TextTable::Get("privacy_kept", lang) + "\n\n";
    if (inBrowser) return text + TextTable::Get("privacy_delete_site", lang);
    return text + TextTable::Get("privacy_delete_folder", lang) + "\n" + dataFolder;
}

bool PrivacyPage::InBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void PrivacyPage::Start() { Fill(); }

void PrivacyPage::Update() {
    if (lang != MultiLangList::GetInstance().Lang()) Fill();
}

void PrivacyPage::Show() {
    Fill();
    gameObject().SetActive(true);
}

void PrivacyPage::Back() { gameObject().SetActive(false); }

void PrivacyPage::OpenOnline() { platform::Services::Get().app().OpenURL(LinkAddresses::Current().privacy); }

void PrivacyPage::Fill() {
    lang = MultiLangList::GetInstance().Lang();
    if (!body) {
        platform::Services::Get().log().Error("The privacy page has no text label to fill");
        return;
    }
    body->text = Text(lang, InBrowser(), platform::Services::Get().storage().PersistentDataPath());
}

}  // namespace sumfall
