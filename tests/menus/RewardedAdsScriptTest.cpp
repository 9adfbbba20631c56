/*
 * Checks how the script turns the outcome of a rewarded ad into analytics events, a load of the
 * game screen and a log message. SetUp installs the recording services and loads stage 5 before it
 * creates the script, then runs a frame so the script can start. The tests call ShowRewardedVideo,
 * end the fake ad with a chosen result and run another frame before they read what was recorded.
 */
#include "platform/MemoryStorage.h"

#include "game/Game.h"
#include "menus/RewardedAdsScript.h"
#include "support/EngineFixture.h"

namespace sumfall::testing {
namespace {

class RewardedAdsScriptTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ads = std::make_shared<platform::fakes::FakeAds>();
        analytics = std::make_shared<platform::fakes::RecordingAnalytics>();
        platform::Services::Get().SetAds(ads);
        platform::Services::Get().SetAnalytics(analytics);
        platform::Services::Get().SetStorage(std::make_shared<platform::MemoryStorage>());
        Game::ResetInstanceForTests();
        Game::GetInstance().SaveUserProgress(5);
        Game::GetInstance().Load(5);
        // An empty screen that only counts its loads.
        engine->RegisterScreen("Scenes/GameScene", [this](platform::Engine&) { ++gameLoads; });
        script = engine->CreateObject("Scene")->AddComponent<RewardedAdsScript>();
        Frames(1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Game::ResetInstanceForTests();
    }
    // Lists the event keys in the order they were sent, and checks on the way that each carries
    // stage 5, the one loaded in SetUp.
    std::vector<std::string> Steps() {
        std::vector<std::string> out;
        for (const auto& e : analytics->events) {
            EXPECT_EQ(e.name, "View Ads");
            for (const auto& [key, stage] : e.values) {
                EXPECT_EQ(stage, 5);
                out.push_back(key);
            }
        }
        return out;
    }

    std::shared_ptr<platform::fakes::FakeAds> ads;
    std::shared_ptr<platform::fakes::RecordingAnalytics> analytics;
    RewardedAdsScript* script = nullptr;
    int gameLoads = 0;
};

TEST_F(RewardedAdsScriptTest, EachOutcomeIsReportedAndOnlyAFinishedAdRestartsTheStage) {
    EXPECT_EQ(ads->initializeCount, 1);
    struct Case {
        platform::ShowResult result;
        const char* step;
        int loads;
        bool warns;
    };
    // Failed has to stay last: the log is not cleared between rounds, so its message would still
    // be found in a later round that expects none.
    for (const Case& c : {Case{platform::ShowResult::Finished, "Finished", 1, false},
                          Case{platform::ShowResult::Skipped, "Skipped", 0, false},
                          Case{platform::ShowResult::Failed, "Failed", 0, true}}) {
        SCOPED_TRACE(c.step);
        analytics->events.clear();
        gameLoads = 0;
        ads->ready = true;
        script->ShowRewardedVideo();
        ASSERT_EQ(ads->shown.back(), "rewardedVideo");
        ads->Finish(c.result);
        Frames(1);
        EXPECT_EQ(Steps(), (std::vector<std::string>{"Started", c.step}));
        EXPECT_EQ(gameLoads, c.loads);
        EXPECT_EQ(log->Contains(RewardedAdsScript::FAILED_MESSAGE), c.warns);
        // A finished ad has left for the game screen, so each round returns to the "Test" screen
        // and makes a new script; the old pointer must not be used after the load.
        engine->LoadScreenNow("Test");
        script = engine->CreateObject("Scene")->AddComponent<RewardedAdsScript>();
        Frames(1);
    }
}

TEST_F(RewardedAdsScriptTest, NoAdReadyLogsAndSendsNothingAndAnEndedScreenNoLongerListens) {
    ads->ready = false;
    script->ShowRewardedVideo();
    EXPECT_TRUE(log->Contains(RewardedAdsScript::NOT_READY_MESSAGE));
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(ads->shown.empty());

    // Leaving the screen must take the script off the listener list, or the ad ending below would
    // call a component that is gone.
    engine->LoadScreenNow("Test");
    EXPECT_TRUE(ads->listeners.empty());
    ads->Finish(platform::ShowResult::Finished);
    Frames(1);
    EXPECT_EQ(gameLoads, 0);
    EXPECT_TRUE(analytics->events.empty());
}

}  // namespace
}  // namespace sumfall::testing
