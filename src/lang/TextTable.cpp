#include "lang/TextTable.h"

#include <iterator>

namespace sumfall {

namespace {

struct Row {
    const char* id;
    const char* en;
    const char* ru;
    const char* uz;
};

// Key, English, Russian, Uzbek; each key once in the whole table. Plain data, turned into strings once when
// first asked for (strings built in place would be code, row by row, in the browser's download).
constexpr Row ROWS[] = {
    // The menus and the credits. Uzbek writes oʻ and gʻ with the turned comma, U+02BB, everywhere in the
    // game. "me" and "person1".."person5" are the credits screen: who made it, thanks, the font and its
    // licence, the game's licence.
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
    {"me", "The Sumfall developers", "Разработчики Sumfall", "Sumfall dasturchilari"},
    {"thanks", "Thanks to", "Благодарности", "Minnatdorchilik"},
    {"person1", "All our players and testers", "Всем нашим игрокам и тестировщикам",
     "Barcha oʻyinchilarimiz va sinovchilarimizga"},
    {"person2", "Font", "Шрифт", "Shrift"},
    {"person3", "DejaVu Sans Bold", "DejaVu Sans Bold", "DejaVu Sans Bold"},
    {"person4", "Bitstream Vera licence, the DejaVu changes in the public domain",
     "Лицензия Bitstream Vera, изменения DejaVu — общественное достояние",
     "Bitstream Vera litsenziyasi, DejaVu oʻzgarishlari — jamoat mulki"},
    {"person5", "Sumfall is free software under the MIT licence.\nThank you for playing!",
     "Sumfall — свободная программа под лицензией MIT.\nСпасибо за игру!",
     "Sumfall — MIT litsenziyasi ostidagi erkin dastur.\nOʻynaganingiz uchun rahmat!"},
    {"recommend", "Recommend", "Рекомендую", "Tavsiya qilaman"},
    // The browser's offer to put the game on the home screen, shown on the main menu.
    {"install", "Install", "Установить", "Oʻrnatish"},
    // The game screen's note when a shot is stopped by a cell without a "?" in the lowest row.
    {"blocked_shot", "Only the lowest row can be hit", "Попасть можно только в нижний ряд",
     "Oʻq faqat eng pastki qatorga tegadi"},

    // The Facts screen: how well each sum a + b is known. "%d" stands for a number the code puts in.
    {"facts", "Facts", "Примеры", "Misollar"},
    {"level_new", "New", "Новый", "Yangi"},
    {"level_needs_work", "Needs work", "Повторить", "Takrorlash"},
    {"level_learning", "Learning", "Учим", "Oʻrganilmoqda"},
    {"level_growing", "Growing", "Растёт", "Oʻsmoqda"},
    {"level_strong", "Strong", "Прочный", "Mustahkam"},
    {"level_mastered", "Mastered", "Выучен", "Oʻzlashtirilgan"},
    {"facts_hint", "Tap a sum to see how it goes", "Нажмите на пример, чтобы увидеть подробности",
     "Tafsilotlarni koʻrish uchun misolni bosing"},
    {"fact_attempts", "Attempts", "Попытки", "Urinishlar"},
    // The share of first tries answered right: a sum put right after a wrong digit does not count.
    {"fact_right", "Right first time", "С первой попытки", "Birinchi urinishda"},
    // Between the two orders of a sum: "7 + 8 and 8 + 7".
    {"fact_and", "and", "и", "va"},
    {"fact_time", "Answer time", "Время ответа", "Javob vaqti"},
    {"fact_seen", "Last seen", "Последний раз", "Oxirgi marta"},
    {"seen_never", "Not yet", "Ещё не было", "Hali yoʻq"},
    {"seen_today", "Today", "Сегодня", "Bugun"},
    {"seen_yesterday", "Yesterday", "Вчера", "Kecha"},
    // Days ago: Russian picks the form by the number (1, 21: one; 2-4, 22-24: few; else many).
    {"days_ago_one", "%d day ago", "%d день назад", "%d kun oldin"},
    {"days_ago_few", "%d days ago", "%d дня назад", "%d kun oldin"},
    {"days_ago_many", "%d days ago", "%d дней назад", "%d kun oldin"},
    {"seconds_unit", "s", "с", "s"},
    {"facts_days", "Last 14 days", "Последние 14 дней", "Soʻnggi 14 kun"},
    {"facts_no_days", "No play in these 14 days", "За эти 14 дней игр не было", "Bu 14 kunda oʻyin boʻlmagan"},
    {"facts_rows", "Rows solved", "Решено рядов", "Yechilgan qatorlar"},
    {"facts_accuracy", "Right, %", "Верно, %", "Toʻgʻri, %"},
    {"facts_times", "Answer time, s", "Время ответа, с", "Javob vaqti, s"},
    {"facts_threshold", "Quick answer", "Быстрый ответ", "Tez javob"},
    // The line over the map: "42 of 100 mastered; needs work: 7+8, 6+9, 5+8 and 4 more" ("%s" is the sums).
    {"facts_summary_mastered", "%d of 100 mastered", "Выучено %d из 100", "Oʻzlashtirilgan: %d / 100"},
    {"facts_summary_weak", "needs work: %s", "повторить: %s", "takrorlash: %s"},
    {"facts_summary_more", "and %d more", "и ещё %d", "va yana %d ta"},
    // Under the quick-answer choices: what the chosen one asks of a known sum, and for whom it suits.
    {"facts_threshold_3",
     "Known means right at the first try within 3 s, on separate days. 3 s suits fluent children of 8 and up.",
     "Пример выучен, если в разные дни решён верно с первой попытки не дольше чем за 3 с. 3 с — для уверенно "
     "считающих детей от 8 лет.",
     "Misol turli kunlarda birinchi urinishda 3 s ichida toʻgʻri yechilsa, oʻzlashtirilgan hisoblanadi. 3 s — "
     "ravon sanaydigan 8 yosh va undan katta bolalar uchun."},
    {"facts_threshold_5",
     "Known means right at the first try within 5 s, on separate days. 5 s suits children of 6 and 7.",
     "Пример выучен, если в разные дни решён верно с первой попытки не дольше чем за 5 с. 5 с — для детей "
     "6–7 лет.",
     "Misol turli kunlarda birinchi urinishda 5 s ichida toʻgʻri yechilsa, oʻzlashtirilgan hisoblanadi. 5 s — "
     "6–7 yoshli bolalar uchun."},
    {"facts_threshold_8", "Known means right at the first try within 8 s, on separate days. 8 s suits beginners.",
     "Пример выучен, если в разные дни решён верно с первой попытки не дольше чем за 8 с. 8 с — для "
     "начинающих.",
     "Misol turli kunlarda birinchi urinishda 8 s ichida toʻgʻri yechilsa, oʻzlashtirilgan hisoblanadi. 8 s — "
     "endi oʻrganayotganlar uchun."},
    {"export", "Export", "Экспорт", "Eksport"},
    {"export_copied", "Copied to the clipboard", "Скопировано в буфер обмена", "Buferga nusxalandi"},
    {"export_downloaded", "Saved as Facts.csv", "Сохранено в Facts.csv", "Facts.csv fayliga saqlandi"},
    {"export_failed", "Could not export", "Не удалось экспортировать", "Eksport qilib boʻlmadi"},
    // The credits' heading of the game's licence.
    {"licence", "Licence", "Лицензия", "Litsenziya"},
    // The end-of-stage panels: the points of the stage and of the run, why a stage was lost, and their
    // buttons.
    {"stage_points", "This stage", "За уровень", "Shu bosqichda"},
    {"total_points", "Total", "Всего", "Jami"},
    {"lost_no_lives", "No lives left", "Жизни закончились", "Jonlar tugadi"},
    {"lost_wall", "The wall reached the line", "Стена дошла до черты", "Devor chiziqqa yetib keldi"},
    {"next", "Next", "Дальше", "Keyingi"},
    {"menu", "Menu", "Меню", "Menyu"},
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
     "The lowest row comes first: only it can be hit. Drag the launcher under its \"?\" and press the "
     "missing digit: 4\u00A0+\u00A03\u00A0=\u00A07.",
     "Нижний ряд решается первым: попасть можно только в него. Подведите пушку под «?» и нажмите "
     "нужную цифру: 4\u00A0+\u00A03\u00A0=\u00A07.",
     "Avval eng pastki qator yechiladi: oʻq faqat unga tegadi. Toʻpni «?» ostiga olib boring va kerakli "
     "raqamni bosing: 4\u00A0+\u00A03\u00A0=\u00A07."},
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
    // Practice: its caption, the line naming the facts it works on now ("Practising: 7 + 8, 6 + 9"), and
    // the word after a fact that has just reached the top of the ladder ("7 + 8: mastered!").
    {"practice", "Practice", "Тренировка", "Mashq"},
    {"practising", "Practising", "Тренируем", "Mashq qilamiz"},
    {"fact_mastered", "mastered!", "выучено!", "oʻzlashtirildi!"},
    // The panel that closes a sitting of practice: how many facts it practised, the facts that moved up
    // ("7 + 8, 3 + 4 and 2 more"; "%d" is the number left, no-break spaces keep it on one line), the facts that
    // need work (level_needs_work), and the panel shown instead when nothing is due, which offers a short review.
    {"practice_well_done", "Well done!", "Молодец!", "Barakalla!"},
    {"practice_facts", "Facts practised", "Разных примеров", "Turli misollar"},
    {"practice_moved_up", "Moved up", "Стали лучше", "Yaxshilanganlar"},
    {"practice_none", "None", "Нет", "Yoʻq"},
    {"and_more", "and\u00A0%d\u00A0more", "и\u00A0ещё\u00A0%d", "va\u00A0yana\u00A0%d\u00A0ta"},
    {"practise_again", "Practise again", "Ещё тренировка", "Yana mashq qilish"},
    {"practice_all_done", "All done for today", "На сегодня всё", "Bugungi mashqlar bajarildi"},
    {"practice_all_done_text", "Nothing is due now. Come back tomorrow, or take a short review.",
     "Сейчас повторять нечего. Приходите завтра или сделайте короткое повторение.",
     "Hozir takrorlanadigan misol yoʻq. Ertaga qayting yoki qisqacha takrorlab oling."},
    {"short_review", "Short review", "Короткое повторение", "Qisqa takrorlash"},
};

}  // namespace

const std::vector<TextItem>& TextTable::Rows() {
    static const std::vector<TextItem> rows = [] {
        std::vector<TextItem> out;
        out.reserve(std::size(ROWS));
        for (const Row& r : ROWS) out.emplace_back(r.id, r.en, r.ru, r.uz);
        return out;
    }();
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
