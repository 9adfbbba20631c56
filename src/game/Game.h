#pragma once

#include <string>
#include <vector>

#include "game/Stage.h"
#include "game/UserAbility.h"
#include "game/UserAbilityRatio.h"

namespace sumfall {

// The state of play for the whole run of the app: the stage catalogue, the current stage, lives,
// ability stocks, the score with its level-up rule, the pause flag and the saved progress.
class Game {
public:
    static constexpr int LEVEL_UP_DEGREE = 256;
    // The stages of the catalogue, numbered from 1.
    static constexpr int STAGE_COUNT = 16;
    // The lives a player can hold: at this many, a level-up reward is never another life.
    static constexpr int MAX_LIVES = 10;
    // Every stage's odds of each level-up reward, as weights: a life one time in ten, each of the three
    // abilities three times in ten.
    static constexpr float REWARD_WEIGHT_LIFE = 1.0f;
    static constexpr float REWARD_WEIGHT_BULLET = 3.0f;
    static constexpr float REWARD_WEIGHT_SHIELD = 3.0f;
    static constexpr float REWARD_WEIGHT_TIMER = 3.0f;
    static constexpr const char* PROGRESS_FILE_NAME = "PlayerProgress.txt";

    // The one instance, created on first use and kept until the app ends.
    static Game& GetInstance();
    // Test-only: replaces the instance with a freshly built one, as at the start of a run, reading the
    // storage service in force now. References taken before the call dangle. The game never calls it.
    static void ResetInstanceForTests();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    UserAbility universalBullet;
    UserAbility freezeTime;
    UserAbility shield;
    // True while play is stopped: pause menu open, stage won or lost.
    bool isPaused = false;
    int userLifeCount = 0;

    // Makes the stage with this id current and starts it afresh; an unknown id changes nothing. Ends practice.
    void Load(int stage);
    // Starts practice: the game screen plays rows built from the learning record, in sittings, with no life lost,
    // no skull and no reward. The first stage stands in as the current stage for what practice does not change.
    void LoadPractice();
    [[nodiscard]] bool IsPractice() const { return practice; }
    void ResetAbilities();
    [[nodiscard]] int GetScore() const { return score; }
    void AddScore(int points);
    // Whether the last AddScore reached or passed a multiple of LEVEL_UP_DEGREE.
    [[nodiscard]] bool IsLevelUp() const;

    // The current stage's values; each throws std::runtime_error("Stage is not loaded") before the first Load.
    [[nodiscard]] int GetImpLife() const;
    [[nodiscard]] const UserAbilityRatio& GetUserAbilityRatio() const;
    [[nodiscard]] int GetCurStageID() const;
    [[nodiscard]] const std::string& getTask() const;

    [[nodiscard]] int GetStagesCount() const { return static_cast<int>(stages.size()); }
    // A level-up reward kind for the current stage; never "life" while the player holds MAX_LIVES or more.
    [[nodiscard]] std::string GetRandomAbility() const;

    // The highest open stage, read from the progress file once per run.
    [[nodiscard]] int GetUserProgress();
    // Raises the progress to stage (it never goes down) and writes it to the progress file: the larger of it
    // and what the file holds now, so another copy of the game that raised it meanwhile is not undone.
    void SaveUserProgress(int stage);
    // The data folder's text followed by the file name (on the desktop a file inside the folder).
    [[nodiscard]] const std::string& UserProgressPath() const { return userProgressPath; }
    // Where earlier builds put the file, beside the data folder; empty where there was no such place.
    [[nodiscard]] const std::string& OldProgressPath() const { return oldProgressPath; }

private:
    Game();
    void Reset();
    [[nodiscard]] const Stage& CurrentStage() const;

    struct ProgressRead {
        enum class Kind {
            FirstRun,    // no file, or an empty one
            Stage,       // a stage number: the file as the game writes it, or one read from a damaged file
            Damaged,     // anything else that can be replaced by the next save
            Unreadable,  // a file that cannot be read: never replaced, it may hold a later stage
        };
        Kind kind = Kind::FirstRun;
        int stage = 1;
        std::string problem;  // what is wrong, for the log; empty for the game's own form
        // A file that is not the plain number the game writes: its text is kept aside (Storage::SetAside) before
        // a save writes over it. Only the beginning when the file is too large (partial).
        bool keepAside = false;
        bool partial = false;
        std::string text;
    };
    [[nodiscard]] static ProgressRead ReadProgressFile(const std::string& path);
    // Keeps a damaged file's text beside it under a name of its own and says so; true when there was nothing to
    // keep. False, with the reason, when it could not be kept: the file must not be written over then.
    [[nodiscard]] static bool KeepDamagedAside(const std::string& path, const ProgressRead& read, std::string& error);
    // The first read of a run: moves an earlier build's file in, reads, warns about damage.
    [[nodiscard]] int FirstProgressRead(bool& firstRun);
    // The stage of the file that earlier builds left beside the data folder, moved inside; 0 when none.
    [[nodiscard]] int MoveOldProgressFile();

    static Game* instance;

    const Stage* curStage = nullptr;
    std::vector<Stage> stages;
    int baseUserLifeCount = 3;
    int oldScore = 0;
    int score = 0;
    int userStage = 0;  // 0: not read yet in this run
    bool practice = false;
    std::string userProgressPath;
    std::string oldProgressPath;
};

}  // namespace sumfall
