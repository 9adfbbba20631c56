#include "scene/Scene.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"

#include "controls/Bullet.h"
#include "controls/Catapult.h"
#include "controls/ControlSymbolView.h"
#include "controls/OptionDeal.h"
#include "facts/FactRecord.h"
#include "facts/FactSchedule.h"
#include "facts/PracticeRows.h"
#include "game/Game.h"
#include "game/ScreenNames.h"
#include "hud/FloatUp.h"
#include "hud/ImageFlash.h"
#include "hud/InvaderLife.h"
#include "lang/GuideTap.h"
#include "lang/MultiLangList.h"
#include "menus/RewardedAdsScript.h"
#include "scene/BlockedShotHint.h"
#include "scene/FactTracker.h"
#include "scene/PracticeSession.h"
#include "scene/PracticeSummary.h"
#include "scene/ResultPanel.h"
#include "wall/TargetsRow.h"
#include "wall/Wall.h"

namespace sumfall {

namespace {
constexpr float FLOATING_Z = -0.1f;
// A reward marker floats beside the score, not through it: this far from the launcher, toward the middle.
constexpr float REWARD_MARKER_SIDEWAYS = 260.0f;

template <class T>
T& Need(T* p, const char* what) {
    if (!p) throw std::runtime_error(std::string("Scene is missing its ") + what);
    return *p;
}

ImageFlash& FlashOf(platform::Image* background) {
    auto* flash = Need(background, "background").gameObject().GetComponent<ImageFlash>();
    return Need(flash, "background's ImageFlash");
}

// The controller's own sound source plays its cues; without one the engine plays them directly.
void Play(const platform::Component& scene, const char* clip) {
    if (auto* source = scene.gameObject().GetComponent<platform::AudioSource>())
        source->PlayClip(clip);
    else
        scene.engine().PlaySound(clip);
}

std::string StageCaption(int stage) {
    if (Game::GetInstance().IsPractice()) return MultiLangList::GetInstance().GetText("practice");
    return MultiLangList::GetInstance().GetText("stage") + " " + std::to_string(stage);
}

std::string FactText(facts::Fact f) { return std::to_string(f.a) + " + " + std::to_string(f.b); }
}  // namespace

Scene::Scene() : factTracker(std::make_unique<FactTracker>()) {}

Scene::~Scene() = default;

void Scene::OnDestroy() { facts::FactRecord::GetInstance().SaveIfChanged(); }

void Scene::Awake() {
    RegisterCall("HideStageTitle", [this] { HideStageTitle(); });
    RegisterCall("GoToNextStage", [this] { GoToNextStage(); });
    RegisterCall("ExitGame", [this] { ExitGame(); });
}

void Scene::Start() {
    Game& game = Game::GetInstance();
    curStage = game.GetCurStageID();
    Need(lifeBar, "life bar").SetMaxLife(game.GetImpLife());
    if (auto* title = Need(curStageTitle, "stage title").GetComponentInChildren<platform::TextLabel>())
        title->text = StageCaption(curStage);
    Invoke("HideStageTitle", STAGE_TITLE_SECONDS);
    optionsSymbols = {};

    const platform::Camera& camera = Need(engine().MainCamera(), "main camera");
    const platform::Vec3 corner = camera.ViewportToWorld({0.0f, 0.0f, 0.0f});
    min = {corner.x, corner.y};
    platform::Object* launcher = Instantiate(catapult, {0.0f, 0.0f, 0.0f});
    launcher->SetPosition({0.0f, min.y * 0.5f, 0.0f});
    catapultObj = launcher;

    Need(heartCountText, "hearts label").text = std::to_string(game.userLifeCount);
    // The score runs over the stages of a run: a later stage starts at the points already won.
    startScore = game.GetScore();
    // Practice keeps points of its own, from nothing.
    Need(scoreText, "score label").text = std::to_string(game.IsPractice() ? 0 : startScore);

    platform::Object* wallObj = Instantiate(wall, {0.0f, -min.y - launcher->localScale().y, 0.0f});
    targetsWall = wallObj;
    Need(wallObj->GetComponentInChildren<Wall>(), "wall component").catapult = launcher;

    Need(stageText, "stage caption").text = StageCaption(curStage);
    // Before the wall's first step, which deals the first row from practice's rows.
    if (game.IsPractice()) BeginPracticeSession();
}

namespace {
// Where the launcher stands: a cell's recall clock runs while it is under the cell's column.
std::optional<float> LauncherX(const platform::Object* launcher) {
    return launcher ? std::optional<float>(launcher->position().x) : std::nullopt;
}
}  // namespace

void Scene::FixedUpdate() {
    const Wall* w = TheWall();
    if (w)
        factTracker->Step(w->LowestRow(), LauncherX(catapultObj.get()), engine().Time(), Game::GetInstance().isPaused);
    if (w && !w->HasRows() && !isWon && !Game::GetInstance().IsPractice()) Win();
    if (session && !PracticePanelUp()) {
        if (!Game::GetInstance().isPaused) session->Played(DeltaTime());
        if (session->Over()) EndPracticeSession();
    }
}

void Scene::Update() {
    // Again after the fixed steps, which may have removed the lowest row or moved the launcher: the next row is
    // ready from this frame. What they did came about at the frame's start, when they ran (a press of this
    // frame carries that time too).
    if (const Wall* w = TheWall())
        factTracker->Step(w->LowestRow(), LauncherX(catapultObj.get()), engine().Time() - DeltaTime(),
                          Game::GetInstance().isPaused);
}

Wall* Scene::TheWall() const { return targetsWall ? targetsWall->GetComponentInChildren<Wall>() : nullptr; }

Game& Scene::State() const { return Game::GetInstance(); }

bool Scene::IsShieldUp() const {
    const Catapult* launcher = catapultObj ? catapultObj->GetComponent<Catapult>() : nullptr;
    return launcher && launcher->IsShieldEnabled();
}

float Scene::OptionsTopY() const {
    const platform::Camera* camera = engine().MainCamera();
    const auto* rect = option1 ? option1->GetComponent<platform::RectTransform>() : nullptr;
    if (!camera || !rect) return std::numeric_limits<float>::lowest();
    const platform::Rect r = rect->ScreenRect();
    return camera->ScreenToWorld({r.x, r.y + r.h, 0.0f}).y;
}

float Scene::LowestRowBottomOnScreen() const {
    const platform::Camera* camera = engine().MainCamera();
    const Wall* w = TheWall();
    const auto rows = w ? w->Rows() : std::vector<platform::Object*>{};
    if (!camera) return 0.0f;
    if (rows.empty()) return camera->WorldToScreen(camera->ViewportToWorld({0.0f, 1.0f, 0.0f})).y;
    const platform::Vec3 p = rows.front()->position();
    return camera->WorldToScreen({p.x, p.y - Wall::ROW_HALF_HEIGHT, p.z}).y;
}

float Scene::OptionsTopOnScreen() const {
    const auto* rect = option1 ? option1->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return 0.0f;
    const platform::Rect r = rect->ScreenRect();
    return r.y + r.h;
}

std::int32_t Scene::InvaderLifeLeft() const { return Need(lifeBar, "life bar").GetCurLife(); }

std::vector<char16_t> Scene::HiddenSymbolsOfLowestRow() const {
    const Wall* w = TheWall();
    return w ? w->GetRowUndisplayedSymbols() : std::vector<char16_t>{};
}

void Scene::SlowWallFall() {
    if (Wall* w = TheWall()) w->SlowdownFall();
}

void Scene::HideStageTitle() { Need(curStageTitle, "stage title").SetActive(false); }

StageResult Scene::Result(StageResult::Ending ending) const {
    const Game& game = Game::GetInstance();
    StageResult r;
    r.ending = ending;
    r.stage = curStage;
    r.stagePoints = game.GetScore() - startScore;
    r.totalPoints = game.GetScore();
    r.livesLost = livesLost;
    return r;
}

void Scene::Win() {
    // A stage lost in the step its last row went (the last life with the last digit, the line with the last row)
    // is lost: the loss is decided first, and a win after it would raise the progress under "Game Over".
    if (isWon || isLose) return;
    isWon = true;
    Need(winPanel, "win panel").Show(Result(StageResult::Ending::Won));
    Need(winTitle, "win title").gameObject().SetActive(true);
    Game& game = Game::GetInstance();
    game.isPaused = true;
    Play(*this, "win");
    FlashOf(background).SlowUnhide();
    // Saved now, not when the next stage loads: a window closed during "You Win" keeps the stage won.
    game.SaveUserProgress(curStage + 1);
    facts::FactRecord::GetInstance().SaveIfChanged();
    platform::Services::Get().analytics().CustomEvent("Player Win", {{"Level", game.GetCurStageID()}});
    Invoke("GoToNextStage", NEXT_STAGE_SECONDS);
}

void Scene::NextStageNow() {
    if (!isWon) return;
    CancelInvoke("GoToNextStage");
    GoToNextStage();
}

void Scene::GoToNextStage() {
    // Once: a press on "Next" and the timer in the same frame must not skip a stage.
    if (isLeaving) return;
    isLeaving = true;
    const int next = curStage + 1;
    Game& game = Game::GetInstance();
    game.Load(next);
    engine().LoadScreen(game.GetStagesCount() < next ? screens::CREDITS_SCREEN : screens::GAME_SCREEN);
}

void Scene::GameOver() {
    if (isWon || isLose) return;
    // Practice cannot be lost: its wall waits at the line for the child.
    if (Game::GetInstance().IsPractice()) return;
    isLose = true;
    Game& game = Game::GetInstance();
    // The wall calls this while lives are left; the lives call it once they have run out.
    Need(lossPanel, "loss panel's result")
        .Show(
            Result(game.userLifeCount <= 0 ? StageResult::Ending::NoLivesLeft : StageResult::Ending::WallReachedLine));
    Need(gameOverPanel, "loss panel").SetActive(true);
    game.isPaused = true;
    Play(*this, "lose");
    FlashOf(background).SlowUnhide();
    platform::Services::Get().analytics().CustomEvent("Player Lose", {{"Level", game.GetCurStageID()}});
    Invoke("ExitGame", LOSS_COUNTDOWN_SECONDS);
}

void Scene::PlayAgain() {
    CancelInvoke("ExitGame");
    Game& game = Game::GetInstance();
    game.Load(curStage);
    if (curStage == game.GetUserProgress())
        Need(gameObject().GetComponent<RewardedAdsScript>(), "RewardedAdsScript").ShowRewardedVideo();
    engine().LoadScreen(screens::GAME_SCREEN);
}

void Scene::ExitGame() {
    facts::FactRecord::GetInstance().SaveIfChanged();
    // Practice is started from the learning record's screen and goes back there.
    const bool toFacts = Game::GetInstance().IsPractice() && engine().HasScreen(screens::FACTS_SCREEN);
    engine().LoadScreen(toFacts ? screens::FACTS_SCREEN : screens::MENU_SCREEN);
}

void Scene::PauseButtonClick() {
    Game::GetInstance().isPaused = true;
    Need(menu, "pause menu").gameObject().SetActive(true);
    FlashOf(background).FastUnhide();
}

void Scene::ContinueGame() {
    Game::GetInstance().isPaused = false;
    Need(menu, "pause menu").gameObject().SetActive(false);
    FlashOf(background).Unhide();
}

void Scene::SoundButtonClick() {
    const float v = engine().Volume();
    platform::Object* text = Find("SoundButton/Text");
    auto& label = Need(text ? text->GetComponent<platform::TextLabel>() : nullptr, "SoundButton/Text label");
    if (v == 0.0f) {
        label.text = MultiLangList::GetInstance().GetText("sound_off");
        engine().SetVolume(1.0f);
    } else {
        label.text = MultiLangList::GetInstance().GetText("sound_on");
        engine().SetVolume(0.0f);
    }
}

void Scene::VibrationButtonClick() {
    const bool on = !engine().Vibration();
    engine().SetVibration(on);
    platform::Object* text = Find("VibrationButton/Text");
    auto& label = Need(text ? text->GetComponent<platform::TextLabel>() : nullptr, "VibrationButton/Text label");
    label.text = MultiLangList::GetInstance().GetText(on ? "vibration_off" : "vibration_on");
}

bool Scene::IsGuideOpen() const { return guide && guide->ActiveInHierarchy(); }

void Scene::Pause() {
    // The guide holds the pause while it is open; the pause keys wait until it closes.
    if (!IsGuideOpen()) PauseButtonClick();
}

void Scene::Continue() {
    if (!IsGuideOpen()) ContinueGame();
}

void Scene::GuideButtonClick() {
    platform::Object& panel = Need(guide, "guide");
    if (IsGuideOpen()) return;
    auto& tap = Need(panel.GetComponent<GuideTap>(), "guide's GuideTap");
    // Nothing falls while the player reads; a game paused before the guide opened stays paused after it.
    Game& game = Game::GetInstance();
    const bool wasPaused = game.isPaused;
    game.isPaused = true;
    tap.onClose = [this, wasPaused] {
        if (!wasPaused && !IsOver()) Game::GetInstance().isPaused = false;
    };
    panel.SetActive(true);
}

// ----- scoring, rewards, lives and options -----

platform::Object* Scene::FloatingDisplay(const platform::Template& t, float sideways) {
    if (!t) return nullptr;
    platform::Object& launcher = Need(catapultObj.get(), "launcher");
    platform::Object* o = Instantiate(t, {0.0f, launcher.position().y, FLOATING_Z});
    o->SetParent(&Need(canvas, "canvas").gameObject(), false);
    const platform::Vec3 screen = Need(engine().MainCamera(), "main camera").WorldToScreen(launcher.position());
    if (auto* rect = o->GetComponent<platform::RectTransform>()) {
        // Toward the middle of the screen, so a marker beside a launcher at the edge stays on screen.
        const float middle = engine().MainCamera()->WorldToScreen({0.0f, 0.0f, 0.0f}).x;
        const float shift = sideways * rect->PixelScale().x * (screen.x > middle ? -1.0f : 1.0f);
        rect->SetScreenPosition({screen.x + shift, screen.y});
    }
    // It rises no higher than the lowest row's underside, so it never hides that row's digits.
    if (auto* rise = o->GetComponent<FloatUp>()) rise->ceiling = [this] { return LowestRowBottomOnScreen(); };
    o->SetAsFirstSibling();
    return o;
}

void Scene::FloatScore(std::int32_t points) {
    // One score text at a time: quick answers add up on the one still readable rather than piling up.
    FloatUp* current = floatingScore ? floatingScore->GetComponent<FloatUp>() : nullptr;
    if (current && current->IsReadable()) {
        floatingPoints += points;
        current->Renew();
    } else {
        floatingScore = FloatingDisplay(floatingTextTemplate);
        floatingPoints = points;
    }
    if (floatingScore)
        if (auto* label = floatingScore->GetComponentInChildren<platform::TextLabel>())
            label->text = "+" + std::to_string(floatingPoints);
}

void Scene::AddPoints(std::int32_t score) {
    Game& game = Game::GetInstance();
    if (game.IsPractice()) {
        // Endless and without rewards: the points are practice's own (the run's score, which stages carry on,
        // and its rewards are left alone), and the invader keeps its life.
        practicePoints += score;
        Need(scoreText, "score label").text = std::to_string(practicePoints);
        GenerateRandomSymbols(Need(TheWall(), "wall").GetRowUndisplayedSymbols());
        return;
    }
    game.AddScore(score);
    if (game.IsLevelUp()) {
        Play(*this, "reward");
        const std::string k = game.GetRandomAbility();
        if (k == "life") {
            plusPlayerLife();
        } else if (k == "bullet") {
            FloatingDisplay(floatingBulletTemplate, REWARD_MARKER_SIDEWAYS);
            game.universalBullet.Add();
        } else if (k == "shield") {
            FloatingDisplay(floatingShieldTemplate, REWARD_MARKER_SIDEWAYS);
            game.shield.Add();
        } else if (k == "timer") {
            FloatingDisplay(floatingFreezeTemplate, REWARD_MARKER_SIDEWAYS);
            game.freezeTime.Add();
        }
    }
    Need(scoreText, "score label").text = std::to_string(game.GetScore());
    Need(lifeBar, "life bar").MinusLife(score);
    FloatScore(score);
    GenerateRandomSymbols(Need(TheWall(), "wall").GetRowUndisplayedSymbols());
}

void Scene::plusPlayerLife() {
    Game& game = Game::GetInstance();
    game.userLifeCount += 1;
    Need(heartCountText, "hearts label").text = std::to_string(game.userLifeCount);
    FloatingDisplay(floatingLifeTemplate, REWARD_MARKER_SIDEWAYS);
}

void Scene::minusPlayerLife() {
    Game& game = Game::GetInstance();
    if (game.IsPractice()) return;  // a wrong digit costs nothing in practice
    game.userLifeCount -= 1;
    ++livesLost;
    Need(heartCountText, "hearts label").text = std::to_string(game.userLifeCount);
    if (game.userLifeCount <= 0) GameOver();
}

void Scene::ShotBlocked() {
    if (blockedShotHint) blockedShotHint->Show();
}
namespace {
char16_t AbilityLetter(const Game& game) {
    if (game.universalBullet.GetCount() >= 1) return u'B';
    if (game.freezeTime.GetCount() >= 1) return u'T';
    if (game.shield.GetCount() >= 1) return u'S';
    return 0;
}
}  // namespace

void Scene::GenerateRandomSymbols(const std::vector<char16_t>& trueSymbols) {
    // Never under a finger: while an option is held the deal waits for its release, and only the last one asked
    // for is made (an empty one changes nothing but the blanks of an empty wall, which the deal checks anyway).
    // Too many symbols are refused now all the same, to the caller.
    if (optionHolds > 0) {
        if (!trueSymbols.empty()) {
            OptionSymbolsToPlace(trueSymbols, AbilityLetter(Game::GetInstance()));
            pendingDeal = trueSymbols;
        }
        hasPendingDeal = true;
        return;
    }
    Deal(trueSymbols);
}

void Scene::HoldOptions(bool held) {
    if (held) {
        ++optionHolds;
        return;
    }
    if (optionHolds > 0) --optionHolds;
    if (optionHolds > 0 || !hasPendingDeal) return;
    hasPendingDeal = false;
    Deal(std::exchange(pendingDeal, {}));
}

void Scene::Deal(const std::vector<char16_t>& trueSymbols) {
    if (!trueSymbols.empty()) {
        // Checked before anything is drawn or changed, so a refused call leaves the options as they were.
        optionsSymbols = DealOptions(optionsSymbols, trueSymbols, AbilityLetter(Game::GetInstance()),
                                     platform::Services::Get().random());
        GiveOptions(optionsSymbols);
    }
    const Wall* w = TheWall();
    if (w && !w->HasRows()) GiveOptions(std::vector<char16_t>(OPTIONS_COUNT, u' '));
}

float Scene::FreezeSecondsLeft() const {
    const Wall* w = TheWall();
    return w ? w->SlowdownSecondsLeft() : -1.0f;
}

void Scene::GiveOptions(const std::vector<char16_t>& symbols) {
    platform::Object* options[OPTIONS_COUNT] = {option1, option2, option3, option4, option5};
    for (int k = 0; k < OPTIONS_COUNT && k < static_cast<int>(symbols.size()); ++k) {
        auto* view = options[k] ? options[k]->GetComponentInChildren<ControlSymbolView>(true) : nullptr;
        Need(view, "option's ControlSymbolView").SetSymbol(symbols[k]);
    }
}

// ----- the learning record -----

void Scene::CellAnswered(platform::Object& cell, platform::Object& shot, char16_t fired, bool right) {
    const double now = engine().Time();
    facts::FactRecord& record = facts::FactRecord::GetInstance();
    if (!shot.CompareTag("UniversalBullet")) {
        const auto* bullet = shot.GetComponent<Bullet>();
        const double pressed = bullet && bullet->pressedAt >= 0.0 ? bullet->pressedAt : now;
        const int source = Game::GetInstance().IsPractice() ? facts::PRACTICE_SOURCE : curStage;
        const auto outcome = factTracker->Answered(cell, fired, right, pressed, now, source, record);
        if (const auto column = factTracker->FactOf(cell); outcome && column && session)
            session->Answered(column->fact, *outcome);
        if (outcome && outcome->Mastered() && practiceRows) CelebrateMastered(cell);
    }
    if (!right) return;
    const auto* row = cell.parent() ? cell.parent()->GetComponentInChildren<TargetsRow>() : nullptr;
    if (row && row->IsRowFixed()) {
        record.RecordRowSolved();
        record.SaveIfChanged();
        if (session) session->RowSolved();
    }
}

void Scene::CelebrateMastered(const platform::Object& cell) {
    platform::Object* floating = FloatingDisplay(floatingTextTemplate);
    if (!floating) return;
    // Wider than a score's "+N": the fact and its word, in any of the three languages.
    if (auto* rect = floating->GetComponent<platform::RectTransform>())
        rect->sizeDelta = {MASTERED_TEXT_WIDTH, rect->sizeDelta.y};
    if (auto* label = floating->GetComponentInChildren<platform::TextLabel>()) {
        const auto column = factTracker->FactOf(cell);
        label->text = (column ? FactText(column->fact) + ": " : std::string()) +
                      MultiLangList::GetInstance().GetText("fact_mastered");
    }
    Play(*this, "reward");
}

bool Scene::NextPracticeRow(std::vector<RowCell>& cells) {
    if (!practiceRows) return false;
    const facts::FactRecord& record = facts::FactRecord::GetInstance();
    cells = practiceRows->Next(record.NowMs(), platform::Services::Get().random());
    if (practiceLine) {
        std::string line = MultiLangList::GetInstance().GetText("practising") + ":";
        const std::vector<facts::Fact> shown = practiceRows->OnTheWall();
        for (std::size_t i = 0; i < shown.size() && i < PRACTICE_LINE_FACTS; ++i)
            line += (i ? ", " : " ") + FactText(shown[i]);
        practiceLine->text = line;
    }
    return true;
}

// ----- practice's sittings -----

void Scene::BeginPracticeSession() {
    facts::FactRecord& record = facts::FactRecord::GetInstance();
    // Nothing due: the child is told so first, and may take a short review of the facts seen longest ago.
    const bool review = facts::FactSchedule::WorkCount(record, record.NowMs()) == 0;
    // The rows keep what they dealt (the facts still on the wall) from one sitting to the next.
    if (!practiceRows || practiceRows->Review() != review)
        practiceRows = std::make_unique<facts::PracticeRows>(record, review);
    session = std::make_unique<PracticeSession>(review);
    Game& game = Game::GetInstance();
    game.isPaused = review;
    if (!review) return;
    HideStageTitle();
    Need(practiceDone, "practice's \"All done\" panel").SetActive(true);
    FlashOf(background).FastUnhide();
}

void Scene::EndPracticeSession() {
    Game::GetInstance().isPaused = true;
    Need(practiceSummary, "practice's summary").Show(*session);
    Play(*this, "win");
    FlashOf(background).SlowUnhide();
    facts::FactRecord::GetInstance().SaveIfChanged();
}

bool Scene::PracticePanelUp() const {
    const bool summary = practiceSummary && practiceSummary->gameObject().activeSelf();
    return summary || (practiceDone && practiceDone->activeSelf());
}

void Scene::PracticeAgain() {
    // Once: a second press in the same frame must not skip the "All done" panel a new sitting may show.
    if (!practiceSummary || !practiceSummary->gameObject().activeSelf()) return;
    practiceSummary->gameObject().SetActive(false);
    FlashOf(background).Unhide();
    BeginPracticeSession();
}

void Scene::StartReview() {
    if (!practiceDone || !practiceDone->activeSelf()) return;
    practiceDone->SetActive(false);
    FlashOf(background).Unhide();
    Game::GetInstance().isPaused = false;
}

}  // namespace sumfall
