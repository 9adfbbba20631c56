/*
 * Pins down the text lookup behind the menus: which language is current, how the language button
 * steps through en, ru and uz, and what a key yields in each. MultiLangList holds the current
 * language in one shared instance and TextTable holds the rows, which the tests also walk directly
 * to check keys, completeness and spelling. Unsupported languages and unknown keys must give an
 * empty text, not an English one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lang/MultiLangList.h"
#include "lang/TextTable.h"

namespace sumfall {
namespace {

class MultiLangListTest : public ::testing::Test {
protected:
    // The instance outlives a test, so without this reset a language chosen by one test would be
    // the next one's start.
    void SetUp() override { MultiLangList::ResetInstanceForTests(); }
    static MultiLangList& table() { return MultiLangList::GetInstance(); }
    // Switches the shared language and leaves it switched, so a later table().GetText in the same
    // test reads in lang too.
    static std::string In(const std::string& lang, const std::string& key) {
        table().ChangeLang(lang);
        return table().GetText(key);
    }
};

TEST_F(MultiLangListTest, StartsInEnglish) {
    EXPECT_EQ(table().Lang(), "en");
    EXPECT_EQ(table().GetText("play_game"), "Play");
}

TEST_F(MultiLangListTest, TheLanguageButtonCyclesThroughTheThreeLanguages) {
    // Entry 0 is the state after the first press, from English to Russian. The fourth entry
    // repeats the first, which shows that the cycle wraps instead of stopping at English.
    const char* expected[] = {"Играть", "Oʻynash", "Play", "Играть"};
    const char* names[] = {"РУ", "Oʻz", "EN", "РУ"};
    for (int press = 0; press < 4; ++press) {
        table().StepLang();
        EXPECT_EQ(table().GetText("play_game"), expected[press]) << "press " << press + 1;
        EXPECT_EQ(table().GetText("lang"), names[press]) << "press " << press + 1;
    }
}

TEST_F(MultiLangListTest, NextLanguageLeavesCodesOutsideTheCycleAlone) {
    // Codes are matched exactly: "EN" and "en " with a trailing space aren't "en", so they come
    // back unchanged instead of moving to "ru".
    const std::pair<const char*, const char*> cases[] = {{"en", "ru"}, {"ru", "uz"}, {"uz", "en"},  {"EN", "EN"},
                                                         {"de", "de"}, {"", ""},     {"en ", "en "}};
    for (const auto& [from, to] : cases) EXPECT_EQ(MultiLangList::NextLang(from), to) << '"' << from << '"';
}

TEST_F(MultiLangListTest, AnUnsupportedLanguageEmptiesEveryTextAndSticks) {
    // Upper case makes this an unsupported code. StepLang has no successor for it, so stepping
    // can't bring the texts back; it takes a ChangeLang to a supported code.
    table().ChangeLang("RU");
    for (const TextItem& item : TextTable::Rows()) EXPECT_EQ(table().GetText(item.Id()), "") << item.Id();
    table().StepLang();
    EXPECT_EQ(table().Lang(), "RU");
}

TEST_F(MultiLangListTest, AnUnknownKeyIsEmptyInEveryLanguage) {
    for (const char* lang : {"en", "ru", "uz"}) {
        // Near misses of real keys: a capital letter or a trailing space is enough for a key not
        // to be found.
        for (const char* key : {"", "missing", "Play_game", "play_game ", "Exit"}) {
            EXPECT_EQ(In(lang, key), "") << lang << " " << key;
        }
    }
}

TEST_F(MultiLangListTest, TextsComposedByCode) {
    struct Row {
        const char* key;
        const char* en;
        const char* ru;
        const char* uz;
    };
    const Row rows[] = {
        {"stage", "Stage", "Уровень", "Bosqich"},
        {"sound_on", "Sound On", "Звук вкл.", "Ovozli"},
        {"sound_off", "Sound Off", "Звук выкл.", "Ovozsiz"},
        {"recommend", "Recommend", "Рекомендую", "Tavsiya qilaman"},
        {"exit", "Exit", "Выход", "Chiqish"},
        {"try_again", "Try Again", "Ещё раз", "Qayta urinib koʻring"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(In("en", r.key), r.en);
        EXPECT_EQ(In("ru", r.key), r.ru);
        EXPECT_EQ(In("uz", r.key), r.uz);
    }
}

// The menus' and credits' keys, in the order the table holds them.
const std::vector<std::string> MENU_KEYS = {
    "lang",      "play_game",    "exit",          "score",     "record",  "continue", "sound",   "sound_on",
    "sound_off", "vibration_on", "vibration_off", "game_over", "you_win", "stages",   "stage",   "back",
    "try_again", "privacy",      "guide",         "author",    "me",      "thanks",   "person1", "person2",
    "person3",   "person4",      "person5",       "recommend", "install",
};

TEST_F(MultiLangListTest, OneTableOfUniqueKeysMenusFirstEachFilledInEveryLanguage) {
    const std::vector<TextItem>& rows = TextTable::Rows();
    // The table may hold more rows than MENU_KEYS, but not fewer: the loop compares keys only for
    // the rows it has, so a missing tail would otherwise pass unseen.
    ASSERT_GE(rows.size(), MENU_KEYS.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TextItem& item = rows[i];
        if (i < MENU_KEYS.size()) {
            EXPECT_EQ(item.Id(), MENU_KEYS[i]);
        }
        EXPECT_TRUE(seen.insert(item.Id()).second) << item.Id() << " twice: the second row could never be read";
        EXPECT_FALSE(item.En().empty() || item.Ru().empty() || item.Uz().empty()) << item.Id();
    }
    // The guide's rows are in the same table, read by the same lookup.
    EXPECT_EQ(TextTable::Get("page1_title", "ru"), "Стена");
    // The same row by the other route: Get above is told the language, while GetText takes the
    // current one.
    table().ChangeLang("ru");
    EXPECT_EQ(table().GetText("page1_title"), "Стена");
}

TEST_F(MultiLangListTest, CreditsNameTheMakersTheFontWithItsLicenceAndTheGamesLicenceNotTheTools) {
    for (const char* lang : {"en", "ru", "uz"}) {
        SCOPED_TRACE(lang);
        std::string credits;
        // The texts are joined before the search, so a name may stand in any of them. The line
        // break keeps the end of one text and the start of the next from forming a name together.
        for (const char* key :
             {"author", "me", "thanks", "person1", "person2", "person3", "person4", "licence", "person5"})
            credits += In(lang, key) + "\n";
        for (const char* name : {"Sumfall", "DejaVu Sans", "Bitstream Vera", "MIT"})
            EXPECT_NE(credits.find(name), std::string::npos) << name;
        for (const char* tool : {"GoogleTest", "SDL"}) EXPECT_EQ(credits.find(tool), std::string::npos) << tool;
    }
    EXPECT_EQ(In("en", "me"), "The Sumfall developers");
}

TEST_F(MultiLangListTest, EveryUzbekTextWritesItsApostropheLetterAsTheTurnedComma) {
    // One letter everywhere, menus, guide, panels and credits: oʻ and gʻ with U+02BB, never the grave accent, a
    // typewriter or a curly quote.
    for (const TextItem& row : TextTable::Rows()) {
        for (const char* other : {"`", "'", "\u2018", "\u2019", "\u02BC"})
            EXPECT_EQ(row.Uz().find(other), std::string::npos) << row.Id() << ": " << row.Uz();
    }
    // The loop above would also pass if the letter had been dropped altogether, so these two texts
    // must really contain it, once in lower and once in upper case.
    EXPECT_NE(In("uz", "person1").find("o\u02BB"), std::string::npos);
    EXPECT_NE(In("uz", "person5").find("O\u02BB"), std::string::npos);
    EXPECT_EQ(In("uz", "game_over"), "Siz yutqazdingiz");
    EXPECT_EQ(In("uz", "you_win"), "Siz yutdingiz");
}

TEST_F(MultiLangListTest, ResetForTestsStartsAFreshRunInEnglish) {
    table().ChangeLang("uz");
    MultiLangList::ResetInstanceForTests();
    EXPECT_EQ(table().Lang(), "en");
}

}  // namespace
}  // namespace sumfall
