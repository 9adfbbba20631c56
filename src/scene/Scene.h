#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Template.h"

#include "field/PlayField.h"
#include "scene/StageResult.h"

namespace sumfall {

namespace platform {
class Canvas;
class Image;
class Object;
class TextLabel;
}  // namespace platform
class BlockedShotHint;
class FloatUp;
class InvaderLife;
class PracticeSession;
class PracticeSummary;
class ResultPanel;
class Wall;
class FactTracker;
namespace facts {
class PracticeRows;
}

// The game screen's controller: stage start, win and loss, pause, sound and guide, scoring, rewards,
// lives and the five option symbols. The wall and the controls reach it as their PlayField.
class Scene : public platform::Component, public PlayField {
public:
    static constexpr float STAGE_TITLE_SECONDS = 1.0f;
    static constexpr float NEXT_STAGE_SECONDS = 5.0f;
    // After a loss the menu comes back by itself once these seconds have passed; the loss panel counts them down.
    static constexpr float LOSS_COUNTDOWN_SECONDS = 10.0f;
    static constexpr int OPTIONS_COUNT = 5;
    // The width of practice's "7 + 8: mastered!" in canvas units.
    static constexpr float MASTERED_TEXT_WIDTH = 900.0f;
    // The facts practice's line names at most ("Practising: 7 + 8, 6 + 9, 3 + 4"), so it fits in every language.
    static constexpr std::size_t PRACTICE_LINE_FACTS = 3;

    platform::Canvas* canvas = nullptr;
    platform::Object* guide = nullptr;
    platform::Image* background = nullptr;
    platform::Object* curStageTitle = nullptr;
    platform::Image* menu = nullptr;
    platform::TextLabel* scoreText = nullptr;
    platform::TextLabel* stageText = nullptr;
    platform::TextLabel* heartCountText = nullptr;
    InvaderLife* lifeBar = nullptr;
    platform::Template catapult;
    platform::Template wall;
    platform::Template floatingTextTemplate;
    platform::Template floatingLifeTemplate;
    platform::Template floatingBulletTemplate;
    platform::Template floatingFreezeTemplate;
    platform::Template floatingShieldTemplate;
    // The note shown the first times a shot is stopped by a cell without a "?"; may be absent.
    BlockedShotHint* blockedShotHint = nullptr;
    platform::Object* gameOverPanel = nullptr;
    platform::TextLabel* winTitle = nullptr;
    // The end panels: what the stage brought, and the buttons that go on without waiting.
    ResultPanel* winPanel = nullptr;
    ResultPanel* lossPanel = nullptr;
    std::vector<char16_t> optionsSymbols;
    platform::Object* option1 = nullptr;
    platform::Object* option2 = nullptr;
    platform::Object* option3 = nullptr;
    platform::Object* option4 = nullptr;
    platform::Object* option5 = nullptr;
    // Practice only: the line naming the facts it works on now, the panel that closes a sitting, and the one
    // that says nothing is due.
    platform::TextLabel* practiceLine = nullptr;
    PracticeSummary* practiceSummary = nullptr;
    platform::Object* practiceDone = nullptr;

    Scene();
    ~Scene() override;
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Stage lifecycle.
    void HideStageTitle();
    void Win();
    void GoToNextStage();
    // The win panel's "Next": the next stage (or the credits) at once instead of after the pause.
    void NextStageNow();
    void GameOver() override;
    void PlayAgain();
    void ExitGame();
    void ContinueGame();
    void PauseButtonClick();
    void SoundButtonClick();
    void VibrationButtonClick();
    void GuideButtonClick();
    [[nodiscard]] platform::Object* GetCatapult() const { return catapultObj.get(); }
    [[nodiscard]] platform::Object* GetWall() const { return targetsWall.get(); }

    // Scoring, rewards, lives and options.
    void AddPoints(std::int32_t points) override;
    void plusPlayerLife();
    void minusPlayerLife() override;
    void ShotBlocked() override;
    void GenerateRandomSymbols(const std::vector<char16_t>& trueSymbols) override;
    void HoldOptions(bool held) override;

    // The rest of the play field.
    [[nodiscard]] Game& State() const override;
    [[nodiscard]] platform::Object* Launcher() const override { return catapultObj.get(); }
    [[nodiscard]] bool IsShieldUp() const override;
    [[nodiscard]] std::int32_t InvaderLifeLeft() const override;
    [[nodiscard]] std::vector<char16_t> HiddenSymbolsOfLowestRow() const override;
    [[nodiscard]] float OptionsTopY() const override;
    // Also while a practice panel waits for the child: the pause keys leave it alone.
    [[nodiscard]] bool IsOver() const override { return isWon || isLose || PracticePanelUp(); }
    void SlowWallFall() override;
    [[nodiscard]] float FreezeSecondsLeft() const override;
    void Pause() override;
    void Continue() override;
    [[nodiscard]] bool IsGuideOpen() const;
    // Screen pixels from the bottom: the lowest row's lower edge (the top of the screen without rows), and the
    // option buttons' top. What floats up from the launcher stays between them.
    [[nodiscard]] float LowestRowBottomOnScreen() const;
    [[nodiscard]] float OptionsTopOnScreen() const;
    // The learning record's side of play: every shot at a hidden cell, and practice's rows.
    void CellAnswered(platform::Object& cell, platform::Object& shot, char16_t fired, bool right) override;
    bool NextPracticeRow(std::vector<RowCell>& cells) override;
    // The rows practice has dealt in this screen, and the facts it served; null outside practice.
    [[nodiscard]] const facts::PracticeRows* Practice() const { return practiceRows.get(); }
    // Practice's sitting under way (or just closed by its summary); null outside practice.
    [[nodiscard]] const PracticeSession* Session() const { return session.get(); }
    // The summary's "Practise again": a new sitting on the same wall. The "All done" panel's "Short review".
    void PracticeAgain();
    void StartReview();
    [[nodiscard]] bool PracticePanelUp() const;
    [[nodiscard]] const FactTracker& Facts() const { return *factTracker; }

    [[nodiscard]] bool IsWon() const { return isWon; }
    [[nodiscard]] bool IsLose() const { return isLose; }
    // The stage so far: its points, the run's total and the lives it cost.
    [[nodiscard]] StageResult Result(StageResult::Ending ending) const;

private:
    [[nodiscard]] Wall* TheWall() const;
    // Floats a score or reward marker up from the launcher, shifted sideways by canvas units.
    platform::Object* FloatingDisplay(const platform::Template& t, float sideways = 0.0f);
    void FloatScore(std::int32_t points);
    void GiveOptions(const std::vector<char16_t>& symbols);
    void CelebrateMastered(const platform::Object& cell);
    void Deal(const std::vector<char16_t>& trueSymbols);
    void BeginPracticeSession();
    void EndPracticeSession();

    platform::Vec2 min;
    platform::ObjectRef catapultObj;
    platform::ObjectRef targetsWall;
    std::unique_ptr<FactTracker> factTracker;
    std::unique_ptr<facts::PracticeRows> practiceRows;
    std::unique_ptr<PracticeSession> session;
    std::int32_t practicePoints = 0;
    bool isWon = false;
    bool isLose = false;
    bool isLeaving = false;
    std::int32_t curStage = 1;
    // The floating score still on show, and the points it shows: points paid while it is readable join it
    // instead of starting a second text on top of it.
    platform::ObjectRef floatingScore;
    std::int32_t floatingPoints = 0;
    std::int32_t startScore = 0;
    std::int32_t livesLost = 0;
    // Presses holding an option button, and the last deal asked for meanwhile.
    int optionHolds = 0;
    bool hasPendingDeal = false;
    std::vector<char16_t> pendingDeal;
};

}  // namespace sumfall
