#include "lang/MultiLangList.h"

#include "lang/TextTable.h"

namespace sumfall {

MultiLangList* MultiLangList::instance = nullptr;

MultiLangList& MultiLangList::GetInstance() {
    // Never deleted: labels may still ask for texts while the app shuts down.
    if (!instance) instance = new MultiLangList();
    return *instance;
}

void MultiLangList::ResetInstanceForTests() {
    delete instance;
    instance = new MultiLangList();
}

std::string MultiLangList::GetText(const std::string& key) const { return TextTable::Get(key, curLang); }

std::string MultiLangList::NextLang(const std::string& lang) {
    if (lang == "en") return "ru";
    if (lang == "ru") return "uz";
    if (lang == "uz") return "en";
    return lang;
}

}  // namespace sumfall
