/*
 * Times the answers given at the lowest row and passes them to the learning record. Step notices
 * when that row changes and has TakeRow rebuild three lists that share one index: the cells, their
 * column facts and their wrong-answer marks. Revealed restarts the wait; Answered looks the cell
 * up and measures from readyAt_ to the press.
 */
#include "scene/FactTracker.h"

#include <cmath>

#include "platform/Object.h"

#include "wall/Target.h"
#include "wall/TargetsRow.h"

namespace sumfall {

void FactTracker::TakeRow(platform::Object* row, double now) {
    row_ = row;
    cells_.clear();
    columns_.clear();
    wrongBefore_.clear();
    readyAt_ = now;
    const auto* targets = row ? row->GetComponentInChildren<TargetsRow>() : nullptr;
    if (!targets) return;
    std::vector<char16_t> symbols;
    for (const platform::ObjectRef& ref : targets->targets) {
        cells_.push_back(ref);
        const Target* t = ref ? ref->GetComponentInChildren<Target>() : nullptr;
        // A missing target counts as a blank, so the symbols stay in line with cells_.
        symbols.push_back(t ? t->symbol : u' ');
    }
    columns_ = facts::DecomposeRow(std::span<const char16_t>(symbols));
    wrongBefore_.assign(cells_.size(), false);
}

void FactTracker::Step(platform::Object* lowestRow, double now, bool paused) {
    // Paused time is taken off the wait, as if the clock had stopped with the game.
    if (paused) readyAt_ += now - lastStep_;
    // Moves on during a pause too: ready at 10 and paused from 12 to 15 makes readyAt_ 13, so a
    // press at 16 counts as 3 s.
    lastStep_ = now;
    if (lowestRow != row_.get()) TakeRow(lowestRow, now);
}

void FactTracker::Revealed(double now) { readyAt_ = now; }

std::optional<facts::ColumnFact> FactTracker::FactOf(const platform::Object& cell) const {
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].get() == &cell) return columns_[i];
    return std::nullopt;
}

std::optional<facts::AttemptOutcome> FactTracker::Answered(platform::Object& cell, bool right, double pressedAt,
                                                           int source, facts::FactRecord& record) {
    // A row that became the lowest within this step is taken now, so its first shot is not lost.
    if (cell.parent() != row_.get()) TakeRow(cell.parent(), pressedAt);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].get() != &cell || !columns_[i]) continue;
        // A press from before the cell was ready counts as no wait.
        const double waited = std::max(0.0, pressedAt - readyAt_);
        const int ms = static_cast<int>(std::lround(std::min(waited, 3600.0) * 1000.0));
        const facts::ColumnFact& c = *columns_[i];
        const facts::AttemptOutcome outcome = record.RecordAttempt(c.fact, c.carry, right, ms, source, wrongBefore_[i]);
        // Set after the call, so a first wrong answer is not recorded as having one before it.
        if (!right) wrongBefore_[i] = true;
        return outcome;
    }
    return std::nullopt;
}

}  // namespace sumfall
