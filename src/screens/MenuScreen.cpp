#include "screens/MenuScreen.h"

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "menus/AdditionalLinks.h"
#include "menus/AppVersion.h"
#include "menus/LinkAddresses.h"
#include "menus/PrivacyPage.h"
#include "menus/Toast.h"
#include "menus/UIManager.h"
#include "screens/GuidePanel.h"
#include "screens/UiParts.h"

namespace sumfall::screens {

using platform::Object;
using platform::Vec2;

namespace {

constexpr Vec2 CENTRE{0.5f, 0.5f};

// The privacy page over the whole menu: a veil that takes every press, a panel with the text and the buttons.
PrivacyPage* BuildPrivacyPage(platform::Engine& engine, Object* canvas) {
    Object* page = ui::AddRect(engine, canvas, "PrivacyPage", CENTRE, {0, 0});
    page->GetComponent<platform::RectTransform>()->Stretch();
    page->AddComponent<platform::Image>()->color = platform::Color::Hex(0x050A1C, 0.88f);
    auto* privacy = page->AddComponent<PrivacyPage>();

    // As tall as a 9:16 phone leaves room for: the text is long and may not shrink below the least size.
    Object* panel = &ui::AddImage(engine, page, "Panel", "panel", CENTRE, {1000, 1760})->gameObject();
    // Title and text keep inside the panel's gold line and under its highlight.
    ui::AddLangLabel(engine, panel, "Title", "privacy", 80, {0.5f, 1}, {840, 120}, {0, -210}, ui::AMBER);
    platform::TextLabel* body = ui::AddLabel(engine, panel, "Text", "", 46, {0.5f, 1}, {840, 1040}, {0, -810});
    body->align = platform::TextLabel::Align::Left;
    body->valign = platform::TextLabel::VAlign::Top;
    privacy->body = body;

    const Vec2 bottom{0.5f, 0};
    if (!LinkAddresses::Current().privacy.empty())
        privacy->onlineButton = ui::AddPillButton(engine, panel, "OnlineButton", "icon_web", "privacy_online", bottom,
                                                  {620, 160}, {0, 390}, ui::Bind(privacy, &PrivacyPage::OpenOnline));
    ui::AddPillButton(engine, panel, "BackButton", "icon_home", "back", bottom, {560, 170}, {0, 200},
                      ui::Bind(privacy, &PrivacyPage::Back));
    page->SetActive(false);
    return privacy;
}

// "Copied": a pill between the title and the play button that fades by itself.
Toast* BuildToast(platform::Engine& engine, Object* canvas) {
    platform::Image* back = ui::AddImage(engine, canvas, "Toast", "pill", CENTRE, {800, 150}, {0, 540});
    back->color = platform::Color::Hex(0xFFFFFF, 0.95f);
    auto* toast = back->gameObject().AddComponent<Toast>();
    toast->back = back;
    toast->label = ui::AddLabel(engine, &back->gameObject(), "Text", "", 56, CENTRE, {680, 90}, {}, ui::AMBER);
    back->gameObject().SetActive(false);
    return toast;
}

}  // namespace

void BuildMenuScreen(platform::Engine& engine) {
    ui::AddCameraAndBackground(engine);
    Object* canvas = ui::AddCanvas(engine);

    Object* manager = engine.CreateObject("UIManager");
    auto* ui = manager->AddComponent<UIManager>();
    auto* links = manager->AddComponent<AdditionalLinks>();

    ui::AddTitleBanner(engine, canvas, "Sumfall", false);

    // The buttons hang from the centre, so taller phones only widen the gap under the title.
    const Vec2 centre = CENTRE;
    ui::AddPillButton(engine, canvas, "NewGameButton", "icon_play", "play_game", centre, {800, 210}, {0, 360},
                      ui::Bind(ui, &UIManager::NewGame));
    // The Facts screen in one tap, right under Play: the second thing a player (or a parent) looks for.
    ui::AddPillButton(engine, canvas, "FactsButton", "icon_facts", "facts", centre, {1034, 165}, {0, 150},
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
        {"ShareButton", "icon_share", "share_button", &UIManager::Share},
        {"PrivacyButton", "icon_privacy", "privacy", &UIManager::Privacy},
        {"ExitButton", "icon_exit", "exit", &UIManager::Exit},
    };
    for (int i = 0; i < 6; ++i) {
        const float x = (i % 2 == 0) ? -262.0f : 262.0f;
        const int row = i / 2;
        const float y = -50.0f - 200.0f * static_cast<float>(row);
        ui::AddPillButton(engine, canvas, grid[i].name, grid[i].icon, grid[i].key, centre, {510, 165}, {x, y},
                          ui::Bind(ui, grid[i].operation));
    }

    struct Link {
        const char* name;
        const char* icon;
        const std::string& address;
        void (AdditionalLinks::*operation)();
    };
    const LinkAddresses& addresses = LinkAddresses::Current();
    const Link row[] = {
        {"SiteButton", "icon_web", addresses.site, &AdditionalLinks::OpenSite},
        {"FacebookButton", "icon_social", addresses.facebook, &AdditionalLinks::OpenFacebook},
        {"TelegramButton", "icon_message", addresses.telegram, &AdditionalLinks::OpenTelegram},
        {"YouTubeButton", "icon_video", addresses.youtube, &AdditionalLinks::OpenYouTube},
    };
    // A link the build has no address for is left out, and the others close up around the middle.
    std::vector<const Link*> shown;
    for (const Link& link : row)
        if (!link.address.empty()) shown.push_back(&link);
    const int count = static_cast<int>(shown.size());
    const float first = -110.0f * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i)
        ui::AddIconButton(engine, canvas, shown[i]->name, shown[i]->icon, centre, 170,
                          {first + 220.0f * static_cast<float>(i), -720}, ui::Bind(links, shown[i]->operation));

    platform::TextLabel* version =
        ui::AddLabel(engine, canvas, "Version", "", 44, {0.5f, 0}, {500, 60}, {0, 70}, ui::PALE);
    version->gameObject().AddComponent<AppVersion>();

    ui->toast = BuildToast(engine, canvas);
    ui->privacyPage = BuildPrivacyPage(engine, canvas);
    ui->buildGuide = [&engine, canvas = platform::ObjectRef(canvas)] {
        return canvas ? BuildGuidePanel(engine, *canvas) : nullptr;
    };
}

}  // namespace sumfall::screens
