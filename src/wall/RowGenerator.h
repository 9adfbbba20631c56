#pragma once

#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Template.h"

namespace sumfall {

class Game;
class PlayField;

// Turns the current stage's next row of cells into 15 target objects, left to right.
class RowGenerator {
public:
    static constexpr std::int32_t TARGETS_COUNT = 15;

    // The engine is the one the wall lives in: a plain object has no other way to reach it. The game gives the
    // current stage's task.
    RowGenerator(platform::Engine& engine, const Game& game, platform::Template targetObject);
    // Where practice takes its rows from (the play field); a stage's task deals them when there is none or it
    // gives none.
    PlayField* practiceRows = nullptr;

    [[nodiscard]] std::vector<platform::Object*> CreateRow();

private:
    platform::Object* CreateTarget(float xPos, float yPos, char16_t symbol, bool isDisplayed);

    platform::Engine& engine;
    const Game& game;
    platform::Template target;
};

}  // namespace sumfall
