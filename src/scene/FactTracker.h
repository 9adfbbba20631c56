#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/ObjectRef.h"

#include "facts/ColumnFacts.h"
#include "facts/FactRecord.h"

namespace sumfall {

// Turns the shots at the wall's lowest row into attempts of the learning record: which column fact a hidden
// cell stands for, whether a wrong digit came before, whether a wrong digit was the carry forgotten, and the
// recall time.
//
// The recall time is the child's, not the walk's: a cell's clock starts when the cell can be answered (hidden,
// in the lowest row) and the launcher stands under its column, whichever came last, and stops at the press that
// fired the digit. The launcher leaving the column and coming back starts it again; time while play is paused
// does not count. A press made before its row was the lowest (fired at the row above as the lowest one went) is
// timed from the launcher's arrival under the column alone, so it never reads as an answer given at once.
//
// Only real facts are recorded: a digit copied down (457 + 8's hundreds and tens) or a carry standing alone
// (the 1 of 7 + 8 = 15) asks no a + b of the child.
class FactTracker {
public:
    // Every fixed step and every frame: the lowest row now (null without rows), the launcher's x (none when
    // there is no launcher), the engine's time at which what is seen came about, and whether play is paused.
    void Step(platform::Object* lowestRow, std::optional<float> launcherX, double at, bool paused);
    // A digit shot reached a hidden cell at the engine's time now: recorded when the cell is a fact of the
    // row's sum. The outcome says what it did to its fact.
    std::optional<facts::AttemptOutcome> Answered(platform::Object& cell, char16_t fired, bool right, double pressedAt,
                                                  double now, int source, facts::FactRecord& record);

    // The column fact of a cell of the lowest row; nothing for other cells, copies and lone carries.
    [[nodiscard]] std::optional<facts::ColumnFact> FactOf(const platform::Object& cell) const;

private:
    // The launcher under one column since a moment.
    struct Stay {
        float column = 0.0f;
        double since = 0.0;
    };

    void TakeRow(platform::Object* row, double at);
    // When the launcher came to stand under the column of this x, as it stood at the press.
    [[nodiscard]] double ArrivalAt(float cellX, double pressedAt) const;
    [[nodiscard]] double PausedBetween(double from, double to) const;
    [[nodiscard]] double RecallSeconds(float cellX, double pressedAt) const;

    platform::ObjectRef row_;
    double rowSince_ = 0.0;                                  // when it became the lowest
    std::vector<platform::ObjectRef> cells_;                 // the row's cells, left to right
    std::vector<std::optional<facts::ColumnFact>> columns_;  // their column facts
    std::vector<bool> wrongBefore_;                          // a wrong digit hit the cell already
    std::vector<Stay> stays_;                                // the launcher's latest stays, oldest first
    std::vector<std::pair<double, double>> pauses_;          // the latest pauses, from and to, oldest first
    double lastStep_ = 0.0;
    bool stepped_ = false;
};

}  // namespace sumfall
