#pragma once

#include <string>

namespace sumfall {

// The language in force ("en", "ru" or "uz") and the texts in it, from the text table.
// The language is not saved: every start of the app is in English.
class MultiLangList {
public:
    // The one instance, built on first use and kept until the app ends.
    static MultiLangList& GetInstance();
    // Test-only: replaces the instance with a freshly built one (English again). References taken before
    // the call dangle. The game never calls it.
    static void ResetInstanceForTests();

    MultiLangList(const MultiLangList&) = delete;
    MultiLangList& operator=(const MultiLangList&) = delete;

    // The key's text in the current language; "" for an unknown key or a language outside the three.
    [[nodiscard]] std::string GetText(const std::string& key) const;
    // Any code is taken as it is; one outside the three leaves every text empty.
    void ChangeLang(const std::string& lang) { curLang = lang; }
    [[nodiscard]] const std::string& Lang() const { return curLang; }

    // The language after lang in the cycle en -> ru -> uz -> en; a code outside the cycle stays as it is.
    [[nodiscard]] static std::string NextLang(const std::string& lang);
    // Steps the current language along the cycle (the main menu's language button).
    void StepLang() { ChangeLang(NextLang(curLang)); }

private:
    MultiLangList() = default;

    static MultiLangList* instance;
    std::string curLang = "en";
};

}  // namespace sumfall
