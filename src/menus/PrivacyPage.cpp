/*
 * Fills the page's label and shows or hides its object. Start, Show and a language change noticed
 * in Update all go through Fill, which records the language and sets the text that Text puts
 * together. On the desktop, Text passes the data folder through BreakPath.
 */
#include "menus/PrivacyPage.h"

#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"

#include "lang/MultiLangList.h"
#include "lang/TextTable.h"
#include "menus/LinkAddresses.h"

namespace sumfall {

std::string PrivacyPage::BreakPath(const std::string& path, std::size_t lineLength) {
    // Pieces that end at a separator, set on a line while they fit; a piece longer than a line keeps its own.
    std::string out;
    std::size_t line = 0;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        end = end == std::string::npos ? path.size() : end + 1;
        const std::size_t length = end - start;
        // With lineLength 10, "/var/lib/game/data" gives "/var/lib/" (9), then "game/" would make
        // 14 and starts a new line. The line > 0 test keeps an overlong first piece from leaving
        // an empty line above it.
        if (line > 0 && line + length > lineLength) {
            out += '\n';
            line = 0;
        }
        out.append(path, start, length);
        line += length;
        start = end;
    }
    return out;
}

std::string PrivacyPage::Text(const std::string& lang, bool inBrowser, const std::string& dataFolder) {
    std::string text = TextTable::Get("privacy_kept", lang) + "\n\n";
    if (inBrowser) return text + TextTable::Get("privacy_delete_site", lang);
    return text + TextTable::Get("privacy_delete_folder", lang) + "\n" + BreakPath(dataFolder, PATH_LINE);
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
    // Set before the label check, so that Update does not log a missing label again each frame.
    lang = MultiLangList::GetInstance().Lang();
    if (!body) {
        platform::Services::Get().log().Error("The privacy page has no text label to fill");
        return;
    }
    body->text = Text(lang, InBrowser(), platform::Services::Get().storage().PersistentDataPath());
}

}  // namespace sumfall
