/*
 * Drives the main menu and the screens it leads to by simulated taps, and checks the labels, the
 * screen changes and the calls that reach the share sheet and the app. The share sheet is replaced
 * by a recorder that answers at once with a result the test has chosen. Language and link
 * addresses are shared state outside the screen, so tests set them case by case and reopen the
 * menu or run a frame before they look. The text of the privacy page is also checked directly,
 * without any screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/Image.h"

#include "lang/GuideTap.h"
#include "lang/TextTable.h"
#include "menus/MenuScreensFixture.h"
#include "menus/PrivacyPage.h"
#include "menus/Toast.h"

namespace sumfall {
namespace {

using platform::Services;

// Records how many frames had been drawn when the sheet was opened.
class TimedShare : public platform::ShareSheet {
public:
    // Keeps only a reference, so the backend has to outlive this object.
    explicit TimedShare(const platform::HeadlessBackend& b) : backend(b) {}
    void Share(const std::string& subject, const std::string& text, ResultCallback onResult) override {
        // The frame count is taken before the callback runs, and the callback is called inside
        // Share itself, so whatever the menu does with the result has happened by the time Share
        // returns.
        requests.push_back({subject, text, backend.renders()});
        onResult(outcome, target);
    }
    // What the next Share call reports. Tests change both fields between taps to play a copy, a
    // failure or a real share sheet.
    platform::ShareOutcome outcome = platform::ShareOutcome::NotShared;
    std::string target = "org.example.mail";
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
        // The recorder and the version are in place before the menu opens, so the screen never
        // starts with other values.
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
    // Starts from English and goes once round, so the last step also proves that the cycle closes.
    const Step cycle[] = {
        {"ru", "РУ", "Играть", "Выход"}, {"uz", "Oʻz", "Oʻynash", "Chiqish"}, {"en", "EN", "Play", "Exit"}};
    EXPECT_EQ(TextOf("NewGameButton/Text"), "Play");
    for (const Step& step : cycle) {
        SCOPED_TRACE(step.lang);
        Tap("LanguageButton");  // released in the second of its two frames
        EXPECT_EQ(MultiLangList::GetInstance().Lang(), step.lang);
        // The language changes in the last frame of the tap, so the labels are given one more
        // frame to follow.
        Frames(1);
        EXPECT_EQ(TextOf("LanguageButton/Text"), step.langLabel);
        EXPECT_EQ(TextOf("NewGameButton/Text"), step.play);
        EXPECT_EQ(TextOf("ExitButton/Text"), step.exit);
    }
}

// Both kinds of build: without addresses (as the tests are built) and with them.
LinkAddresses AllAddresses() {
    // Filled by position, so the order here has to match the order of the fields in LinkAddresses.
    return {"https://example.org/",      "https://example.org/privacy",   "https://facebook.example/sumfall",
            "https://t.example/sumfall", "https://video.example/sumfall", "https://store.example/sumfall"};
}

TEST_F(MenuScreenTest, ShareSendsATextThatNamesTheGameAndTheStoreAddressWhenTheBuildHasOne) {
    struct Case {
        const char* lang;
        const char* subject;
        bool store;
    };
    for (const Case c : {Case{"en", "Recommend", false}, Case{"ru", "Рекомендую", true},
                         Case{"uz", "Tavsiya qilaman", true}, Case{"en", "Recommend", true}}) {
        SCOPED_TRACE(std::string(c.lang) + (c.store ? " with a store address" : " without"));
        LinkAddresses::SetForTests(c.store ? AllAddresses() : LinkAddresses{});
        MultiLangList::GetInstance().ChangeLang(c.lang);
        // Drops the request of the case before, so that a size of 1 means this tap sent exactly
        // one.
        share->requests.clear();
        Tap("ShareButton");
        ASSERT_EQ(share->requests.size(), 1u);
        EXPECT_EQ(share->requests[0].subject, c.subject);
        const std::string text = share->requests[0].text;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with the table's sentence. Anything added, such as the store
        // address, has to come after it.
        EXPECT_EQ(text.rfind(TextTable::Get("share_text", c.lang), 0), 0u) << text;
        EXPECT_NE(text.find("Sumfall"), std::string::npos) << text;
        EXPECT_EQ(text.find("https://store.example/sumfall") != std::string::npos, c.store) << text;
    }
    // Four cases with one tap each, all with the recorder's default outcome and target, give four
    // equal log lines.
    EXPECT_EQ(log->Count("Share result: NotShared, selected app: org.example.mail"), 4);
}

TEST_F(MenuScreenTest, ACopyShowsANoteInTheLanguageThatFadesAway) {
    struct Case {
        const char* lang;
        platform::ShareOutcome outcome;
        const char* target;
        const char* note;  // nullptr: no note at all
    };
    // The target decides whether there is a note at all, and the outcome decides which one: a
    // clipboard copy reports success or failure, while a share sheet gets no note either way.
    const Case cases[] = {
        {"en", platform::ShareOutcome::Shared, "clipboard", "Copied"},
        {"ru", platform::ShareOutcome::Shared, "clipboard", "Скопировано"},
        {"uz", platform::ShareOutcome::Shared, "clipboard", "Nusxa olindi"},
        {"ru", platform::ShareOutcome::NotShared, "clipboard", "Не удалось скопировать"},
        {"en", platform::ShareOutcome::Shared, "share sheet", nullptr},
        {"en", platform::ShareOutcome::NotShared, "share sheet", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.target);
        // A freshly opened menu carries no note over from the case before.
        Open("Scenes/MenuScene");
        MultiLangList::GetInstance().ChangeLang(c.lang);
        share->outcome = c.outcome;
        share->target = c.target;
        Tap("ShareButton");
        if (!c.note) {
            EXPECT_FALSE(Shown("Toast"));
            continue;
        }
        ASSERT_TRUE(Shown("Toast"));
        EXPECT_EQ(TextOf("Toast/Text"), c.note);
        auto* toast = engine->Find("Toast")->GetComponent<Toast>();
        // The three waits land just before the hold ends, about half way through the fade, and
        // after its end. The middle limits are wide, 0.2 to 0.8, so the check does not hang on the
        // exact frame.
        Seconds(Toast::HOLD_SECONDS - 0.1f);
        EXPECT_FLOAT_EQ(toast->Strength(), 1.0f);
        Seconds(Toast::FADE_SECONDS / 2);
        EXPECT_GT(toast->Strength(), 0.2f);
        EXPECT_LT(toast->Strength(), 0.8f);
        // The label's own alpha has to follow the strength; otherwise the words would stay solid
        // while the note fades.
        EXPECT_LT(engine->Find("Toast/Text")->GetComponent<platform::TextLabel>()->color.a, 0.8f);
        Seconds(Toast::FADE_SECONDS);
        EXPECT_FALSE(Shown("Toast"));
    }
}

TEST_F(MenuScreenTest, ShareSheetOpensAtTheEndOfThePressFrameAfterItIsDrawn) {
    const platform::Vec2 p = CentreOf("ShareButton");
    Pointer(platform::InputEvent::Type::PointerDown, 0, p.x, p.y);
    Frames(1);
    Pointer(platform::InputEvent::Type::PointerUp, 0, p.x, p.y);
    // Read after the release is queued but before the frame that handles it. With 7 frames drawn
    // so far, the request must carry 8: opening the sheet before drawing would record 7.
    const int drawnBefore = backend->renders();
    Frames(1);
    ASSERT_EQ(share->requests.size(), 1u);
    EXPECT_EQ(share->requests[0].drawnFrames, drawnBefore + 1) << "the press frame is drawn first";
    Frames(3);
    EXPECT_EQ(share->requests.size(), 1u) << "one press, one sheet";
}

TEST_F(MenuScreenTest, LinksOpenTheirAddressesAndAreLeftOutWhereTheBuildHasNoneAndExitQuits) {
    struct Link {
        const char* button;
        // A pointer to a member, not a string: build.*link.address reads the matching field of
        // whichever build is being tested, so one table serves all three.
        std::string LinkAddresses::*address;
    };
    const Link links[] = {
        {"SiteButton", &LinkAddresses::site},
        {"FacebookButton", &LinkAddresses::facebook},
        {"TelegramButton", &LinkAddresses::telegram},
        {"YouTubeButton", &LinkAddresses::youtube},
    };
    // All of them, none of them, and one left out (the others close up around the middle).
    LinkAddresses some = AllAddresses();
    some.facebook.clear();
    for (const LinkAddresses& build : {AllAddresses(), LinkAddresses{}, some}) {
        LinkAddresses::SetForTests(build);
        Open("Scenes/MenuScene");
        // Start values that any real position replaces. In the build without addresses left stays
        // greater than right, which skips the centring check further down.
        float left = 1e9f, right = -1e9f;
        for (const Link& link : links) {
            const std::string& url = build.*link.address;
            SCOPED_TRACE(std::string(link.button) + " " + url);
            EXPECT_EQ(Shown(link.button), !url.empty());
            if (url.empty()) continue;
            const platform::Vec2 at = CentreOf(link.button);
            left = std::min(left, at.x);
            right = std::max(right, at.x);
            // The list of opened addresses is not cleared between links, so the check is that it
            // grows by exactly one and that the newest entry is this link's.
            const std::size_t before = app->opened.size();
            Tap(link.button);
            ASSERT_EQ(app->opened.size(), before + 1);
            EXPECT_EQ(app->opened.back(), url);
        }
        if (left < right) {
            // The midpoint between the outermost button centres is compared with the middle of the
            // window: centres at 100 and 440 give 270, which fits a width of 540. With one link
            // left out, this fails if the others keep their old places.
            EXPECT_NEAR((left + right) / 2, static_cast<float>(width) / 2.0f, 1.0f) << "the row is centred";
        }
    }
    // Checked after all the link taps, so it also shows that none of them quits the app.
    EXPECT_EQ(app->quitCount, 0);
    Tap("ExitButton");
    EXPECT_EQ(app->quitCount, 1);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(MenuScreenTest, PrivacyOpensAPageInTheLanguageThatSaysWhatIsKeptAndHowToDeleteIt) {
    struct Case {
        const char* lang;
        bool address;
        const char* nothingSent;
    };
    for (const Case c :
         {Case{"en", false, "Nothing is sent anywhere."}, Case{"ru", true, "Ничего никуда не отправляется."},
          Case{"uz", true, "Hech narsa hech qayerga yuborilmaydi."}}) {
        SCOPED_TRACE(c.lang);
        LinkAddresses::SetForTests(c.address ? AllAddresses() : LinkAddresses{});
        Open("Scenes/MenuScene");
        MultiLangList::GetInstance().ChangeLang(c.lang);
        Frames(1);
        EXPECT_FALSE(Shown("PrivacyPage"));
        Tap("PrivacyButton");
        ASSERT_TRUE(Shown("PrivacyPage"));
        // Holds in each round only because the address opened by the online button is cleared
        // again below.
        EXPECT_TRUE(app->opened.empty()) << "the page is in the game, not in a browser";
        EXPECT_EQ(TextOf("PrivacyPage/Panel/Title"), TextTable::Get("privacy", c.lang));
        const std::string text = TextOf("PrivacyPage/Panel/Text");
        // The last part is the storage path, searched for in one piece, so this works only while
        // that path is short enough not to be broken over two lines.
        for (const std::string& part : {std::string(c.nothingSent), std::string("Facts.json"),
                                        TextTable::Get("privacy_delete_folder", c.lang), storage->PersistentDataPath()})
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
        // The page covers the menu: a press where the language button is does nothing beneath it.
        TapAt(CentreOf("LanguageButton"));
        // If the press went through the page, the language would have moved on to the next in the
        // cycle.
        EXPECT_EQ(MultiLangList::GetInstance().Lang(), c.lang);

        EXPECT_EQ(Shown("PrivacyPage/Panel/OnlineButton"), c.address);
        if (c.address) {
            Tap("PrivacyPage/Panel/OnlineButton");
            ASSERT_EQ(app->opened.size(), 1u);
            EXPECT_EQ(app->opened[0], "https://example.org/privacy");
            app->opened.clear();
        }
        Tap("PrivacyPage/Panel/BackButton");
        EXPECT_FALSE(Shown("PrivacyPage"));
        EXPECT_EQ(engine->CurrentScreenName(), "Scenes/MenuScene");
    }
}

TEST(PrivacyPageText, APathBreaksAfterItsSeparatorsIntoLinesThatFit) {
    // With a limit of 24, "/home/kid/.local/share/" takes 23 characters and "sumfall/" would make
    // 31, so the break falls between them. A single folder name longer than the limit is not cut
    // but gets a line of its own, which leaves the leading slash alone on the first line. An empty
    // path stays empty.
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/kid/.local/share/sumfall/", "/home/kid/.local/share/\nsumfall/"},
        {"/memory/data/", "/memory/data/"},
        {"C:\\Users\\Kid\\AppData\\Roaming\\sumfall\\", "C:\\Users\\Kid\\AppData\\\nRoaming\\sumfall\\"},
        {"/a-folder-name-longer-than-a-line-by-far/x/", "/\na-folder-name-longer-than-a-line-by-far/\nx/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PrivacyPage::BreakPath(c.path, 24), c.shown) << c.path;
}

TEST(PrivacyPageText, TheBrowserIsToldToClearTheSitesDataInsteadOfAFolder) {
    for (const char* lang : {"en", "ru", "uz"}) {
        SCOPED_TRACE(lang);
        // The flag says whether the game runs in a browser. Without it the text holds the path,
        // already broken into lines; with it the path is left out and the advice on clearing the
        // site's data is given. Both texts open with the same sentence on what is kept.
        const std::string desktop = PrivacyPage::Text(lang, false, "/home/kid/.local/share/sumfall/");
        const std::string browser = PrivacyPage::Text(lang, true, "/sumfall");
        EXPECT_NE(desktop.find("/home/kid/.local/share/\nsumfall/"), std::string::npos) << desktop;
        EXPECT_EQ(browser.find("/sumfall"), std::string::npos);
        EXPECT_NE(browser.find(TextTable::Get("privacy_delete_site", lang)), std::string::npos);
        EXPECT_EQ(desktop.rfind(TextTable::Get("privacy_kept", lang), 0), 0u);
        EXPECT_EQ(browser.rfind(TextTable::Get("privacy_kept", lang), 0), 0u);
    }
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
    // Copies everything it needs out of the screen it opens, so nothing in a Look points into the
    // first screen once the second has been opened.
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
    // Compared with the word itself as well as with the other screen, so two labels that are
    // equally wrong do not pass.
    EXPECT_EQ(credits.text, "Back");
    EXPECT_EQ(credits.text, stages.text);
    // Size and height on the screen must match exactly. The horizontal position is not compared.
    EXPECT_EQ(credits.rect.w, stages.rect.w);
    EXPECT_EQ(credits.rect.h, stages.rect.h);
    EXPECT_EQ(credits.rect.y, stages.rect.y);
}

TEST_F(MenuScreenTest, GuideButtonShowsTheGuideFromItsFirstPageEveryTime) {
    for (const char* lang : {"en", "uz"}) {
        SCOPED_TRACE(lang);
        MultiLangList::GetInstance().ChangeLang(lang);
        // The second opening shows that the guide starts again at page 1 after it has been read to
        // the end.
        for (int opening = 0; opening < 2; ++opening) {
            Tap("GuideButton");
            ASSERT_NE(engine->Find("Guide"), nullptr);
            for (int page = 1; page <= 5; ++page) {
                // Each page is an object named by number and language, such as
                // Guide/Panel/Page1_en. Finding this one and not its _ru twin shows both which
                // page is up and that the language was followed.
                const std::string name = "Guide/Panel/Page" + std::to_string(page) + "_" + lang;
                EXPECT_NE(engine->Find(name), nullptr) << name;
                EXPECT_EQ(engine->Find("Guide/Panel/Page" + std::to_string(page) + "_ru"), nullptr);
                // A tap anywhere on the guide turns the page, and the fifth tap, on the last page,
                // closes it.
                Tap("Guide");
            }
            EXPECT_EQ(engine->Find("Guide"), nullptr) << "closed after its last page";
        }
    }
}

}  // namespace
}  // namespace sumfall
