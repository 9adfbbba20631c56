#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall::platform {
class Image;
class TextLabel;
}  // namespace sumfall::platform

namespace sumfall {

// One stage on the selection screen: shows its number (or "?" while locked) and opens it when pressed.
// The template carries a "Play" child (the frontier marker, hidden) and a RewardedAdsScript.
class StageButton : public platform::Component {
public:
    // The stage this button opens; 0 means locked. Set by the caller before the button starts.
    int stage = 0;
    platform::ComponentRef<platform::TextLabel> text;
    // The face and the picture it takes while locked, so a locked stage reads as such beyond its "?".
    platform::ComponentRef<platform::Image> face;
    std::string lockedSprite;

    void Start() override;
    void OpenStage();
};

}  // namespace sumfall
