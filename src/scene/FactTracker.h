#pragma once

#include <optional>
#include <vector>

#include "platform/ObjectRef.h"

#include "facts/ColumnFacts.h"
#include "facts/FactRecord.h"

namespace sumfall {

// Turns the shots at the wall's lowest row into attempts of the learning record: which column fact a hidden
// cell stands for, whether a wrong digit came before the right one, and the recall time, from the moment the
// cell could be answered (its row became the lowest, or the row's previous digit was revealed) to the press
// that fired the digit. Time while play is paused does not count.
class FactTracker {
public:
    // Every fixed step: the lowest row now (null without rows) and the engine's time.
    void Step(platform::Object* lowestRow, double now, bool paused);
    // A hidden cell of the lowest row was shown, by its digit or the universal bullet: the row's next digit
    // can be answered from now on.
    void Revealed(double now);
    // A digit shot reached a hidden cell: recorded when the cell is a digit of the row's sum. The outcome says
    // what it did to its fact.
    std::optional<facts::AttemptOutcome> Answered(platform::Object& cell, bool right, double pressedAt, int source,
                                                  facts::FactRecord& record);

    // The column fact of a cell of the lowest row; nothing for other cells.
    [[nodiscard]] std::optional<facts::ColumnFact> FactOf(const platform::Object& cell) const;

private:
    void TakeRow(platform::Object* row, double now);

    platform::ObjectRef row_;
    std::vector<platform::ObjectRef> cells_;                 // the row's cells, left to right
    std::vector<std::optional<facts::ColumnFact>> columns_;  // their column facts
    std::vector<bool> wrongBefore_;                          // a wrong digit hit the cell already
    double readyAt_ = 0.0;
    double lastStep_ = 0.0;
};

}  // namespace sumfall
