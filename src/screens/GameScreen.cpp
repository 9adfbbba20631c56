#include "screens/GameScreen.h"

#include <string>

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "effects/Counter.h"
#include "game/Game.h"
#include "hud/Face.h"
#include "hud/FaceLook.h"
#include "hud/ImageFlash.h"
#include "hud/InvaderLife.h"
#include "hud/Menu.h"
#include "hud/MenuAppear.h"
#include "hud/UserHearts.h"
#include "hud/VolumeIcon.h"
#include "menus/RewardedAdsScript.h"
#include "scene/BlockedShotHint.h"
#include "scene/ResultPanel.h"
#include "scene/Scene.h"
#include "screens/ControlTemplates.h"
#include "screens/GuidePanel.h"
#include "screens/ResultPanels.h"
#include "screens/UiParts.h"
#include "screens/WallTemplates.h"

namespace sumfall::screens {

namespace {
using platform::Object;
using platform::TextLabel;
using platform::Vec2;

// The top band, in canvas units down from the top edge. Everything in it hangs from the top, so taller
// phones only add room to the play area; the bottom 400 units belong to the option buttons.
constexpr Vec2 TOP{0.5f, 1.0f};
constexpr Vec2 TOP_LEFT{0.0f, 1.0f};
constexpr Vec2 MIDDLE{0.5f, 0.5f};
constexpr float ROW_A_Y = -100.0f;  // pause, guide, face, sound (160 high)
constexpr float ROW_B_Y = -232.0f;  // life bar and its number, hearts and their count
constexpr float ROW_C_Y = -318.0f;  // stage caption, score
constexpr float HUD_PANEL_HEIGHT = 366.0f;
constexpr float HUD_EDGE = 5.0f;
constexpr float ICON_BUTTON = 140.0f;
constexpr int HEART_SLOTS = 5;
constexpr float HEART = 56.0f;
constexpr float HEART_GAP = 5.0f;
constexpr unsigned NIGHT = platform::Camera::BACKGROUND_RGB;

platform::TextLabel* Label(platform::Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 size,
                           Vec2 offset, float font, TextLabel::Align align = TextLabel::Align::Center,
                           unsigned color = ui::WHITE) {
    TextLabel* label = ui::AddLabel(e, parent, name, "", font, anchor, size, offset, color);
    label->align = align;
    return label;
}

platform::Image* Picture(platform::Engine& e, Object* parent, const std::string& name, const std::string& sprite,
                         Vec2 anchor, Vec2 size, Vec2 offset) {
    platform::Image* image = ui::AddImage(e, parent, name, sprite, anchor, size, offset);
    image->preserveAspect = true;
    return image;
}

// Left edge and width to the centre offset of a rect hanging from the top-left corner.
Vec2 At(float left, float width, float centreY) { return {left + width * 0.5f, centreY}; }

void BuildTopBand(platform::Engine& e, Object* canvas, Scene* scene) {
    // A solid band behind the numbers: the rows enter from beneath its lower edge instead of sliding under the
    // lives, hearts and score, and a thin rule marks where the play area begins.
    platform::Image* band = ui::AddImage(e, canvas, "HudPanel", "", TOP, {1080, HUD_PANEL_HEIGHT}, {}, {0.5f, 1});
    band->color = platform::Color::Hex(NIGHT);
    platform::Image* rule =
        ui::AddImage(e, &band->gameObject(), "Edge", "", {0.5f, 0}, {1080, HUD_EDGE}, {}, {0.5f, 0});
    rule->color = platform::Color::Hex(ui::PALE, 0.35f);

    ui::AddIconButton(e, canvas, "PauseButton", "icon_pause", TOP_LEFT, ICON_BUTTON, At(20, ICON_BUTTON, ROW_A_Y),
                      ui::Bind(scene, &Scene::PauseButtonClick));
    ui::AddIconButton(e, canvas, "GuideButton", "icon_guide", TOP_LEFT, ICON_BUTTON, At(180, ICON_BUTTON, ROW_A_Y),
                      ui::Bind(scene, &Scene::GuideButtonClick));

    // The invader: each mood is a drawing of its own.
    Object* face = &Picture(e, canvas, "Face", "face_calm", TOP_LEFT, {160, 160}, At(400, 160, ROW_A_Y))->gameObject();
    face->AddComponent<platform::Animator>();
    face->AddComponent<Face>();
    face->AddComponent<FaceLook>();

    // The label names what the next press does, starting from the volume the player left it at.
    const bool muted = e.Volume() == 0.0f;
    Object* sound = ui::AddPillButton(e, canvas, "SoundButton", muted ? "icon_sound_off" : "icon_sound_on",
                                      muted ? "sound_on" : "sound_off", TOP_LEFT, {460, 160}, At(600, 460, ROW_A_Y),
                                      ui::Bind(scene, &Scene::SoundButtonClick));
    sound->Find("Icon")->AddComponent<VolumeIcon>();

    // The invader's life: the fill shrinks toward the bar's left end; the number stands beside it.
    platform::Image* back =
        ui::AddImage(e, canvas, "LifeBar", "lifebar_back", TOP_LEFT, {420, 60}, At(20, 420, ROW_B_Y));
    Object* fill = ui::AddRect(e, &back->gameObject(), "Fill", {0.0f, 0.5f}, {408, 48}, {6, 0}, {0.0f, 0.5f});
    auto* fillImage = fill->AddComponent<platform::Image>();
    fillImage->sprite = "lifebar_fill";
    fillImage->raycastTarget = false;
    auto* lifeBar = back->gameObject().AddComponent<InvaderLife>();
    lifeBar->lifeStatusBar = fill;
    lifeBar->lifeStatusText =
        Label(e, canvas, "LifeText", TOP_LEFT, {160, 80}, At(450, 160, ROW_B_Y), 56, TextLabel::Align::Left);

    // Hearts: a full heart per life over an empty outline, so a lost life shows by its shape.
    Object* hearts = ui::AddRect(e, canvas, "Hearts", TOP_LEFT, {HEART_SLOTS * (HEART + HEART_GAP), HEART},
                                 At(630, HEART_SLOTS * (HEART + HEART_GAP), ROW_B_Y));
    auto* userHearts = hearts->AddComponent<UserHearts>();
    for (int i = 0; i < HEART_SLOTS; ++i) {
        const Vec2 slot{HEART * 0.5f + static_cast<float>(i) * (HEART + HEART_GAP), 0};
        Picture(e, hearts, "Empty" + std::to_string(i + 1), "heart_empty", {0, 0.5f}, {HEART, HEART}, slot);
    }
    for (int i = 0; i < HEART_SLOTS; ++i) {
        const Vec2 slot{HEART * 0.5f + static_cast<float>(i) * (HEART + HEART_GAP), 0};
        userHearts->hearts.push_back(
            &Picture(e, hearts, "Heart" + std::to_string(i + 1), "heart", {0, 0.5f}, {HEART, HEART}, slot)
                 ->gameObject());
    }
    scene->heartCountText =
        Label(e, canvas, "HeartCount", TOP_LEFT, {120, 80}, At(940, 120, ROW_B_Y), 56, TextLabel::Align::Right);

    scene->stageText =
        Label(e, canvas, "StageText", TOP_LEFT, {480, 70}, At(24, 480, ROW_C_Y), 52, TextLabel::Align::Left);
    Picture(e, canvas, "ScoreStar", "star", TOP_LEFT, {60, 60}, At(600, 60, ROW_C_Y));
    scene->scoreText = Label(e, canvas, "ScoreText", TOP_LEFT, {390, 70}, At(670, 390, ROW_C_Y), 56,
                             TextLabel::Align::Right, ui::AMBER);
    scene->scoreText->text = "0";
    scene->lifeBar = lifeBar;

    if (Game::GetInstance().IsPractice()) {
        // Practice has no invader to beat and no life to lose: its row shows the facts it works on instead.
        for (Object* o : {&back->gameObject(), &lifeBar->lifeStatusText->gameObject(), hearts,
                          &scene->heartCountText->gameObject()})
            o->SetActive(false);
        scene->practiceLine =
            Label(e, canvas, "PracticeLine", TOP_LEFT, {1040, 80}, At(24, 1040, ROW_B_Y), 48, TextLabel::Align::Left);
    }
}

Object* Panel(platform::Engine& e, Object* canvas, const std::string& name, Vec2 size) {
    platform::Image* panel = ui::AddImage(e, canvas, name, "panel", MIDDLE, size, {});
    // The panel takes presses, so nothing of the game beneath it can be hit through it.
    panel->raycastTarget = true;
    return &panel->gameObject();
}

void BuildOverlays(platform::Engine& e, Object* canvas, Scene* scene) {
    // The stage title, for the first second of play.
    Object* title = &ui::AddImage(e, canvas, "StageTitle", "pill", {0.5f, 0.6f}, {760, 200}, {})->gameObject();
    Label(e, title, "Text", MIDDLE, {680, 150}, {}, 110);
    scene->curStageTitle = title;

    // The overlay behind pause, win and loss: fades in up to fully opaque night.
    Object* overlay = ui::AddRect(e, canvas, "Overlay", MIDDLE, {0, 0});
    overlay->GetComponent<platform::RectTransform>()->Stretch();
    auto* shade = overlay->AddComponent<platform::Image>();
    shade->color = platform::Color::Hex(NIGHT, 0.0f);
    overlay->AddComponent<ImageFlash>();
    overlay->SetActive(false);
    scene->background = shade;

    // Where the device can vibrate (a phone's browser), a third button switches the buzz of a wrong digit.
    const bool buzz = e.CanVibrate();
    const float rise = buzz ? 90.0f : 0.0f;
    Object* pause = Panel(e, canvas, "PauseMenu", {820, 640 + 2 * rise});
    Picture(e, pause, "Icon", "icon_pause", {0.5f, 1.0f}, {120, 120}, {0, -110});
    Object* cont = ui::AddPillButton(e, pause, "ContinueButton", "icon_play", "continue", MIDDLE, {680, 160},
                                     {0, -20 + rise}, ui::Bind(scene, &Scene::ContinueGame));
    if (buzz)
        ui::AddPillButton(e, pause, "VibrationButton", "icon_vibrate", e.Vibration() ? "vibration_off" : "vibration_on",
                          MIDDLE, {680, 160}, {0, -200 + rise}, ui::Bind(scene, &Scene::VibrationButtonClick));
    Object* exit = ui::AddPillButton(e, pause, "ExitButton", "icon_home", "exit", MIDDLE, {680, 160}, {0, -200 - rise},
                                     ui::Bind(scene, &Scene::ExitGame));
    auto* menu = pause->AddComponent<Menu>();
    menu->continueButton = cont->GetComponent<platform::Image>();
    menu->exitButton = exit->GetComponent<platform::Image>();
    pause->AddComponent<MenuAppear>();
    pause->SetActive(false);
    scene->menu = pause->GetComponent<platform::Image>();

    scene->winPanel = BuildWinPanel(e, *canvas, Scene::NEXT_STAGE_SECONDS, ui::Bind(scene, &Scene::NextStageNow));
    scene->winTitle = scene->winPanel->gameObject().Find("Title")->GetComponent<TextLabel>();
    scene->lossPanel = BuildLossPanel(e, *canvas, Scene::LOSS_COUNTDOWN_SECONDS, ui::Bind(scene, &Scene::PlayAgain),
                                      ui::Bind(scene, &Scene::ExitGame));
    scene->gameOverPanel = &scene->lossPanel->gameObject();
    if (Game::GetInstance().IsPractice()) {
        scene->practiceSummary = BuildPracticeSummaryPanel(e, *canvas, ui::Bind(scene, &Scene::PracticeAgain),
                                                           ui::Bind(scene, &Scene::ExitGame));
        scene->practiceDone =
            BuildPracticeDonePanel(e, *canvas, ui::Bind(scene, &Scene::StartReview), ui::Bind(scene, &Scene::ExitGame));
    }
}
// The note that explains a shot stopped by a cell without a "?": one line on a dark plate, which the note
// itself puts under the lowest row when it shows. It takes no presses: the play area under it stays live.
void BuildBlockedShotHint(platform::Engine& e, Object* canvas, Scene* scene) {
    platform::Image* plate = ui::AddImage(e, canvas, "BlockedShotHint", "", MIDDLE, {1040, 104});
    plate->color = platform::Color::Hex(0x050A1C, 0.82f);
    plate->raycastTarget = false;
    TextLabel* text = ui::AddLangLabel(e, &plate->gameObject(), "Text", "blocked_shot", 46, MIDDLE, {1000, 96});
    text->minFontSize = 36.0f;
    auto* note = plate->gameObject().AddComponent<BlockedShotHint>();
    note->scene = scene;
    plate->gameObject().SetActive(false);
    scene->blockedShotHint = note;
}
}  // namespace

void BuildGameScreen(platform::Engine& engine) {
    ui::AddCameraAndBackground(engine);

    Object* sceneObj = engine.CreateObject("Scene");
    auto* scene = sceneObj->AddComponent<Scene>();
    sceneObj->AddComponent<RewardedAdsScript>();
    sceneObj->AddComponent<platform::AudioSource>();
    scene->catapult = LauncherTemplate(*scene);
    scene->wall = WallTemplate(*scene);
    scene->floatingTextTemplate = FloatingTextTemplate();
    scene->floatingLifeTemplate = FloatingLifeTemplate();
    scene->floatingBulletTemplate = FloatingBulletTemplate();
    scene->floatingFreezeTemplate = FloatingFreezeTemplate();
    scene->floatingShieldTemplate = FloatingShieldTemplate();

    Object* canvas = ui::AddCanvas(engine);
    scene->canvas = canvas->GetComponent<platform::Canvas>();
    BuildTopBand(engine, canvas, scene);

    const ControlObjects controls = BuildControls(engine, *canvas, *scene);
    scene->option1 = controls.options[0];
    scene->option2 = controls.options[1];
    scene->option3 = controls.options[2];
    scene->option4 = controls.options[3];
    scene->option5 = controls.options[4];

    BuildBlockedShotHint(engine, canvas, scene);
    // Drawn over the play area and the buttons, in this order.
    BuildOverlays(engine, canvas, scene);
    scene->guide = BuildGuidePanel(engine, *canvas);
}

}  // namespace sumfall::screens
