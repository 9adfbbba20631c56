/*
 * Checks the house ad card from end to end over the running game: when it appears, what it shows,
 * how it ends and which analytics events it leaves. A press or a replay goes through the real
 * screens to the ads service, and the engine shows the card as its overlay. Frames run the card's
 * countdown, while the wait between ads follows a simulated clock that the tests move by hand.
 * Progress is saved before a stage is opened, because it decides whether an ad is due.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/HouseAds.h"

#include "controls/GameScreenFixture.h"
#include "lang/TextTable.h"

namespace sumfall::testing {
namespace {

// The real house ad as the app sets it up, over the real screens: the card suspends the game while it is up.
class HouseAdOverTheGameTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        Install(std::make_shared<platform::HouseAds>(true, clock));
    }
    // A house ad wired as the app wires it: the engine's overlay, speaking the text table's language.
    void Install(std::shared_ptr<platform::HouseAds> a) {
        ads = std::move(a);
        ads->SetTexts([](const std::string& key) { return MultiLangList::GetInstance().GetText(key); });
        platform::Services::Get().SetAds(ads);
        // The engine gets a bare pointer, so the ads member has to keep the object alive. Service
        // and overlay are replaced together; otherwise the game would ask one object for an ad
        // while the engine drew another.
        engine->SetOverlay(ads.get());
    }
    // A press on the frontier stage's button of the stage selection, one frame down and up.
    void OpenFromStageSelection(int stage) {
        engine->LoadScreenNow(screens::STAGES_SCREEN);
        Frames(2);
        const platform::Vec2 at = CentreOf(engine->Find("StageButton" + std::to_string(stage)));
        Pointer(Type::PointerDown, 0, at.x, at.y);
        Pointer(Type::PointerUp, 0, at.x, at.y);
        Frames(1);
    }
    bool Drawn(const std::string& text) const {
        for (const auto& c : backend->last().commands)
            if (c.kind == platform::DrawCommand::Kind::Text && c.text == text) return true;
        return false;
    }
    // A step "Started" with the value 5 becomes "Started 5". Events keep their order, so comparing
    // the whole list also catches a step that is missing or repeated.
    std::vector<std::string> AdSteps() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events)
            if (e.name == "View Ads")
                for (const auto& [step, stage] : e.values) out.push_back(step + " " + std::to_string(stage));
        return out;
    }
    int GameScreenLoadsDuring(float seconds) {
        // Sixty frames make a second, so 2.0 gives 120 turns. The count is compared around each
        // single frame: two loads within one frame would count as one, and a load that ends on
        // another screen is left out.
        int loads = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            const int before = engine->ScreenLoadCount();
            Frames(1);
            if (engine->ScreenLoadCount() != before && engine->CurrentScreenName() == screens::GAME_SCREEN) ++loads;
        }
        return loads;
    }

    // Simulated seconds, which running frames does not move. The clock below reads this member at
    // each call, so an ad that is already installed sees a change at once.
    double now = 0.0;
    platform::HouseAds::Clock clock = [this] { return now; };
    std::shared_ptr<platform::HouseAds> ads;
};

TEST_F(HouseAdOverTheGameTest, AnAdWatchedToTheEndWithNoInputRestartsTheStageOnce) {
    struct Case {
        const char* what;
        bool fromStageSelection;  // else "play again" on the lost frontier stage
    };
    for (Case c : {Case{"the frontier stage opened from the stage selection", true},
                   Case{"the frontier stage played again", false}}) {
        SCOPED_TRACE(c.what);
        analytics->events.clear();
        // Both cases share one ad object, so without this step the second would come too soon
        // after the first ad.
        now += platform::HouseAds::MIN_SECONDS_BETWEEN;
        Game::ResetInstanceForTests();
        Game::GetInstance().SaveUserProgress(5);
        if (c.fromStageSelection) {
            // Written out instead of calling OpenFromStageSelection, whose closing frame would
            // handle the press before the counting starts and so hide the first of the two loads.
            engine->LoadScreenNow(screens::STAGES_SCREEN);
            Frames(2);
            const platform::Vec2 at = CentreOf(engine->Find("StageButton5"));
            Pointer(Type::PointerDown, 0, at.x, at.y);
            Pointer(Type::PointerUp, 0, at.x, at.y);
        } else {
            Play(5);
            TheScene().PlayAgain();
        }
        // The press itself, then not a single event while the card is up and after.
        const int loads = GameScreenLoadsDuring(platform::HouseAds::COUNTDOWN_SECONDS + 2.0f);
        EXPECT_FALSE(ads->IsShowing());
        EXPECT_EQ(AdSteps(), (std::vector<std::string>{"Started 5", "Finished 5"}));
        EXPECT_EQ(loads, 2) << "the game screen is loaded by the press and once more when the ad has ended";
        EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
        EXPECT_EQ(Game::GetInstance().GetCurStageID(), 5);
        EXPECT_FALSE(Game::GetInstance().isPaused);
    }
}

TEST_F(HouseAdOverTheGameTest, TheCardSpeaksThePlayersLanguageAndSkipsAtTheFirstPress) {
    for (const char* lang : {"en", "ru", "uz"}) {
        SCOPED_TRACE(lang);
        now += platform::HouseAds::MIN_SECONDS_BETWEEN;
        analytics->events.clear();
        Game::ResetInstanceForTests();
        Game::GetInstance().SaveUserProgress(3);
        MultiLangList::GetInstance().ChangeLang(lang);
        OpenFromStageSelection(3);
        ASSERT_TRUE(ads->IsShowing());
        Frames(1);  // the first frame of the card
        EXPECT_TRUE(Drawn(TextTable::Get("ad_thanks", lang)));
        EXPECT_TRUE(Drawn(TextTable::Get("ad_skip", lang)));
        EXPECT_FALSE(Drawn(TextTable::Get("ad_skip", lang == std::string("en") ? "ru" : "en")));
        const platform::DrawCommand* skip = nullptr;
        // The loop keeps the last match. The pointer looks into the drawn list, so the button's
        // centre is worked out before another frame is run.
        for (const auto& c : backend->last().commands)
            if (c.kind == platform::DrawCommand::Kind::Sprite && c.sprite == "button") skip = &c;
        ASSERT_NE(skip, nullptr);
        const platform::Vec2 at{skip->rect.x + skip->rect.w / 2, skip->rect.y + skip->rect.h / 2};
        Pointer(Type::PointerDown, 0, at.x, at.y);
        Frames(1);
        EXPECT_FALSE(ads->IsShowing()) << "no wait before the skip button works";
        EXPECT_EQ(AdSteps(), (std::vector<std::string>{"Started 3", "Skipped 3"}));
        EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
    }
}

TEST_F(HouseAdOverTheGameTest, NoAdBeforeAWonStageNorWithinFiveMinutesNorWhenTurnedOff) {
    struct Step {
        const char* what;
        int progress;      // the highest open stage; the frontier is opened
        double minutesOn;  // simulated minutes since the step before
        bool adsOn;        // false: --no-ads, ?noads
        bool ad;
    };
    // The wait counts from the last ad shown, not from the last refusal: after the ad in the
    // second step, 2 + 2.8 = 4.8 minutes is still too soon, and 0.2 more makes the 5 that are
    // enough.
    const Step steps[] = {
        {"no stage won yet: the frontier is stage 1, played again", 1, 0, true, false},
        {"the first ad once stage 1 is won", 2, 1, true, true},
        {"two minutes after it", 2, 2, true, false},
        {"four minutes and fifty after it", 3, 2.8, true, false},
        {"five minutes after it", 3, 0.2, true, true},
        {"asked for no ads, an hour on", 4, 60, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        now += s.minutesOn * 60.0;
        if (!s.adsOn) Install(std::make_shared<platform::HouseAds>(false, clock));
        analytics->events.clear();
        Game::ResetInstanceForTests();
        Game::GetInstance().SaveUserProgress(s.progress);
        if (s.progress == 1) {
            Play(1);
            TheScene().PlayAgain();
            Frames(1);
        } else {
            OpenFromStageSelection(s.progress);
        }
        EXPECT_EQ(ads->IsShowing(), s.ad);
        EXPECT_EQ(AdSteps().empty(), !s.ad);
        // Lets a card that is up run out by itself, so that the next step starts without one.
        Seconds(platform::HouseAds::COUNTDOWN_SECONDS + 0.5f);
        EXPECT_FALSE(ads->IsShowing());
        EXPECT_EQ(engine->CurrentScreenName(), screens::GAME_SCREEN);
    }
}

}  // namespace
}  // namespace sumfall::testing
