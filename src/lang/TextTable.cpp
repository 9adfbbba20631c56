#include "lang/TextTable.h"

namespace sumfall {

const std::vector<TextItem>& TextTable::Rows() {
    // Key, English, Russian, Uzbek; each key once in the whole table.
    static const std::vector<TextItem> rows = {
        // The menus and the credits. Uzbek writes oʻ and gʻ with the turned comma, U+02BB, everywhere in the
        // game. "me" and "person1".."person5" are the credits screen: author, thanks, what the game is built
        // with.
        {"lang", "EN", "РУ", "Oʻz"},
        {"play_game", "Play", "Играть", "Oʻynash"},
        {"exit", "Exit", "Выход", "Chiqish"},
        {"score", "SCORE", "ОЧКИ", "Hisob"},
        {"record", "RECORD", "РЕКОРД", "REKORD"},
        {"continue", "Continue", "Продолжить", "Davom etish"},
        {"sound", "Sound", "Звук", "Tovush"},
        {"sound_on", "Sound On", "Звук вкл.", "Ovozli"},
        {"sound_off", "Sound Off", "Звук выкл.", "Ovozsiz"},
        // The pause menu's vibration switch (phones only), naming what the next press does, as for the sound.
        {"vibration_on", "Vibration On", "Вибрация вкл.", "Tebranishni yoqish"},
        {"vibration_off", "Vibration Off", "Вибрация выкл.", "Tebranishni oʻchirish"},
        {"game_over", "Game Over", "Вы проиграли", "Siz yutqazdingiz"},
        {"you_win", "You Win", "Вы выиграли", "Siz yutdingiz"},
        {"stages", "Stages", "Уровни", "Bosqichlar"},
        {"stage", "Stage", "Уровень", "Bosqich"},
        {"back", "Back", "Назад", "Orqaga"},
        {"try_again", "Try Again", "Ещё раз", "Qayta urinib koʻring"},
        {"privacy", "Privacy", "Приватность", "Maxfiylik"},
        {"guide", "Guide", "Руководство", "Qoʻllanma"},
        {"author", "Author", "Автор", "Muallif"},
        {"me", "The Sumfall team", "Команда Sumfall", "Sumfall jamoasi"},
        {"thanks", "Thanks to", "Благодарности", "Tashakurlar"},
        {"person1", "All our players and testers", "Всем нашим игрокам и тестировщикам",
         "Barcha oʻyinchilarimiz va sinovchilarimizga"},
        {"person2", "Built with", "Сделано с помощью", "Yaratishda foydalanilgan"},
        {"person3", "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer", "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer",
         "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer"},
        {"person4", "DejaVu Fonts (fonts-dejavu), GoogleTest", "DejaVu Fonts (fonts-dejavu), GoogleTest",
         "DejaVu Fonts (fonts-dejavu), GoogleTest"},
        {"person5", "\"The Sumfall team\"\nThank you for playing!", "\"The Sumfall team\"\nСпасибо за игру!",
         "\"The Sumfall team\"\nOʻynaganingiz uchun rahmat!"},
        {"recommend", "Recommend", "Рекомендую", "Tavsiya qilaman"},
        // The browser's offer to put the game on the home screen, shown on the main menu.
        {"install", "Install", "Установить", "Oʻrnatish"},
        // The menu's share button; "recommend" is the subject of what it shares (a word too long for the button
        // in Uzbek).
        {"share_button", "Recommend", "Рекомендую", "Ulashish"},
        // What "Recommend" copies or shares (the store address follows when the build has one), and the note
        // that says it was copied.
        {"share_text", "Try Sumfall, a game where you solve falling sums!",
         "Попробуй Sumfall — игру, где решаешь падающие примеры!",
         "Sumfall oʻyinini sinab koʻr: tushayotgan misollarni yech!"},
        {"copied", "Copied", "Скопировано", "Nusxa olindi"},
        {"copy_failed", "Could not copy", "Не удалось скопировать", "Nusxa olinmadi"},
        // The privacy page of the main menu: what is kept, that nothing leaves the device, how to delete it.
        // The deletion line differs between the desktop (the data folder's path follows it) and the browser.
        {"privacy_kept",
         "Sumfall keeps these on this device only:\n"
         "• your progress: the highest stage you reached\n"
         "• a log of your wins and losses\n"
         "• which sums you already know (Facts.json)\n\n"
         "Nothing is sent anywhere.",
         "Sumfall хранит только на этом устройстве:\n"
         "• ваш прогресс: самый дальний открытый уровень\n"
         "• журнал ваших побед и поражений\n"
         "• какие примеры вы уже знаете (Facts.json)\n\n"
         "Ничего никуда не отправляется.",
         "Sumfall faqat shu qurilmada saqlaydi:\n"
         "• siz yetgan eng yuqori bosqich\n"
         "• gʻalaba va yutqazishlaringiz roʻyxati\n"
         "• qaysi misollarni bilishingiz (Facts.json)\n\n"
         "Hech narsa hech qayerga yuborilmaydi."},
        {"privacy_delete_folder", "To delete them, delete this folder:", "Чтобы удалить их, удалите эту папку:",
         "Ularni oʻchirish uchun shu papkani oʻchiring:"},
        {"privacy_delete_site", "To delete them, clear this site's data in your browser's settings.",
         "Чтобы удалить их, очистите данные этого сайта в настройках браузера.",
         "Ularni oʻchirish uchun brauzer sozlamalarida shu sayt saqlaganlarini tozalang."},
        {"privacy_online", "Read online", "Читать онлайн", "Onlayn oʻqish"},
        // The house ad's card; "{n}" is the seconds left.
        {"ad_thanks", "Thanks for playing!", "Спасибо за игру!", "Oʻynaganingiz uchun rahmat!"},
        {"ad_message", "Solve the falling sums before the wall reaches you!",
         "Решай падающие примеры, пока стена не дошла до тебя!", "Devor yetib kelguncha tushayotgan misollarni yech!"},
        {"ad_continue", "Continue in {n}", "Продолжение через {n}", "{n} soniyadan keyin davom etadi"},
        {"ad_skip", "Skip", "Пропустить", "Oʻtkazish"},

        // The guide pages. Their Uzbek texts write oʻ and gʻ with the modifier letter U+02BB; "\u00A0"
        // (no-break space) keeps a sum or a number with its unit on one line.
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
    return rows;
}

std::string TextTable::Get(const std::string& key, const std::string& lang) {
    for (const TextItem& item : Rows()) {
        if (item.Id() != key) continue;
        if (lang == "en") return item.En();
        if (lang == "ru") return item.Ru();
        if (lang == "uz") return item.Uz();
        return "";
    }
    return "";
}

std::string TextTable::PageTitle(int page, const std::string& lang) {
    return Get("page" + std::to_string(page) + "_title", lang);
}

std::string TextTable::PageText(int page, const std::string& lang) {
    return Get("page" + std::to_string(page) + "_text", lang);
}

}  // namespace sumfall
