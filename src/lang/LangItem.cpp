#include "lang/LangItem.h"

#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"

#include "lang/MultiLangList.h"

namespace sumfall {

void LangItem::Start() { ChangeLang(); }

void LangItem::Update() {
    if (lang != MultiLangList::GetInstance().Lang()) ChangeLang();
}

void LangItem::ChangeLang() {
    const MultiLangList& table = MultiLangList::GetInstance();
    // Recorded even without a label, so a broken screen is reported once per language, not every frame.
    lang = table.Lang();
    auto* label = gameObject().GetComponent<platform::TextLabel>();
    if (!label) {
        platform::Services::Get().log().Error("LangItem \"" + id + "\" on object \"" + gameObject().name() +
                                              "\" has no text label to fill");
        return;
    }
    label->text = table.GetText(id);
}

}  // namespace sumfall
