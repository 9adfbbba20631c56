#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Services.h"

namespace sumfall {

// Shows the rewarded video when asked (never before the player has won a stage; how often is the ad service's
// business), reports its course to analytics and restarts the game screen once the ad has been watched to the end.
class RewardedAdsScript : public platform::Component, public platform::AdsListener {
public:
    static constexpr const char* NOT_READY_MESSAGE =
        "Rewarded video is not ready at the moment! Please try again later!";
    static constexpr const char* FAILED_MESSAGE = "The ad did not finish due to an error.";
    static constexpr const char* NOT_YET_WON_MESSAGE = "No ad: the player has not won a stage yet";

    RewardedAdsScript();

    void Start() override;
    void OnDestroy() override;
    void ShowRewardedVideo();

    void OnAdReady(const std::string& placementId) override;
    void OnAdError(const std::string& message) override;
    void OnAdStart(const std::string& placementId) override;
    void OnAdFinish(const std::string& placementId, platform::ShowResult result) override;

private:
    std::string gameId;
    std::string myPlacementId = "rewardedVideo";
    bool testMode = false;
    bool registered = false;
};

}  // namespace sumfall
