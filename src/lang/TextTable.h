#pragma once

#include <string>
#include <vector>

#include "lang/TextItem.h"

namespace sumfall {

// Every text the game shows, menus, credits and guide alike, in English ("en"), Russian ("ru") and Uzbek
// ("uz"), and the one lookup of a key's text in a language. The language in force is MultiLangList's.
class TextTable {
public:
    static constexpr int GUIDE_PAGE_COUNT = 5;

    [[nodiscard]] static const std::vector<TextItem>& Rows();
    // The key's text in lang; "" for an unknown key or a language outside the three.
    [[nodiscard]] static std::string Get(const std::string& key, const std::string& lang);
    // The guide's "page<n>_title" and "page<n>_text", n from 1.
    [[nodiscard]] static std::string PageTitle(int page, const std::string& lang);
    [[nodiscard]] static std::string PageText(int page, const std::string& lang);
};

}  // namespace sumfall
