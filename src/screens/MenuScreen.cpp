#include "screens/MenuScreen.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/TextLabel.h"

#include "menus/AdditionalLinks.h"
#include "menus/AppVersion.h"
#include "menus/UIManager.h"
#include "screens/GuidePanel.h"
#include "screens/UiParts.h"

namespace sumfall::screens {

using platform::Object;
using platform::Vec2;

void BuildMenuScreen(platform::Engine& engine) {
    ui::AddCameraAndBackground(engine);
    Object* canvas = ui::AddCanvas(engine);

    Object* manager = engine.CreateObject("UIManager");
    auto* ui = manager->AddComponent<UIManager>();
    auto* links = manager->AddComponent<AdditionalLinks>();

    ui::AddTitleBanner(engine, canvas, "Sumfall", false);

    // The buttons hang from the centre, so taller phones only widen the gap under the title.
    const Vec2 centre{0.5f, 0.5f};
    ui::AddPillButton(engine, canvas, "NewGameButton", "icon_play", "play_game", centre, {800, 210}, {0, 330},
                      ui::Bind(ui, &UIManager::NewGame));
    // The Facts screen in one tap, in the free band between the title and Play.
    ui::AddPillButton(engine, canvas, "FactsButton", "icon_facts", "facts", centre, {560, 150}, {0, 540},
                      ui::Bind(ui, &UIManager::Facts));

    struct Entry {
        const char* name;
        const char* icon;
        const char* key;
        void (UIManager::*operation)();
    };
    const Entry grid[] = {
        {"GuideButton", "icon_guide", "guide", &UIManager::Guide},
        {"LanguageButton", "icon_lang", "lang", &UIManager::ChangeLanguage},
        {"CreditsButton", "icon_credits", "author", &UIManager::Author},
        {"ShareButton", "icon_share", "recommend", &UIManager::Share},
        {"PrivacyButton", "icon_privacy", "privacy", &UIManager::Privacy},
        {"ExitButton", "icon_exit", "exit", &UIManager::Exit},
    };
    for (int i = 0; i < 6; ++i) {
        const float x = (i % 2 == 0) ? -262.0f : 262.0f;
        const int row = i / 2;
        const float y = 80.0f - 200.0f * static_cast<float>(row);
        ui::AddPillButton(engine, canvas, grid[i].name, grid[i].icon, grid[i].key, centre, {510, 165}, {x, y},
                          ui::Bind(ui, grid[i].operation));
    }

    struct Link {
        const char* name;
        const char* icon;
        void (AdditionalLinks::*operation)();
    };
    const Link row[] = {
        {"SiteButton", "icon_web", &AdditionalLinks::OpenSite},
        {"FacebookButton", "icon_social", &AdditionalLinks::OpenFacebook},
        {"TelegramButton", "icon_message", &AdditionalLinks::OpenTelegram},
        {"YouTubeButton", "icon_video", &AdditionalLinks::OpenYouTube},
    };
    for (int i = 0; i < 4; ++i)
        ui::AddIconButton(engine, canvas, row[i].name, row[i].icon, centre, 170,
                          {-330.0f + 220.0f * static_cast<float>(i), -620}, ui::Bind(links, row[i].operation));

    platform::TextLabel* version =
        ui::AddLabel(engine, canvas, "Version", "", 44, {0.5f, 0}, {500, 60}, {0, 70}, ui::PALE);
    version->gameObject().AddComponent<AppVersion>();

    ui->guide = BuildGuidePanel(engine, *canvas);
}

}  // namespace sumfall::screens
