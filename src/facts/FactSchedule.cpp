/*
 * Chooses the next addition fact to practise from the answer record and the facts still waiting on
 * the wall. Nothing is kept between calls except the fixed introduction order, so each call scans
 * the record afresh. Pick sorts the tried pairs by weak or known and by due or later, tries those
 * lists in an order set by the slot, and asks NextNew for an untried pair in between. Pairs are
 * handled as a <= b throughout; Order decides which way round to deal one only when it is handed
 * out.
 */
#include "facts/FactSchedule.h"

#include <algorithm>
#include <tuple>

namespace sumfall::facts {

namespace {

struct Pair {
    Fact fact;  // a <= b
    // Borrowed from the record, so a Pair is only good within the Pick call that built it.
    const FactStats* stats;
};

// Matches either way round: with 4 + 3 waiting, 3 + 4 counts as waiting too.
bool Has(std::span<const Fact> list, Fact f) {
    return std::find(list.begin(), list.end(), f) != list.end() ||
           std::find(list.begin(), list.end(), f.Turned()) != list.end();
}

// Of a pair, the order to deal: the one answered less often, a + b when even.
Fact Order(const FactRecord& record, Fact pair) {
    const FactStats& ab = record.Stats(pair);
    const FactStats& ba = record.Stats(pair.Turned());
    return ba.attempts < ab.attempts ? pair.Turned() : pair;
}

// An untried fact is neither weak nor known, whatever its level says. Both tests rely on FactLevel
// being declared from weakest to strongest.
bool Weak(const FactStats& s) { return s.Tried() && s.level <= FactLevel::NeedsWork; }
bool Known(const FactStats& s) { return s.Tried() && s.level >= FactLevel::Learning; }

// Counts pairs, not orders, by the earlier first day of the two: 3 + 4 first met yesterday and 4 +
// 3 today is not new today.
int NewToday(const FactRecord& record) {
    const int today = record.Today();
    int n = 0;
    for (const Fact& p : FactSchedule::IntroductionOrder()) {
        const FactStats& ab = record.Stats(p);
        const FactStats& ba = record.Stats(p.Turned());
        const int firstDay = ab.Tried() && ba.Tried() ? std::min(ab.firstDay, ba.firstDay)
                             : ab.Tried()             ? ab.firstDay
                                                      : ba.firstDay;
        if ((ab.Tried() || ba.Tried()) && firstDay == today) ++n;
    }
    return n;
}

std::optional<Fact> NextNew(const FactRecord& record, std::span<const Fact> waiting) {
    int weak = 0;
    for (const Fact& p : FactSchedule::IntroductionOrder())
        if (Weak(record.Stats(p))) ++weak;
    if (weak >= FactSchedule::MAX_WEAK) return std::nullopt;
    // Pairs brought in but still on the wall count against the limit too.
    int coming = 0;
    for (const Fact& p : FactSchedule::IntroductionOrder())
        if (!record.Stats(p).Tried() && Has(waiting, p)) ++coming;
    // With 1 weak pair and 2 untried ones on the wall, 1 + 2 reaches MAX_WEAK and nothing new
    // comes. Without the waiting ones, several rows dealt before any answer would overshoot the
    // limit.
    if (weak + coming >= FactSchedule::MAX_WEAK) return std::nullopt;
    if (NewToday(record) + coming >= FactSchedule::NEW_PER_DAY) return std::nullopt;
    for (const Fact& p : FactSchedule::IntroductionOrder())
        if (!record.Stats(p).Tried() && !Has(waiting, p)) return p;
    return std::nullopt;
}

}  // namespace

const std::array<Fact, 55>& FactSchedule::IntroductionOrder() {
    static const std::array<Fact, 55> order = [] {
        // Each pair's group, then its sum: the strategies a child learns one after the other.
        auto group = [](Fact f) {
            // The first test that fits wins, so their order matters: 1 + 9 goes with +1 and not
            // make ten, 5 + 5 with doubles, 2 + 3 with +2, 8 + 9 with near doubles and not +9.
            const int a = f.a;
            const int b = f.b;
            if (a == 0) return 0;
            if (a == 1) return 1;
            if (a == b) return 2;
            if (a + b == 10) return 3;
            if (a == 2) return 4;
            if (b == a + 1) return 5;
            if (b == 9) return 6;
            return 7;
        };
        std::vector<Fact> pairs;
        // Starting b at a gives each pair once: 10 + 9 + ... + 1 = 55, the size of the array.
        for (int a = 0; a < 10; ++a)
            for (int b = a; b < 10; ++b) pairs.push_back({a, b});
        std::stable_sort(pairs.begin(), pairs.end(), [&](Fact x, Fact y) {
            // Within a group the smaller sum comes first, then the smaller a: 3 + 8 before 4 + 7,
            // both 11.
            return std::tuple(group(x), x.a + x.b, x.a) < std::tuple(group(y), y.a + y.b, y.a);
        });
        std::array<Fact, 55> out{};
        std::copy(pairs.begin(), pairs.end(), out.begin());
        return out;
    }();
    return order;
}

std::optional<Fact> FactSchedule::Pick(const FactRecord& record, std::int64_t nowMs, Slot slot,
                                       std::span<const Fact> waiting) {
    std::vector<Pair> weakDue;
    std::vector<Pair> weakLater;
    std::vector<Pair> knownDue;
    std::vector<Pair> knownLater;
    for (const Fact& p : IntroductionOrder()) {
        const FactStats& s = record.Stats(p);
        if (!s.Tried() && !record.Stats(p.Turned()).Tried()) continue;
        if (Has(waiting, p)) continue;
        // The a + b stats when that order has been tried, otherwise those of b + a, so a pair met
        // only turned is still placed.
        const FactStats& shared = s.Tried() ? s : record.Stats(p.Turned());
        const bool due = shared.dueMs <= nowMs;
        if (Weak(shared))
            (due ? weakDue : weakLater).push_back({p, &shared});
        else if (Known(shared))
            (due ? knownDue : knownLater).push_back({p, &shared});
    }
    auto byDue = [](const Pair& x, const Pair& y) {
        // Index breaks ties, so equal times give the same choice on each call.
        return std::tuple(x.stats->dueMs, x.fact.Index()) < std::tuple(y.stats->dueMs, y.fact.Index());
    };
    // The weakest level first, then the longest overdue.
    auto byLevelThenDue = [](const Pair& x, const Pair& y) {
        return std::tuple(x.stats->level, x.stats->dueMs, x.fact.Index()) <
               std::tuple(y.stats->level, y.stats->dueMs, y.fact.Index());
    };
    auto bySeen = [](const Pair& x, const Pair& y) {
        return std::tuple(x.stats->lastSeenMs, x.fact.Index()) < std::tuple(y.stats->lastSeenMs, y.fact.Index());
    };
    // An empty list gives nothing, which lets the next source in the chain be tried.
    auto first = [&](std::vector<Pair>& list, auto order) -> std::optional<Fact> {
        if (list.empty()) return std::nullopt;
        return Order(record, std::min_element(list.begin(), list.end(), order)->fact);
    };
    std::optional<Fact> pick;
    if (slot == Slot::Weak) {
        if (!pick) pick = first(weakDue, byDue);
        if (!pick) {
            if (auto fresh = NextNew(record, waiting)) pick = Order(record, *fresh);
        }
        // A weak fact not due yet waits its minute: known facts in between, not the same fact again at once.
        if (!pick) pick = first(knownDue, byLevelThenDue);
        if (!pick) pick = first(knownLater, bySeen);
        if (!pick) pick = first(weakLater, byDue);
    } else {
        // New facts come before known ones not yet due, so a beginner gets them in this slot too.
        // On an empty record, successive rows bring 0 + 0, 0 + 1 and 0 + 2; with those three
        // unanswered NextNew stops, and the fallback below repeats 0 + 0.
        if (!pick) pick = first(knownDue, byLevelThenDue);
        if (!pick) {
            if (auto fresh = NextNew(record, waiting)) pick = Order(record, *fresh);
        }
        if (!pick) pick = first(knownLater, bySeen);
        if (!pick) pick = first(weakDue, byDue);
        if (!pick) pick = first(weakLater, byDue);
    }
    if (pick) return pick;
    // Everything wanted is on the wall already (its first rows, or a few weak facts): the one waiting least of
    // those tried or being brought in; a fact not brought in yet only when there is no other.
    std::optional<Fact> least;
    std::ptrdiff_t fewest = 0;
    for (const Fact& p : IntroductionOrder()) {
        const bool tried = record.Stats(p).Tried() || record.Stats(p.Turned()).Tried();
        if (!tried && !Has(waiting, p)) continue;
        // A double is its own turned form, so counting both orders would count it twice.
        const auto n = std::count(waiting.begin(), waiting.end(), p) +
                       (p.a == p.b ? 0 : std::count(waiting.begin(), waiting.end(), p.Turned()));
        // Strictly fewer, so a tie keeps the pair introduced earlier.
        if (!least || n < fewest) {
            least = p;
            fewest = n;
        }
    }
    if (least) return Order(record, *least);
    for (const Fact& p : IntroductionOrder())
        if (!Has(waiting, p)) return Order(record, p);
    return std::nullopt;
}

int FactSchedule::WorkCount(const FactRecord& record, std::int64_t nowMs) {
    int due = 0;
    int untried = 0;
    for (const Fact& p : IntroductionOrder()) {
        const FactStats& s = record.Stats(p).Tried() ? record.Stats(p) : record.Stats(p.Turned());
        if (!s.Tried())
            ++untried;
        else if (s.dueMs <= nowMs + SOON_MS)
            ++due;
    }
    // NextNew serves only as a gate here: with MAX_WEAK pairs weak, no new ones are counted.
    // Otherwise the rest of the day's allowance counts: 4 brought in today and 30 untried give
    // min(30, 15 - 4) = 11.
    const int fresh = NextNew(record, {}) ? std::min(untried, NEW_PER_DAY - NewToday(record)) : 0;
    return due + std::max(0, fresh);
}

std::optional<Fact> FactSchedule::PickReview(const FactRecord& record, std::span<const Fact> waiting) {
    std::optional<Fact> best;
    std::int64_t seen = 0;
    for (const Fact& p : IntroductionOrder()) {
        const FactStats& s = record.Stats(p).Tried() ? record.Stats(p) : record.Stats(p.Turned());
        if (!Known(s) || Has(waiting, p)) continue;
        // Seeing either order counts as seeing the pair, so the later time is compared.
        const std::int64_t last = std::max(record.Stats(p).lastSeenMs, record.Stats(p.Turned()).lastSeenMs);
        if (!best || last < seen) {
            best = p;
            seen = last;
        }
    }
    return best ? std::optional<Fact>(Order(record, *best)) : std::nullopt;
}

}  // namespace sumfall::facts
