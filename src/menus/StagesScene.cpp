/*
 * Lays out one page of stage buttons at a time and moves between pages. Start works out the page
 * count and draws page 1. The paging methods keep curPage within its limits, then ReDrawStages
 * destroys the old buttons and DrawStages makes new ones from the template. The stages list holds
 * the buttons now on the canvas, so a redraw knows what to remove.
 */
#include "menus/StagesScene.h"

#include <cmath>
#include <string>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"

#include "game/Game.h"
#include "game/ScreenNames.h"
#include "menus/StageButton.h"

namespace sumfall {

using platform::RectTransform;

void StagesScene::Start() {
    // 0.0625 is one sixteenth, so this must change together with PER_PAGE. 35 stages give 2.1875,
    // rounded up to 3 pages.
    pagesCount = static_cast<int>(std::ceil(Game::GetInstance().GetStagesCount() * 0.0625));
    DrawStages();
}

void StagesScene::PrevPage() {
    curPage = std::max(curPage - 1, 1);
    ReDrawStages();
}

void StagesScene::NextPage() {
    curPage = std::min(curPage + 1, pagesCount);
    ReDrawStages();
}

void StagesScene::GoBack() { engine().LoadScreen(screens::MENU_SCREEN); }

namespace {

constexpr float DIMMED_ALPHA = 0.35f;

// Sets both whether the arrow takes presses and how it looks; an arrow without a face image or an
// "Icon" child is still switched.
void SetUsable(platform::Button* button, bool usable) {
    if (!button) return;
    button->interactable = usable;
    // The face and its icon fade together, so the arrow reads as switched off rather than missing.
    const float alpha = usable ? 1.0f : DIMMED_ALPHA;
    platform::Object& o = button->gameObject();
    if (auto* face = o.GetComponent<platform::Image>()) face->color.a = alpha;
    if (platform::Object* icon = o.Find("Icon"))
        if (auto* image = icon->GetComponent<platform::Image>()) image->color.a = alpha;
}

}  // namespace

void StagesScene::ShowArrows() {
    SetUsable(prevButton.get(), curPage > 1);
    SetUsable(nextButton.get(), curPage < pagesCount);
}

void StagesScene::DrawStages() {
    // The counter and arrows are set before the checks below, so they match curPage even when no
    // buttons can be laid out.
    if (counter) counter->text = std::to_string(curPage);
    ShowArrows();
    Game& game = Game::GetInstance();
    const int progress = game.GetUserProgress();
    const int count = game.GetStagesCount();

    int k = PER_PAGE;
    // The last page holds the remainder: 35 stages leave 3. With 32 the remainder is 0 and the
    // page stays full at 16.
    if (curPage >= pagesCount && count % PER_PAGE != 0) k = count % PER_PAGE;
    if (k < 1) return;

    platform::Object* canvasObj = Find("Canvas");
    auto* canvas = canvasObj ? canvasObj->GetComponent<platform::Canvas>() : nullptr;
    if (!canvas) {
        platform::Services::Get().log().Error("The stage selection screen has no \"Canvas\" to lay its buttons on");
        return;
    }
    if (!stageButton) {
        platform::Services::Get().log().Error("The stage selection screen has no stage button template");
        return;
    }

    for (int i = 0; i < k; ++i) {
        platform::Object* button = Instantiate(stageButton, {0, 0, 0});
        const platform::Vec2 size = canvas->Size();
        // Stage numbers count from 1 across pages: i = 4 on page 2 is stage 21.
        const int n = (curPage - 1) * PER_PAGE + i + 1;
        button->SetName("StageButton" + std::to_string(n));
        if (auto* sb = button->GetComponent<StageButton>()) {
            // StageButton::Start reads this, so it must be set before the button starts. With
            // progress 18, stage 21 gets 0 and shows as locked.
            sb->stage = n > progress ? 0 : n;
        } else {
            platform::Services::Get().log().Error("The stage button template has no StageButton");
        }
        button->SetPosition(canvasObj->position());
        button->SetParent(canvasObj, false);

        const int c = i % 4;
        const int r = i / 4;
        const float s = (size.x - 100.0f) * 0.25f;
        auto* rect = button->GetComponent<RectTransform>();
        if (!rect) rect = button->AddComponent<RectTransform>();
        // Four equal cells across the width less 50 on each side; each 100 x 100 box centred in its cell.
        rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, s * c + s * 0.5f - 50.0f + 50.0f, 100.0f);
        // Rows start a quarter of the way down and are 200 apart, which leaves 100 between boxes.
        rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, size.y * 0.25f + 200.0f * r, 100.0f);

        button->SetAsFirstSibling();
        button->SetLayer(UI_LAYER);
        stages.emplace_back(button);
    }
}

void StagesScene::ReDrawStages() {
    for (platform::ObjectRef& button : stages)
        if (button) Destroy(button.get());
    stages.clear();
    DrawStages();
}

}  // namespace sumfall
