/*
 * Holds the guide's captions in one table and finds them by key and language. PageTitle and
 * PageText build a key from the page number and pass it to Get, which scans the rows and picks the
 * language's column. The captions state game rules as plain text, such as 3 lives, 256 points and
 * 10 seconds, so a change to those rules needs the same change here in all three languages.
 */
#include "lang/GuideText.h"

namespace sumfall {

// "\u00A0" (no-break space) keeps a sum or a number with its unit on one line.
const std::vector<TextItem>& GuideText::Items() {
    // Key, English, Russian, Uzbek (Latin script; oʻ and gʻ with the modifier letter U+02BB).
    static const std::vector<TextItem> items = {
        {"tap", "Tap to continue", "Нажмите, чтобы продолжить", "Davom etish uchun bosing"},
        {"page1_title", "The wall", "Стена", "Devor"},
        {"page1_text", "Rows of sums fall toward you. In each row a digit of the answer hides behind \"?\".",
         "Ряды примеров опускаются к вам. В каждом ряду цифра ответа спрятана за «?».",
         "Misollar qatorlari sizga tomon tushadi. Har bir qatorda javobning raqami «?» ortida yashiringan."},
        {"page2_title", "Fire the right digit", "Стреляйте верной цифрой", "Toʻgʻri raqamni oting"},
        {"page2_text",
         "Drag the launcher under the \"?\" and press the button with the missing digit: "
         "4\u00A0+\u00A03\u00A0=\u00A07.",
         "Подведите пушку под «?» и нажмите кнопку с недостающей цифрой: 4\u00A0+\u00A03\u00A0=\u00A07.",
         "Toʻpni «?» ostiga olib boring va yetishmayotgan raqamli tugmani bosing: 4\u00A0+\u00A03\u00A0=\u00A07."},
        {"page3_title", "Lives and the skull", "Жизни и череп", "Jonlar va bosh suyagi"},
        {"page3_text", "You have 3 lives. A wrong digit costs one, and so does a skull that reaches the launcher.",
         "У вас 3 жизни. Неверная цифра отнимает одну, как и череп, долетевший до пушки.",
         "Sizda 3 ta jon bor. Notoʻgʻri raqam bitta jonni oladi, toʻpga yetib kelgan bosh suyagi ham."},
        {"page4_title", "Rewards", "Награды", "Mukofotlar"},
        {"page4_text", "Every 256 points bring a reward. It appears on a button: press it to use it.",
         "Каждые 256 очков дают награду. Она появляется на кнопке: нажмите, чтобы применить.",
         "Har 256 ochko mukofot beradi. U tugmada paydo boʻladi: ishlatish uchun bosing."},
        {"reward_life", "+1 life", "+1 жизнь", "+1 jon"},
        {"reward_bullet", "Opens any cell", "Открывает любую клетку", "Istalgan katakni ochadi"},
        {"reward_timer", "Slow wall, 10\u00A0s", "Медленная стена, 10\u00A0с", "Sekin devor, 10\u00A0s"},
        {"reward_shield", "Shield, 10\u00A0s", "Щит, 10\u00A0с", "Qalqon, 10\u00A0s"},
        {"page5_title", "Win the stage", "Победа", "Bosqichni yuting"},
        {"page5_text", "Your points drain the invader's life. Empty it, clear the wall, and the next stage opens.",
         "Очки отнимают жизнь захватчика. Опустошите её, очистите стену, и откроется следующий уровень.",
         "Ochkolaringiz bosqinchining jonini kamaytiradi. Uni tugating, devorni tozalang, keyingi bosqich "
         "ochiladi."},
    };
    return items;
}

// The first row with the key decides, so a second row with the same key would never be reached.
// Both arguments must match exactly, including case: "EN" gives an empty string.
std::string GuideText::Get(const std::string& key, const std::string& lang) {
    for (const TextItem& item : Items()) {
        if (item.Id() != key) continue;
        if (lang == "en") return item.En();
        if (lang == "ru") return item.Ru();
        if (lang == "uz") return item.Uz();
        return "";
    }
    return "";
}

// Page 2 in "ru" looks up "page2_title" and returns its Russian text. The number is not checked: 0
// or 6 forms a key that no row has, so the result is empty. A new page needs both its title and
// its text row.
std::string GuideText::PageTitle(int page, const std::string& lang) {
    return Get("page" + std::to_string(page) + "_title", lang);
}

std::string GuideText::PageText(int page, const std::string& lang) {
    return Get("page" + std::to_string(page) + "_text", lang);
}

}  // namespace sumfall
