/*
 * Sets up a stage button's look once in Start and opens its stage on a press. Both steps treat a
 * stage below 1 as locked and both single out the frontier, the stage equal to the player's
 * progress, unless it is stage 1. With progress 5, button 5 gets the marker and asks for an ad,
 * while button 3 opens without one.
 */
#include "menus/StageButton.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"

#include "game/Game.h"
#include "game/ScreenNames.h"
#include "menus/RewardedAdsScript.h"

namespace sumfall {

void StageButton::Start() {
    if (stage < 1) {
        if (text) text->text = "?";
        if (face && !lockedSprite.empty()) face->sprite = lockedSprite;
        gameObject().SetLocalScale({0.8f, 0.8f, 0.8f});
        return;
    }
    if (text) text->text = std::to_string(stage);
    if (stage != 1 && stage == Game::GetInstance().GetUserProgress()) {
        if (platform::Object* marker = gameObject().Find("Play")) {
            marker->SetActive(true);
        } else {
            platform::Services::Get().log().Error("Stage button " + std::to_string(stage) + " has no \"Play\" marker");
        }
    }
}

void StageButton::OpenStage() {
    if (stage < 1) return;
    Game& game = Game::GetInstance();
    // The stage is loaded into Game first, before the ad request and the screen change below.
    game.Load(stage);
    if (stage == game.GetUserProgress() && stage != 1) {
        if (auto* ads = gameObject().GetComponent<RewardedAdsScript>()) {
            ads->ShowRewardedVideo();
        } else {
            platform::Services::Get().log().Error("Stage button " + std::to_string(stage) +
                                                  " has no RewardedAdsScript; playing without the ad");
        }
    }
    // The screen change does not wait for the ad.
    engine().LoadScreen(screens::GAME_SCREEN);
}

}  // namespace sumfall
