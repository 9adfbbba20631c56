#include "lang/MultiLangList.h"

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

MultiLangList::MultiLangList() {
    // Key, English, Russian, Uzbek. Every Uzbek text writes its apostrophe (o`, g`) with the grave accent,
    // U+0060, the credits as well as the menus.
    // "me" and "person1".."person5" are the credits screen: author, thanks, what the game is built with.
    list = {
        {"lang", "EN", "РУ", "O`z"},
        {"play_game", "Play", "Играть", "O`ynash"},
        {"exit", "Exit", "Выход", "Chiqish"},
        {"score", "SCORE", "ОЧКИ", "Hisob"},
        {"record", "RECORD", "РЕКОРД", "REKORD"},
        {"continue", "Continue", "Продолжить", "Davom etish"},
        {"sound", "Sound", "Звук", "Tovush"},
        {"sound_on", "Sound On", "Звук вкл.", "Tovushni yoqish"},
        {"sound_off", "Sound Off", "Звук выкл.", "Tovushni o`chirish"},
        // The pause menu's vibration switch (phones only), naming what the next press does, as for the sound.
        {"vibration_on", "Vibration On", "Вибрация вкл.", "Tebranishni yoqish"},
        {"vibration_off", "Vibration Off", "Вибрация выкл.", "Tebranishni o`chirish"},
        {"game_over", "Game Over", "Вы проиграли", "Siz yutqazdiz"},
        {"you_win", "You Win", "Вы выиграли", "Siz yutdiz"},
        {"stages", "Stages", "Уровни", "Bosqichlar"},
        {"stage", "Stage", "Уровень", "Bosqich"},
        {"back", "Back", "Назад", "Orqaga"},
        {"try_again", "Try Again", "Ещё раз", "Qayta urinib ko`ring"},
        {"privacy", "Privacy", "Конф-ность", "Maxfiylik"},
        {"guide", "Guide", "Руководство", "Qo`llanma"},
        {"author", "Author", "Автор", "Muallif"},
        {"me", "The Sumfall team", "Команда Sumfall", "Sumfall jamoasi"},
        {"thanks", "Thanks to", "Благодарности", "Tashakurlar"},
        {"person1", "All our players and testers", "Всем нашим игрокам и тестировщикам",
         "Barcha o`yinchilarimiz va sinovchilarimizga"},
        {"person2", "Built with", "Сделано с помощью", "Yaratishda foydalanilgan"},
        {"person3", "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer", "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer",
         "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer"},
        {"person4", "DejaVu Fonts (fonts-dejavu), GoogleTest", "DejaVu Fonts (fonts-dejavu), GoogleTest",
         "DejaVu Fonts (fonts-dejavu), GoogleTest"},
        {"person5", "\"The Sumfall team\"\nThank you for playing!", "\"The Sumfall team\"\nСпасибо за игру!",
         "\"The Sumfall team\"\nO`ynaganingiz uchun rahmat!"},
        {"recommend", "Recommend", "Рекомендую", "Tavsiya qilaman"},
        // The browser's offer to put the game on the home screen, shown on the main menu.
        {"install", "Install", "Установить", "O`rnatish"},
    };
}

std::string MultiLangList::GetText(const std::string& key) const {
    // The first row with the key wins; an unknown language falls through to "".
    for (const TextItem& item : list) {
        if (item.Id() != key) continue;
        if (curLang == "en") return item.En();
        if (curLang == "ru") return item.Ru();
        if (curLang == "uz") return item.Uz();
    }
    return "";
}

std::string MultiLangList::NextLang(const std::string& lang) {
    if (lang == "en") return "ru";
    if (lang == "ru") return "uz";
    if (lang == "uz") return "en";
    return lang;
}

}  // namespace sumfall
