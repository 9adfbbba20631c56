#include "lang/GuideTap.h"

#include <string>

#include "platform/Object.h"
#include "platform/Services.h"

#include "lang/MultiLangList.h"

namespace sumfall {

const std::vector<platform::ObjectRef>& GuideTap::GetTextureByLang() const {
    const std::string& lang = MultiLangList::GetInstance().Lang();
    if (lang == "ru") return textureRu;
    if (lang == "uz") return textureUz;
    return textureEn;
}

void GuideTap::Update() {
    // Runs only while the guide is shown; the page goes up once per showing.
    if (active) return;
    const auto& pages = GetTextureByLang();
    if (!pages.empty()) ShowPage(pages, current);
    active = true;
}

void GuideTap::OnPointerDown(const platform::PointerEvent&) {
    const auto& pages = GetTextureByLang();
    ++current;
    if (current >= static_cast<int>(pages.size())) {
        active = false;
        current = 0;
        gameObject().SetActive(false);
        if (onClose) onClose();
        return;
    }
    ShowPage(pages, current);
}

void GuideTap::ShowPage(const std::vector<platform::ObjectRef>& pages, int index) {
    // Pages of the other languages are hidden too, so a language change never leaves two pages on show.
    for (const auto* set : {&textureEn, &textureRu, &textureUz})
        for (const platform::ObjectRef& page : *set)
            if (page) page->SetActive(false);
    if (const platform::ObjectRef& page = pages[static_cast<std::size_t>(index)]; page) {
        page->SetActive(true);
    } else {
        platform::Services::Get().log().Error("Guide page " + std::to_string(index + 1) + " of \"" +
                                              MultiLangList::GetInstance().Lang() + "\" is missing");
    }
}

}  // namespace sumfall
