#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/Image.h"

#include "lang/GuideTap.h"
#include "menus/MenuScreensFixture.h"

namespace sumfall {
namespace {

using platform::Services;

// Records how many frames had been drawn when the sheet was opened.
class TimedShare : public platform::ShareSheet {
public:
    explicit TimedShare(const platform::HeadlessBackend& b) : backend(b) {}
    void Share(const std::string& subject, const std::string& text, ResultCallback onResult) override {
        requests.push_back({subject, text, backend.renders()});
        onResult(platform::ShareOutcome::NotShared, "org.example.mail");
    }
    struct Request {
        std::string subject;
        std::string text;
        int drawnFrames;
    };
    const platform::HeadlessBackend& backend;
    std::vector<Request> requests;
};

class MenuScreenTest : public testing::MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        share = std::make_shared<TimedShare>(*backend);
        Services::Get().SetShare(share);
        app->version = "1.4";
        Open("Scenes/MenuScene");
    }
    std::shared_ptr<TimedShare> share;
};

TEST_F(MenuScreenTest, LanguageButtonCyclesAndEveryLabelFollowsByTheNextFrame) {
    struct Step {
        const char* lang;
        const char* langLabel;
        const char* play;
        const char* exit;
    };
    const Step cycle[] = {
        {"ru", "РУ", "Играть", "Выход"}, {"uz", "Oʻz", "Oʻynash", "Chiqish"}, {"en", "EN", "Play", "Exit"}};
    EXPECT_EQ(TextOf("NewGameButton/Text"), "Play");
    for (const Step& step : cycle) {
        SCOPED_TRACE(step.lang);
        Tap("LanguageButton");  // released in the second of its two frames
        EXPECT_EQ(MultiLangList::GetInstance().Lang(), step.lang);
        Frames(1);
        EXPECT_EQ(TextOf("LanguageButton/Text"), step.langLabel);
        EXPECT_EQ(TextOf("NewGameButton/Text"), step.play);
        EXPECT_EQ(TextOf("ExitButton/Text"), step.exit);
    }
}

TEST_F(MenuScreenTest, ShareSendsTheSubjectInTheLanguageAndTheStoreAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Recommend"}, {"ru", "Рекомендую"}, {"uz", "Tavsiya qilaman"}};
    for (const auto& [lang, subject] : cases) {
        MultiLangList::GetInstance().ChangeLang(lang);
        Tap("ShareButton");
        ASSERT_FALSE(share->requests.empty());
        EXPECT_EQ(share->requests.back().subject, subject);
        EXPECT_EQ(share->requests.back().text, platform::build::URL_STORE);
    }
    EXPECT_EQ(share->requests.size(), 3u);
    EXPECT_EQ(log->Count("Share result: NotShared, selected app: org.example.mail"), 3);
}

TEST_F(MenuScreenTest, ShareSheetOpensAtTheEndOfThePressFrameAfterItIsDrawn) {
    const platform::Vec2 p = CentreOf("ShareButton");
    Pointer(platform::InputEvent::Type::PointerDown, 0, p.x, p.y);
    Frames(1);
    Pointer(platform::InputEvent::Type::PointerUp, 0, p.x, p.y);
    const int drawnBefore = backend->renders();
    Frames(1);
    ASSERT_EQ(share->requests.size(), 1u);
    EXPECT_EQ(share->requests[0].drawnFrames, drawnBefore + 1) << "the press frame is drawn first";
    Frames(3);
    EXPECT_EQ(share->requests.size(), 1u) << "one press, one sheet";
}

TEST_F(MenuScreenTest, LinksOpenTheirBuildAddressesAndExitQuits) {
    const std::pair<const char*, const char*> links[] = {
        {"SiteButton", platform::build::URL_SITE},         {"FacebookButton", platform::build::URL_FACEBOOK},
        {"TelegramButton", platform::build::URL_TELEGRAM}, {"YouTubeButton", platform::build::URL_YOUTUBE},
        {"PrivacyButton", platform::build::URL_PRIVACY},
    };
    for (const auto& [button, url] : links) {
        SCOPED_TRACE(button);
        const std::size_t before = app->opened.size();
        Tap(button);
        ASSERT_EQ(app->opened.size(), before + 1);
        EXPECT_EQ(app->opened.back(), url);
    }
    EXPECT_EQ(app->quitCount, 0);
    Tap("ExitButton");
    EXPECT_EQ(app->quitCount, 1);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(MenuScreenTest, VersionLabelShowsTheAppVersion) { EXPECT_EQ(TextOf("Version"), "V 1.4"); }

TEST_F(MenuScreenTest, ButtonsLeadToTheirScreensAndAPressOnCreditsComesBack) {
    Tap("NewGameButton");
    EXPECT_EQ(engine->CurrentScreenName(), "Scenes/StagesScene");
    Tap("BackButton");
    EXPECT_EQ(engine->CurrentScreenName(), "Scenes/MenuScene");
    Tap("CreditsButton");
    EXPECT_EQ(engine->CurrentScreenName(), "Scenes/CreditsScene");
    Frames(1);
    EXPECT_EQ(TextOf("Panel/thanks"), "Thanks to");
    // Anywhere at all: a corner, far from every label.
    Pointer(platform::InputEvent::Type::PointerDown, 0, 5, 5);
    Frames(1);
    EXPECT_EQ(engine->CurrentScreenName(), "Scenes/MenuScene");
    // Or the Back button, as on the stage screen.
    Tap("CreditsButton");
    Tap("BackButton");
    EXPECT_EQ(engine->CurrentScreenName(), "Scenes/MenuScene");
}

TEST_F(MenuScreenTest, TheCreditsBackButtonLooksLikeTheStageScreensBackButton) {
    struct Look {
        platform::Rect rect;
        std::string sprite, icon, text;
    };
    auto lookOf = [this](const char* screen) {
        Open(screen);
        Look look;
        platform::Object* back = Get("BackButton");
        look.rect = back->GetComponent<platform::RectTransform>()->ScreenRect();
        look.sprite = back->GetComponent<platform::Image>()->sprite;
        look.icon = Get("BackButton/Icon")->GetComponent<platform::Image>()->sprite;
        look.text = TextOf("BackButton/Text");
        return look;
    };
    const Look stages = lookOf("Scenes/StagesScene");
    const Look credits = lookOf("Scenes/CreditsScene");
    EXPECT_EQ(credits.sprite, stages.sprite);
    EXPECT_EQ(credits.icon, stages.icon);
    EXPECT_EQ(credits.text, "Back");
    EXPECT_EQ(credits.text, stages.text);
    EXPECT_EQ(credits.rect.w, stages.rect.w);
    EXPECT_EQ(credits.rect.h, stages.rect.h);
    EXPECT_EQ(credits.rect.y, stages.rect.y);
}

TEST_F(MenuScreenTest, GuideButtonShowsTheGuideFromItsFirstPageEveryTime) {
    for (const char* lang : {"en", "uz"}) {
        SCOPED_TRACE(lang);
        MultiLangList::GetInstance().ChangeLang(lang);
        for (int opening = 0; opening < 2; ++opening) {
            Tap("GuideButton");
            ASSERT_NE(engine->Find("Guide"), nullptr);
            for (int page = 1; page <= 5; ++page) {
                const std::string name = "Guide/Panel/Page" + std::to_string(page) + "_" + lang;
                EXPECT_NE(engine->Find(name), nullptr) << name;
                EXPECT_EQ(engine->Find("Guide/Panel/Page" + std::to_string(page) + "_ru"), nullptr);
                Tap("Guide");
            }
            EXPECT_EQ(engine->Find("Guide"), nullptr) << "closed after its last page";
        }
    }
}

}  // namespace
}  // namespace sumfall
