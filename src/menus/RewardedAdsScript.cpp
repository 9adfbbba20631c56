/*
 * Links a rewarded video to the ad service, analytics and the game screen. Start registers this
 * object as a listener and OnDestroy takes it off again. ShowRewardedVideo asks for the ad, and
 * the result comes back later through OnAdFinish.
 */
#include "menus/RewardedAdsScript.h"

#include "platform/BuildSettings.h"
#include "platform/Engine.h"

#include "game/Game.h"
#include "game/ScreenNames.h"

namespace sumfall {

namespace {
void SendViewAds(const char* step) {
    platform::Services::Get().analytics().CustomEvent("View Ads", {{step, Game::GetInstance().GetCurStageID()}});
}
}  // namespace

RewardedAdsScript::RewardedAdsScript() : gameId(platform::build::AD_GAME_ID) {}

void RewardedAdsScript::Start() {
    platform::Ads& ads = platform::Services::Get().ads();
    // Listening begins before Initialize, so nothing the service reports while it starts up is
    // missed.
    ads.AddListener(this);
    registered = true;
    ads.Initialize(gameId, testMode);
}

void RewardedAdsScript::OnDestroy() {
    // Start may not have run, in which case there is no listener to remove. Otherwise the service
    // must not keep a pointer to a destroyed object.
    if (!registered) return;
    platform::Services::Get().ads().RemoveListener(this);
    registered = false;
}

void RewardedAdsScript::ShowRewardedVideo() {
    // A child who has not yet won a stage is still learning the game: no ad comes in between.
    if (Game::GetInstance().GetUserProgress() < 2) {
        platform::Services::Get().log().Info(NOT_YET_WON_MESSAGE);
        return;
    }
    platform::Ads& ads = platform::Services::Get().ads();
    if (ads.IsReady(myPlacementId)) {
        // Sent before Show, so "Started" comes ahead of any result event.
        SendViewAds("Started");
        ads.Show(myPlacementId);
    } else {
        platform::Services::Get().log().Info(NOT_READY_MESSAGE);
    }
}

void RewardedAdsScript::OnAdReady(const std::string&) {}
void RewardedAdsScript::OnAdError(const std::string&) {}
void RewardedAdsScript::OnAdStart(const std::string&) {}

void RewardedAdsScript::OnAdFinish(const std::string&, platform::ShowResult result) {
    // Only a video watched to the end loads the game screen; a skipped or failed one is just
    // reported.
    switch (result) {
        case platform::ShowResult::Finished:
            SendViewAds("Finished");
            engine().LoadScreen(screens::GAME_SCREEN);
            break;
        case platform::ShowResult::Skipped:
            SendViewAds("Skipped");
            break;
        case platform::ShowResult::Failed:
            SendViewAds("Failed");
            platform::Services::Get().log().Warning(FAILED_MESSAGE);
            break;
    }
}

}  // namespace sumfall
