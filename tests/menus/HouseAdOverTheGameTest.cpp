#include <memory>
#include <string>
#include <vector>

#include "platform/HouseAds.h"

#include "controls/GameScreenFixture.h"

namespace sumfall::testing {
namespace {

// The real house ad as the app sets it up, over the real screens: the card suspends the game while it is up.
class HouseAdOverTheGameTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        platform::Services::Get().SetAds(ads);
        engine->SetOverlay(ads.get());
    }
    std::vector<std::string> AdSteps() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events)
            if (e.name == "View Ads")
                for (const auto& [step, stage] : e.values) out.push_back(step + " " + std::to_string(stage));
        return out;
    }
    int GameScreenLoadsDuring(float seconds) {
        int loads = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            const int before = engine->ScreenLoadCount();
            Frames(1);
            if (engine->ScreenLoadCount() != before && engine->CurrentScreenName() == screens::GAME_SCREEN) ++loads;
        }
        return loads;
    }

    std::shared_ptr<platform::HouseAds> ads = std::make_shared<platform::HouseAds>();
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
        Game::ResetInstanceForTests();
        Game::GetInstance().SaveUserProgress(5);
        if (c.fromStageSelection) {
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

}  // namespace
}  // namespace sumfall::testing
