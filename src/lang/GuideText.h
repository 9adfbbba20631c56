#pragma once

#include <string>
#include <vector>

#include "lang/TextItem.h"

namespace sumfall {

// The guide's captions in the three languages, kept apart from the menu texts. Each language's guide pages
// are built once with that language's captions, so these are looked up by an explicit language.
class GuideText {
public:
    static constexpr int PAGE_COUNT = 5;

    [[nodiscard]] static const std::vector<TextItem>& Items();
    // The key's text in lang ("en", "ru" or "uz"); "" for an unknown key or language.
    [[nodiscard]] static std::string Get(const std::string& key, const std::string& lang);
    // "page<n>_title" and "page<n>_text", n from 1.
    [[nodiscard]] static std::string PageTitle(int page, const std::string& lang);
    [[nodiscard]] static std::string PageText(int page, const std::string& lang);
};

}  // namespace sumfall
