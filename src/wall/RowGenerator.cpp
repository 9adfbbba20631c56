/*
 * Builds one wall row in two stages: it obtains the cells, from practice or from the current task,
 * then instantiates the template once per cell and copies the symbol and shown state onto its
 * Target. The caller gets the objects in cell order, not yet parented to a row.
 */
#include "wall/RowGenerator.h"

#include <stdexcept>

#include "platform/Engine.h"

#include "equations/RowStringGenerator.h"
#include "field/PlayField.h"
#include "game/Game.h"
#include "wall/Target.h"

namespace sumfall {

namespace {
constexpr float COLUMN_PITCH = 0.7f;
constexpr int MIDDLE_COLUMN = 7;
constexpr float TARGET_Z = -0.1f;
constexpr float TARGET_SCALE = 0.5f;
}  // namespace

RowGenerator::RowGenerator(platform::Engine& engine, const Game& game, platform::Template targetObject)
    : engine(engine), game(game), target(std::move(targetObject)) {}

std::vector<platform::Object*> RowGenerator::CreateRow() {
    const RowStringGenerator& registry = RowStringGenerator::getInstance();
    std::vector<RowCell> cells;
    // Practice is asked first; the task deals a row only when there is no practice source or it
    // returns false.
    if (!practiceRows || !practiceRows->NextPracticeRow(cells)) cells = registry.GenerateRow(game.getTask());
    std::vector<platform::Object*> row;
    // Column 7 sits at x = 0, so columns 0 and 14 land at -4.9 and 4.9. Cells past the fifteenth
    // are dropped, and a shorter list gives a shorter row.
    for (int i = 0; i < TARGETS_COUNT && i < static_cast<int>(cells.size()); ++i)
        row.push_back(CreateTarget(static_cast<float>(i - MIDDLE_COLUMN) * COLUMN_PITCH, 0.0f, cells[i].symbol,
                                   cells[i].isDisplayed));
    return row;
}

platform::Object* RowGenerator::CreateTarget(float xPos, float yPos, char16_t symbol, bool isDisplayed) {
    if (!target) throw std::runtime_error("RowGenerator has no target template");
    platform::Object* obj = engine.Instantiate(target, {xPos, yPos, TARGET_Z});
    obj->SetLocalScale({TARGET_SCALE, TARGET_SCALE, TARGET_SCALE});
    if (auto* t = obj->GetComponentInChildren<Target>()) {
        t->symbol = symbol;
        t->isDisplayed = isDisplayed;
    }
    return obj;
}

}  // namespace sumfall
