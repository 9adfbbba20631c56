#pragma once

#include <vector>

#include "platform/Component.h"

#include "scene/StageResult.h"

namespace sumfall {

namespace platform {
class Image;
class Object;
class TextLabel;
}  // namespace platform

// An end-of-stage panel: shows a StageResult on the labels, stars and reasons its screen gave it. Every field
// may be left out, so a panel shows only what its screen built (the loss panel has no stars, the win panel no
// reason).
class ResultPanel : public platform::Component {
public:
    platform::TextLabel* stageText = nullptr;
    platform::TextLabel* stagePointsText = nullptr;
    platform::TextLabel* totalPointsText = nullptr;
    // Earned stars are drawn whole, the rest dim and smaller.
    std::vector<platform::Image*> stars;
    // One object a reason, shown only for its ending.
    platform::Object* noLivesReason = nullptr;
    platform::Object* wallReason = nullptr;

    // Fills the panel and shows it.
    void Show(const StageResult& result);
    [[nodiscard]] const StageResult& Shown() const { return shown; }

private:
    StageResult shown;
};

}  // namespace sumfall
