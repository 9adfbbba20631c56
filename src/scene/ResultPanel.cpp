/*
 * Copies a StageResult onto whichever widgets the panel was given, then makes the panel visible.
 */
#include "scene/ResultPanel.h"

#include <string>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/TextLabel.h"

#include "lang/MultiLangList.h"

namespace sumfall {

namespace {
constexpr platform::Color EARNED{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color UNEARNED = platform::Color::Hex(0x4A5578);
constexpr float UNEARNED_SCALE = 0.75f;
}  // namespace

void ResultPanel::Show(const StageResult& result) {
    shown = result;
    if (stageText) stageText->text = MultiLangList::GetInstance().GetText("stage") + " " + std::to_string(result.stage);
    if (stagePointsText) stagePointsText->text = std::to_string(result.stagePoints);
    if (totalPointsText) totalPointsText->text = std::to_string(result.totalPoints);
    const int earned = result.Stars();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        // With two stars earned of three, indexes 0 and 1 are white at full size and index 2 is
        // dim at 0.75. Both cases set colour and scale, so an earlier result leaves nothing
        // behind.
        const bool won = static_cast<int>(i) < earned;
        stars[i]->color = won ? EARNED : UNEARNED;
        const float k = won ? 1.0f : UNEARNED_SCALE;
        stars[i]->gameObject().SetLocalScale({k, k, 1.0f});
    }
    // Each reason is switched on or off by the ending, so a win hides both.
    if (noLivesReason) noLivesReason->SetActive(result.ending == StageResult::Ending::NoLivesLeft);
    if (wallReason) wallReason->SetActive(result.ending == StageResult::Ending::WallReachedLine);
    gameObject().SetActive(true);
}

}  // namespace sumfall
