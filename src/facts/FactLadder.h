#pragma once

#include <cstdint>

#include "facts/FactRecord.h"

namespace sumfall::facts {

// How a first try at a fact moves its pair's level and when the pair is due again. Teachers call a fact known
// when it is answered right at first try, quickly, on separate occasions; so here:
// - a wrong first try sends a fact to needs work when most of its recent first tries were wrong, else one step
//   down (never below learning);
// - a right first try takes a fact off new or needs work to learning, however slow, unless most of its recent
//   first tries were wrong (one lucky answer does not undo five wrong ones);
// - above learning only a quick right first try given when the fact is due moves it up one, and into strong or
//   mastered at most once a day, so mastered takes quick first tries on at least two days after the one it grew.
class FactLadder {
public:
    static constexpr std::int64_t MINUTE_MS = 60'000;
    static constexpr std::int64_t DAY_MS = MINUTE_MS * 60 * 24;
    // Due again after a wrong first try: soon, in the same sitting.
    static constexpr std::int64_t AFTER_WRONG_MS = 1 * MINUTE_MS;
    // After a right first try that left the fact at needs work or learning.
    static constexpr std::int64_t AFTER_WEAK_MS = 1 * MINUTE_MS;
    static constexpr std::int64_t AFTER_LEARNING_MS = 3 * MINUTE_MS;
    // Growing and strong are due from the start of the next day (whatever hour the child plays at), mastered
    // after MASTERED_DAYS more days.
    static constexpr int MASTERED_DAYS = 7;

    // The pair's first tries so far, this one among them, both orders together.
    struct History {
        int firstTries = 0;
        int firstTryRight = 0;
    };
    // The pair's shared fields of s (level, due, stepDay, recent first tries) after a first try at nowMs, on
    // the player's day `day`; nextDayMs is when the day after it begins.
    static void FirstTry(FactStats& s, bool right, bool quick, std::int64_t nowMs, int day, std::int64_t nextDayMs,
                         History history);

    // Enough of the pair's recent first tries were right to call it known, and, once it has a history, enough
    // of all of them: a fact wrong half the time needs work whichever way its last answers fell.
    [[nodiscard]] static bool MostlyRight(const FactStats& s, History history);
};

}  // namespace sumfall::facts
