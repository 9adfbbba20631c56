#pragma once

#include "platform/Template.h"

namespace sumfall::platform {
class Engine;
}

namespace sumfall::screens {

// One stage button: the face and caption drawn larger than the 100 x 100 box the grid places, so the
// button is an easy target; a hidden "Play" marker; StageButton and RewardedAdsScript; pressed: OpenStage.
platform::Template StageButtonTemplate();

// "Scenes/StagesScene": the title, the stage grid (StagesScene on "StagesScene"), the page counter between
// "PrevPageButton" and "NextPageButton", and the back button ("BackButton").
void BuildStagesScreen(platform::Engine& engine);

}  // namespace sumfall::screens
