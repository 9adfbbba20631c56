#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "facts/FactClock.h"
#include "facts/FactRecord.h"

namespace sumfall::testing {

// Two weeks of play with every level on the map, for the Facts screen's tests, benchmark and pictures.
// Fact (a, b) ends on KnownLevel(a, b): a wrong answer first where a * b is a multiple of 3, then one quick
// right answer a day per level; a few new facts were answered wrong only, the rest never tried. Today 7 + 8
// and 6 + 9 were answered right but slowly.
inline constexpr std::int64_t KNOWN_DAY_MS = 24LL * 60 * 60 * 1000;

inline int KnownLevel(int a, int b) {
    const int sum = a + b;
    const int level = 4 - sum / 4 + (a * 7 + b * 3) % 3 - 1;
    return std::clamp(level, 0, 4);
}
inline bool KnownTried(int a, int b) { return KnownLevel(a, b) > 0 || (a + b) % 4 != 0; }

// The record as of `nowMs` (the clock's time when it returns): its first day is 13 days before.
inline std::unique_ptr<facts::FactRecord> KnownRecord(const std::shared_ptr<facts::ManualFactClock>& clock,
                                                      std::int64_t nowMs) {
    auto record = std::make_unique<facts::FactRecord>(clock);
    struct Event {
        int day, fact;
        bool right;
    };
    std::vector<Event> events;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            if (!KnownTried(a, b)) continue;
            const int f = a * 10 + b;
            const int first = f % 7;
            if (KnownLevel(a, b) == 0 || (a * b) % 3 == 0) events.push_back({first, f, false});
            for (int k = 0; k < KnownLevel(a, b); ++k) events.push_back({first + 1 + k, f, true});
        }
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.day < y.day; });
    const std::int64_t start = nowMs - 13 * KNOWN_DAY_MS;
    int day = -1;
    for (const Event& e : events) {
        if (e.day != day) {
            day = e.day;
            clock->Set(start + day * KNOWN_DAY_MS);
            for (int r = 0; r < (day * 5 + 3) % 13; ++r) record->RecordRowSolved();
        }
        const facts::Fact fact = facts::Fact::FromIndex(e.fact);
        record->RecordAttempt(fact, false, e.right, 900 + 130 * fact.a + 70 * fact.b + 40 * day, day + 1);
    }
    // Today: a few rows, and a slow right answer to 7 + 8 and 6 + 9, which leaves their levels as they were.
    clock->Set(nowMs);
    for (int r = 0; r < 4; ++r) record->RecordRowSolved();
    for (const facts::Fact fact : {facts::Fact{7, 8}, facts::Fact{6, 9}})
        record->RecordAttempt(fact, true, true, 9000, facts::PRACTICE_SOURCE);
    return record;
}

}  // namespace sumfall::testing
