#include "scene/FactTracker.h"

#include <algorithm>
#include <cmath>

#include "platform/Object.h"

#include "controls/Move.h"
#include "wall/Target.h"
#include "wall/TargetsRow.h"

namespace sumfall {

namespace {
// Far more stays than a bullet's flight sees (one a column crossed): the stay of any press in the air is kept.
constexpr std::size_t KEPT_STAYS = 256;
constexpr std::size_t KEPT_PAUSES = 256;
// A press and a move of the same frame carry the same time, up to rounding.
constexpr double SAME_MOMENT = 1e-6;
// A wait longer than this is no recall (the record keeps its own, lower, cap).
constexpr double LONGEST_WAIT_SECONDS = 3600.0;

bool SameColumn(float column, float cellX) {
    return std::fabs(Move::ColumnX(cellX) - column) <= Move::COLUMN_PITCH / 2.0f;
}
}  // namespace

void FactTracker::TakeRow(platform::Object* row, double at) {
    row_ = row;
    rowSince_ = at;
    cells_.clear();
    columns_.clear();
    wrongBefore_.clear();
    const auto* targets = row ? row->GetComponentInChildren<TargetsRow>() : nullptr;
    if (!targets) return;
    std::vector<char16_t> symbols;
    for (const platform::ObjectRef& ref : targets->targets) {
        cells_.push_back(ref);
        const Target* t = ref ? ref->GetComponentInChildren<Target>() : nullptr;
        symbols.push_back(t ? t->symbol : u' ');
    }
    columns_ = facts::DecomposeRow(std::span<const char16_t>(symbols));
    wrongBefore_.assign(cells_.size(), false);
}

void FactTracker::Step(platform::Object* lowestRow, std::optional<float> launcherX, double at, bool paused) {
    if (paused && stepped_ && at > lastStep_) {
        if (!pauses_.empty() && pauses_.back().second >= lastStep_ - SAME_MOMENT)
            pauses_.back().second = at;
        else
            pauses_.emplace_back(lastStep_, at);
        if (pauses_.size() > KEPT_PAUSES) pauses_.erase(pauses_.begin());
    }
    lastStep_ = stepped_ ? std::max(lastStep_, at) : at;
    stepped_ = true;
    if (launcherX) {
        const float column = Move::ColumnX(*launcherX);
        if (stays_.empty() || std::fabs(stays_.back().column - column) > Move::COLUMN_PITCH / 2.0f) {
            stays_.push_back({column, at});
            if (stays_.size() > KEPT_STAYS) stays_.erase(stays_.begin());
        }
    }
    if (lowestRow != row_.get()) TakeRow(lowestRow, at);
}

double FactTracker::ArrivalAt(float cellX, double pressedAt) const {
    for (auto stay = stays_.rbegin(); stay != stays_.rend(); ++stay) {
        if (stay->since > pressedAt + SAME_MOMENT) continue;  // came after the press
        if (SameColumn(stay->column, cellX)) return stay->since;
        break;
    }
    // The bullet rose from under the cell, so the launcher stood there at the press; not seen there yet, it
    // arrived in the very step of the press.
    return pressedAt;
}

double FactTracker::PausedBetween(double from, double to) const {
    double paused = 0.0;
    for (const auto& [start, end] : pauses_) paused += std::max(0.0, std::min(end, to) - std::max(start, from));
    return paused;
}

double FactTracker::RecallSeconds(float cellX, double pressedAt) const {
    const double arrived = ArrivalAt(cellX, pressedAt);
    // Pressed while the row was not the lowest yet: the row's arrival after the press would make it a zero,
    // so only the launcher's own arrival counts.
    const double start = pressedAt + SAME_MOMENT >= rowSince_ ? std::max(arrived, rowSince_) : arrived;
    return std::clamp(pressedAt - start - PausedBetween(start, pressedAt), 0.0, LONGEST_WAIT_SECONDS);
}

std::optional<facts::ColumnFact> FactTracker::FactOf(const platform::Object& cell) const {
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].get() == &cell) return columns_[i] && columns_[i]->IsFact() ? columns_[i] : std::nullopt;
    return std::nullopt;
}

std::optional<facts::AttemptOutcome> FactTracker::Answered(platform::Object& cell, char16_t fired, bool right,
                                                           double pressedAt, double now, int source,
                                                           facts::FactRecord& record) {
    // A row that became the lowest within this step is taken now, so its first shot is not lost.
    if (cell.parent() != row_.get()) TakeRow(cell.parent(), now);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].get() != &cell) continue;
        if (!columns_[i] || !columns_[i]->IsFact()) return std::nullopt;
        const facts::ColumnFact& c = *columns_[i];
        // The column's own a + b without the carry that came in: the fact is known, the carry forgotten.
        const bool slip = !right && c.CarrySlipDigit() >= 0 && fired == u'0' + c.CarrySlipDigit();
        const int ms = static_cast<int>(std::lround(RecallSeconds(cell.position().x, pressedAt) * 1000.0));
        const facts::AttemptOutcome outcome =
            record.RecordAttempt(c.fact, c.carry, right, ms, source, wrongBefore_[i], slip);
        if (!right) wrongBefore_[i] = true;
        return outcome;
    }
    return std::nullopt;
}

}  // namespace sumfall
