#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "facts/FactLevel.h"
#include "facts/FactRecord.h"

namespace sumfall::facts {

// Spaced repetition over the 100 facts: when a fact is due again after an answer, and which facts practice
// works on now. A wrong fact comes back within minutes, a mastered one after days, and facts never tried are
// brought in a few at a time, only while few others are still unrecalled.
class FactSchedule {
public:
    static constexpr std::int64_t MINUTE_MS = 60'000;
    static constexpr std::int64_t DAY_MS = MINUTE_MS * 60 * 24;
    // After a wrong answer, whatever the level.
    static constexpr std::int64_t AFTER_WRONG_MS = 1 * MINUTE_MS;
    // After a right one, by the level it leaves the fact at: new, learning, growing, strong, mastered.
    static constexpr std::int64_t AFTER_RIGHT_MS[FACT_LEVEL_COUNT] = {1 * MINUTE_MS, 4 * MINUTE_MS, 20 * MINUTE_MS,
                                                                      1 * DAY_MS, 4 * DAY_MS};
    // Facts tried but never yet recalled (still at new): while this many are, no new fact is brought in.
    static constexpr int MAX_LEARNING = 4;
    // New facts brought in by one pick at most.
    static constexpr int NEW_PER_PICK = 2;

    // When a fact answered at nowMs is due again.
    [[nodiscard]] static std::int64_t NextDueMs(FactLevel after, bool right, std::int64_t nowMs);

    // Up to count facts for practice now, most wanted first: the due ones (lowest level, then the larger
    // share wrong, then the longest overdue), then a few new ones (the small sums first); only when there is
    // neither, the weakest of all that were tried. The facts of waiting (dealt already and not answered yet)
    // are held back from the first two.
    [[nodiscard]] static std::vector<Fact> Pick(const FactRecord& record, std::int64_t nowMs, int count,
                                                std::span<const Fact> waiting = {});
};

}  // namespace sumfall::facts
