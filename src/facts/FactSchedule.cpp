#include "facts/FactSchedule.h"

#include <algorithm>
#include <tuple>

namespace sumfall::facts {

std::int64_t FactSchedule::NextDueMs(FactLevel after, bool right, std::int64_t nowMs) {
    if (!right) return nowMs + AFTER_WRONG_MS;
    return nowMs + AFTER_RIGHT_MS[static_cast<int>(after)];
}

std::vector<Fact> FactSchedule::Pick(const FactRecord& record, std::int64_t nowMs, int count,
                                     std::span<const Fact> waiting) {
    std::vector<Fact> out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    const auto& all = record.AllStats();
    auto wrongShare = [](const FactStats& s) { return s.attempts ? double(s.wrong) / s.attempts : 0.0; };

    // Due facts first: lowest level, then the larger share wrong, then the longest overdue.
    // A fact on the wall already is held back; one answered wrong before may stand there twice.
    auto isWaiting = [&](int i) {
        const auto n = std::count(waiting.begin(), waiting.end(), Fact::FromIndex(i));
        return n >= (all[static_cast<std::size_t>(i)].wrong > 0 ? 2 : 1);
    };
    std::vector<int> due;
    std::vector<int> rest;
    std::vector<int> held;  // wanted, but waiting on the wall already
    int learning = 0;
    for (int i = 0; i < FACT_COUNT; ++i) {
        const FactStats& s = all[static_cast<std::size_t>(i)];
        if (s.attempts == 0) {
            // A new fact on the wall already is being brought in.
            if (isWaiting(i)) ++learning;
            continue;
        }
        if (s.level == FactLevel::New) ++learning;
        if (isWaiting(i))
            held.push_back(i);
        else
            (s.dueMs <= nowMs ? due : rest).push_back(i);
    }
    auto weaker = [&](int x, int y) {
        const FactStats& a = all[static_cast<std::size_t>(x)];
        const FactStats& b = all[static_cast<std::size_t>(y)];
        return std::tuple(a.level, -wrongShare(a), a.dueMs, x) < std::tuple(b.level, -wrongShare(b), b.dueMs, y);
    };
    std::sort(due.begin(), due.end(), weaker);
    for (int i : due) {
        if (static_cast<int>(out.size()) >= count) return out;
        out.push_back(Fact::FromIndex(i));
    }
    // New facts a few at a time, the small sums first (then the smaller first digit), while few are learned.
    int brought = 0;
    while (learning + brought < MAX_LEARNING && brought < NEW_PER_PICK && static_cast<int>(out.size()) < count) {
        int best = -1;
        for (int i = 0; i < FACT_COUNT; ++i) {
            const Fact f = Fact::FromIndex(i);
            if (all[static_cast<std::size_t>(i)].attempts != 0 || isWaiting(i) ||
                std::find(out.begin(), out.end(), f) != out.end())
                continue;
            if (best < 0) {
                best = i;
                continue;
            }
            const Fact b = Fact::FromIndex(best);
            if (std::pair(f.a + f.b, f.a) < std::pair(b.a + b.b, b.a)) best = i;
        }
        if (best < 0) break;
        out.push_back(Fact::FromIndex(best));
        ++brought;
    }
    if (!out.empty()) return out;
    // Nothing due and nothing new: the weakest, even those on the wall already.
    rest.insert(rest.end(), held.begin(), held.end());
    std::sort(rest.begin(), rest.end(), weaker);
    for (int i : rest) {
        if (static_cast<int>(out.size()) >= count) break;
        out.push_back(Fact::FromIndex(i));
    }
    if (!out.empty()) return out;
    // Nothing tried yet and the new ones all on the wall (its first rows): those again, the least dealt first.
    std::vector<Fact> coming;
    for (const Fact& f : waiting)
        if (std::find(coming.begin(), coming.end(), f) == coming.end()) coming.push_back(f);
    std::stable_sort(coming.begin(), coming.end(), [&](const Fact& x, const Fact& y) {
        return std::count(waiting.begin(), waiting.end(), x) < std::count(waiting.begin(), waiting.end(), y);
    });
    for (const Fact& f : coming) {
        if (static_cast<int>(out.size()) >= count) break;
        out.push_back(f);
    }
    return out;
}

}  // namespace sumfall::facts
