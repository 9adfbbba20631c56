/*
 * Builds the one game state with its stage table and moves it between stages and practice. Load
 * and LoadPractice point curStage into that table and then call Reset; until one of them has done
 * so, the getters that go through CurrentStage throw. Score is kept apart from this: Reset leaves
 * it alone, so it carries over from stage to stage.
 */
#include "game/Game.h"

#include <iterator>
#include <stdexcept>

#include "platform/Services.h"

namespace sumfall {

namespace {

// The order sets the ids: the constructor numbers these from 1, so moving an entry changes which
// task a saved stage number opens.
constexpr const char* STAGE_TASKS[] = {
    "TaskNPlusNEqualX",      "TaskNPlusNEqualNX",      "TaskNPlusNEqualNR",      "TaskNPlusNEqualXX",
    "TaskNPlusNNEqualXX",    "TaskNNPlusNNEqualNR",    "TaskNNPlusNNEqualXX",    "TaskNPlusNNNEqualNNR",
    "TaskNPlusNNNEqualNRR",  "TaskNPlusNNNEqualXXX",   "TaskNNPlusNNNEqualNNR",  "TaskNNPlusNNNEqualNRR",
    "TaskNNPlusNNNEqualXXX", "TaskNNNPlusNNNEqualNNR", "TaskNNNPlusNNNEqualNRR", "TaskNNNPlusNNNEqualXXX",
};
static_assert(std::size(STAGE_TASKS) == Game::STAGE_COUNT, "one task key per stage");
constexpr int STAGE_IMP_LIFE = 1000;

}  // namespace

Game* Game::instance = nullptr;

Game& Game::GetInstance() {
    // Never deleted: components may still reach the state while the app shuts down.
    if (!instance) instance = new Game();
    return *instance;
}

void Game::ResetInstanceForTests() {
    delete instance;
    instance = new Game();
}

Game::Game() {
    baseUserLifeCount = 3;
    // The data folder's text ends in its separator, so the name is joined as it is.
    const std::string data = platform::Services::Get().storage().PersistentDataPath();
    // With data "/x/save/" this gives "/x/save/PlayerProgress.txt", and the old path below becomes
    // "/x/savePlayerProgress.txt".
    userProgressPath = data + PROGRESS_FILE_NAME;
    // Earlier builds stripped that separator and so kept the file beside the folder.
    if (data.size() > 1 && data.back() == '/') oldProgressPath = data.substr(0, data.size() - 1) + PROGRESS_FILE_NAME;
    // Needs baseUserLifeCount, so it comes after that is set.
    Reset();
    stages.reserve(std::size(STAGE_TASKS));
    int id = 1;
    const UserAbilityRatio rewardOdds(REWARD_WEIGHT_LIFE, REWARD_WEIGHT_BULLET, REWARD_WEIGHT_SHIELD,
                                      REWARD_WEIGHT_TIMER);
    for (const char* task : STAGE_TASKS) stages.emplace_back(id++, STAGE_IMP_LIFE, rewardOdds, task);
}

void Game::Reset() {
    isPaused = false;
    userLifeCount = baseUserLifeCount;
    universalBullet = UserAbility();
    freezeTime = UserAbility();
    shield = UserAbility();
}

// curStage stays valid because the table does not grow after the constructor.
void Game::Load(int stage) {
    for (const Stage& s : stages) {
        if (s.id() == stage) {
            curStage = &s;
            practice = false;
            Reset();
        }
    }
}

void Game::LoadPractice() {
    curStage = &stages.front();
    practice = true;
    Reset();
}

// Unlike Reset, this keeps the lives and the pause flag.
void Game::ResetAbilities() {
    universalBullet.Clear();
    freezeTime.Clear();
    shield.Clear();
}

void Game::AddScore(int points) {
    oldScore = score;
    score += points;
}

// Compares whole multiples: from 250 to 260 is 0 < 1, so true; from 250 to 255 is false. Crossing
// two multiples at once still counts as one level-up, and the answer holds until the next
// AddScore.
bool Game::IsLevelUp() const { return oldScore / LEVEL_UP_DEGREE < score / LEVEL_UP_DEGREE; }

const Stage& Game::CurrentStage() const {
    if (!curStage) throw std::runtime_error("Stage is not loaded");
    return *curStage;
}

int Game::GetImpLife() const { return CurrentStage().GetImpLife(); }
const UserAbilityRatio& Game::GetUserAbilityRatio() const { return CurrentStage().GetUserAbilityRatio(); }
int Game::GetCurStageID() const { return CurrentStage().id(); }
const std::string& Game::getTask() const { return CurrentStage().GetTask(); }

std::string Game::GetRandomAbility() const {
    const UserAbilityRatio& ratio = CurrentStage().GetUserAbilityRatio();
    // The loop below can end because the other three kinds have weight too.
    std::string kind = ratio.GetRandom();
    // A player who holds the most lives gets one of the other rewards.
    while (kind == UserAbilityRatio::LIFE && userLifeCount >= MAX_LIVES) kind = ratio.GetRandom();
    return kind;
}

}  // namespace sumfall
