/*
 * Turns one first try into the pair's new level and due time, written straight into the caller's
 * FactStats. The answer joins the recent bits first, because the known-or-not verdict is taken
 * from them and steers the wrong and weak branches. Above those, only a quick, due answer can
 * climb.
 */
#include "facts/FactLadder.h"

#include <algorithm>
#include <bit>

namespace sumfall::facts {

bool FactLadder::MostlyRight(const FactStats& s, History history) {
    if (s.recentFirstCount <= 0) return false;
    const int mask = (1 << s.recentFirstCount) - 1;
    const int right = std::popcount(static_cast<unsigned>(s.recentFirst & mask));
    // Three in five: a fact answered right half the time is still one that needs work.
    if (right * 5 < s.recentFirstCount * 3) return false;
    // Under five first tries in all, the recent window decides alone; after that 3 of 5 passes (15
    // >= 15) and 2 of 5 fails.
    return history.firstTries < FactStats::RECENT_FIRST ||
           std::int64_t{history.firstTryRight} * 5 >= std::int64_t{history.firstTries} * 3;
}

void FactLadder::FirstTry(FactStats& s, bool right, bool quick, std::int64_t nowMs, int day, std::int64_t nextDayMs,
                          History history) {
    const int keep = (1 << FactStats::RECENT_FIRST) - 1;
    // The mask drops the oldest answer: 10110 and a right try give 01101.
    s.recentFirst = ((s.recentFirst << 1) | (right ? 1 : 0)) & keep;
    s.recentFirstCount = std::min(FactStats::RECENT_FIRST, s.recentFirstCount + 1);
    const bool known = MostlyRight(s, history);
    const bool wasDue = s.dueMs <= nowMs;

    if (!right) {
        if (!known || s.level <= FactLevel::Learning)
            s.level = FactLevel::NeedsWork;
        else
            s.level = static_cast<FactLevel>(static_cast<int>(s.level) - 1);
        s.dueMs = nowMs + AFTER_WRONG_MS;
        return;
    }
    if (s.level <= FactLevel::NeedsWork) {
        s.level = known ? FactLevel::Learning : FactLevel::NeedsWork;
        s.dueMs = nowMs + (known ? AFTER_LEARNING_MS : AFTER_WEAK_MS);
        return;
    }
    // A quick but early answer leaves dueMs untouched.
    if (!quick || !wasDue || s.level == FactLevel::Mastered) {
        // Right but slow, or answered before it was due: it stays, and a slow one comes back soon.
        if (!quick) s.dueMs = std::min(std::max(s.dueMs, nowMs), nowMs + AFTER_LEARNING_MS);
        return;
    }
    if (s.level >= FactLevel::Growing && s.stepDay == day) return;  // one step a day above growing
    s.level = static_cast<FactLevel>(static_cast<int>(s.level) + 1);
    switch (s.level) {
        case FactLevel::Growing:
        case FactLevel::Strong:
            s.dueMs = nextDayMs;
            break;
        case FactLevel::Mastered:
            // Stepping up on day 10 makes it due as day 17 begins: day 11 plus six days.
            s.dueMs = nextDayMs + (MASTERED_DAYS - 1) * DAY_MS;
            break;
        default:
            s.dueMs = nowMs + AFTER_LEARNING_MS;
            break;
    }
    // Growing leaves stepDay alone; its next-day due time already holds back the following step.
    if (s.level >= FactLevel::Strong) s.stepDay = day;
}

}  // namespace sumfall::facts
