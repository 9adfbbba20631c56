#pragma once

#include <algorithm>

namespace sumfall {

// How a stage ended, as its end panel tells it: why, the points of the stage and of the run, and the stars.
struct StageResult {
    enum class Ending { Won, NoLivesLeft, WallReachedLine };
    static constexpr int MAX_STARS = 3;

    Ending ending = Ending::Won;
    int stage = 1;
    int stagePoints = 0;
    int totalPoints = 0;
    // Lives lost during the stage: wrong digits and skulls that reached the launcher.
    int livesLost = 0;

    // Three stars for a stage won without losing a life, one fewer for each life lost, never fewer than one.
    [[nodiscard]] static constexpr int StarsFor(int livesLost) {
        return std::clamp(MAX_STARS - std::max(livesLost, 0), 1, MAX_STARS);
    }
    [[nodiscard]] int Stars() const { return ending == Ending::Won ? StarsFor(livesLost) : 0; }
};

}  // namespace sumfall
