#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Template.h"

#include "field/PlayField.h"

namespace sumfall {

namespace platform {
class Canvas;
class Image;
class Object;
class TextLabel;
}  // namespace platform
class InvaderLife;
class Wall;

// The game screen's controller: stage start, win and loss, pause, sound and guide, scoring, rewards,
// lives and the five option symbols. The wall and the controls reach it as their PlayField.
class Scene : public platform::Component, public PlayField {
public:
    static constexpr float STAGE_TITLE_SECONDS = 1.0f;
    static constexpr float NEXT_STAGE_SECONDS = 5.0f;
    // After a loss the menu comes back by itself once these seconds have passed; the loss panel counts them down.
    static constexpr float LOSS_COUNTDOWN_SECONDS = 10.0f;
    static constexpr int OPTIONS_COUNT = 5;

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
    platform::Object* gameOverPanel = nullptr;
    platform::TextLabel* winTitle = nullptr;
    std::vector<char16_t> optionsSymbols;
    platform::Object* option1 = nullptr;
    platform::Object* option2 = nullptr;
    platform::Object* option3 = nullptr;
    platform::Object* option4 = nullptr;
    platform::Object* option5 = nullptr;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Stage lifecycle.
    void HideStageTitle();
    void Win();
    void GoToNextStage();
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
    void GenerateRandomSymbols(const std::vector<char16_t>& trueSymbols) override;
    void HoldOptions(bool held) override;

    // The rest of the play field.
    [[nodiscard]] Game& State() const override;
    [[nodiscard]] platform::Object* Launcher() const override { return catapultObj.get(); }
    [[nodiscard]] bool IsShieldUp() const override;
    [[nodiscard]] std::int32_t InvaderLifeLeft() const override;
    [[nodiscard]] std::vector<char16_t> HiddenSymbolsOfLowestRow() const override;
    [[nodiscard]] float OptionsTopY() const override;
    [[nodiscard]] bool IsOver() const override { return isWon || isLose; }
    void SlowWallFall() override;
    [[nodiscard]] float FreezeSecondsLeft() const override;
    void Pause() override;
    void Continue() override;
    [[nodiscard]] bool IsGuideOpen() const;

    [[nodiscard]] bool IsWon() const { return isWon; }
    [[nodiscard]] bool IsLose() const { return isLose; }

private:
    [[nodiscard]] Wall* TheWall() const;
    platform::Object* FloatingDisplay(const platform::Template& t);
    void GiveOptions(const std::vector<char16_t>& symbols);
    void Deal(const std::vector<char16_t>& trueSymbols);

    platform::Vec2 min;
    platform::ObjectRef catapultObj;
    platform::ObjectRef targetsWall;
    bool isWon = false;
    bool isLose = false;
    std::int32_t curStage = 1;
    // Presses holding an option button, and the last deal asked for meanwhile.
    int optionHolds = 0;
    bool hasPendingDeal = false;
    std::vector<char16_t> pendingDeal;
};

}  // namespace sumfall
