#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "facts/FactLevel.h"
#include "facts/FactRecord.h"

namespace sumfall::facts {

// Which fact practice deals next, over the 55 pairs a + b = b + a. Practice mixes as incremental rehearsal
// does: at most one weak or new fact in every WEAK_EVERY rows (a weak one as soon as it is due again), the
// others known facts that are due for review.
// New facts come in a few at a time, in the order a teacher brings them (+0 and +1, doubles, make ten, +2,
// near doubles, +9, then the rest by their sum), while few tried facts still need work: how right a child's
// first tries are lets them in, not how quick.
class FactSchedule {
public:
    // One row in this many is for a weak or new fact; the others review known facts.
    static constexpr int WEAK_EVERY = 3;
    // While this many pairs need work, no new fact is brought in.
    static constexpr int MAX_WEAK = 3;
    // New pairs brought in a day at most, so that a day can end with nothing left to do.
    static constexpr int NEW_PER_DAY = 15;

    enum class Slot { Weak, Known };

    // The pairs (a <= b) in the order they are brought in.
    [[nodiscard]] static const std::array<Fact, 55>& IntroductionOrder();

    // The fact for a row of this slot, or nothing when every pair is waiting on the wall. waiting: the facts of
    // rows dealt already and not answered yet; a pair there is dealt again only when nothing else is wanted.
    // Of a pair, the order answered less often is dealt.
    [[nodiscard]] static std::optional<Fact> Pick(const FactRecord& record, std::int64_t nowMs, Slot slot,
                                                  std::span<const Fact> waiting = {});

    // Pairs due within this much count as work now: a fact learnt a minute ago comes back in this sitting.
    static constexpr std::int64_t SOON_MS = std::int64_t{15} * 60'000;
    // How many pairs practice has work for now: those due by SOON_MS from now, and the new ones that may come in
    // today.
    [[nodiscard]] static int WorkCount(const FactRecord& record, std::int64_t nowMs);
    // A short review when nothing is due: the known pair seen longest ago, not waiting on the wall.
    [[nodiscard]] static std::optional<Fact> PickReview(const FactRecord& record, std::span<const Fact> waiting = {});
};

}  // namespace sumfall::facts
