/*
 * Assembles the stage selection: a template from which stage buttons are made, and the fixed
 * controls around them. The StagesScene component is the hub: it receives the template, the two
 * paging buttons and the counter label through its fields, and the buttons call back into its
 * methods. It is therefore created before any control that binds to it. The grid itself is not
 * laid out here.
 */
#include "screens/StagesScreen.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "menus/RewardedAdsScript.h"
#include "menus/StageButton.h"
#include "menus/StagesScene.h"
#include "screens/UiParts.h"

namespace sumfall::screens {

using platform::Object;
using platform::Vec2;

platform::Template StageButtonTemplate() {
    return platform::Template("StageButton", [](Object& root) {
        platform::Engine& engine = root.engine();
        root.AddComponent<platform::RectTransform>();
        const Vec2 centre{0.5f, 0.5f};
        // Face and caption overhang the 100 x 100 box: a 180 x 180 target, still clear of the next cell.
        platform::Image* face = ui::AddImage(engine, &root, "Face", "stage_button", centre, {180, 180});
        // AddImage turns this off for decoration. The root has no image of its own, so the face
        // has to catch the presses, and its 180 units reach 40 past the box on each side.
        face->raycastTarget = true;
        platform::TextLabel* text = ui::AddLabel(engine, &root, "Text", "", 96, centre, {160, 150}, {0, 4});
        text->wrap = false;
        platform::Image* marker = ui::AddImage(engine, &root, "Play", "marker_play", centre, {100, 100}, {72, 72});
        marker->preserveAspect = true;
        // Starts hidden, set 72 units right of and above the centre, over the face's corner.
        marker->gameObject().SetActive(false);

        auto* button = root.AddComponent<StageButton>();
        button->text = text;
        button->face = face;
        button->lockedSprite = "stage_locked";
        root.AddComponent<RewardedAdsScript>();
        auto* press = root.AddComponent<platform::Button>();
        // The engine is captured by reference, so it must outlive every button made from this
        // template.
        press->AddListener([&engine] { engine.PlaySound("click"); });
        // Bind holds a component reference instead of a bare pointer, so a press after the
        // StageButton is gone does nothing.
        press->AddListener(ui::Bind(button, &StageButton::OpenStage));
    });
}

void BuildStagesScreen(platform::Engine& engine) {
    ui::AddCameraAndBackground(engine);
    Object* canvas = ui::AddCanvas(engine);
    ui::AddTitleBanner(engine, canvas, "stages", true);

    // The holder has no parent, so the scene component lives outside the canvas.
    Object* holder = engine.CreateObject("StagesScene");
    auto* scene = holder->AddComponent<StagesScene>();
    scene->stageButton = StageButtonTemplate();

    // Paging and back sit in the bottom band, below the grid's four rows on every portrait aspect.
    const Vec2 bottom{0.5f, 0};
    // The helper returns the button's object, while the scene wants the Button component that the
    // helper put on it. At 170 wide and centred 300 to either side, the paging buttons leave 130
    // units between themselves and the counter panel.
    scene->prevButton = ui::AddIconButton(engine, canvas, "PrevPageButton", "icon_back", bottom, 170, {-300, 520},
                                          ui::Bind(scene, &StagesScene::PrevPage))
                            ->GetComponent<platform::Button>();
    platform::Image* counterBack =
        ui::AddImage(engine, canvas, "CounterPanel", "button_round", bottom, {170, 170}, {0, 520});
    // Created empty and handed to the scene, since the page numbers are not known here.
    scene->counter = ui::AddLabel(engine, &counterBack->gameObject(), "Counter", "", 80, {0.5f, 0.5f}, {150, 120});
    scene->nextButton = ui::AddIconButton(engine, canvas, "NextPageButton", "icon_next", bottom, 170, {300, 520},
                                          ui::Bind(scene, &StagesScene::NextPage))
                            ->GetComponent<platform::Button>();
    ui::AddPillButton(engine, canvas, "BackButton", "icon_home", "back", bottom, ui::BACK_BUTTON_SIZE,
                      {0, ui::BACK_BUTTON_Y}, ui::Bind(scene, &StagesScene::GoBack));
}

}  // namespace sumfall::screens
