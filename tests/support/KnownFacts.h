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
// The pair a + b, b + a ends on KnownLevel(a, b), answered as the record's ladder asks for it: needs work, a
// wrong first try put right at the second, and another wrong first try three days later; learning, one right
// first try; growing, a second quick one when it is due; strong and mastered, one more quick one on each of the
// next days. A pair where a * b is a multiple of 3 starts with a wrong first try and two right ones. The orders
// take turns where a + b is even, else a + b is the one answered. Today 7 + 8 and 4 + 7 were answered right
// but slowly, which leaves their levels as they were.
inline constexpr std::int64_t KNOWN_DAY_MS = 24LL * 60 * 60 * 1000;

// 0 new .. 5 mastered, the same for a + b and b + a: small sums known best.
inline int KnownLevel(int a, int b) {
    const int lo = std::min(a, b), hi = std::max(a, b), sum = a + b;
    const int level = 4 - sum / 3 + (lo * 5 + hi * 3) % 3 + (sum < 4 ? 1 : 0);
    return std::clamp(level, 0, 5);
}
inline bool KnownTried(int a, int b) { return KnownLevel(a, b) > 0; }

// The record as of `nowMs` (the clock's time when it returns): its first day is 13 days before.
inline std::unique_ptr<facts::FactRecord> KnownRecord(const std::shared_ptr<facts::ManualFactClock>& clock,
                                                      std::int64_t nowMs) {
    auto record = std::make_unique<facts::FactRecord>(clock);
    constexpr std::int64_t MINUTE_MS = 60'000;
    struct Event {
        std::int64_t atMs;  // from the first day's start
        facts::Fact fact;
        bool right;
        bool afterWrong;
    };
    std::vector<Event> events;
    for (int lo = 0; lo < 10; ++lo)
        for (int hi = lo; hi < 10; ++hi) {
            const int level = KnownLevel(lo, hi);
            if (level == 0) continue;
            const int first = (lo * 10 + hi) % 7;
            int k = 0;
            // Each answer of a pair five minutes after the one before it, so it is due again; the pair's own
            // second keeps answers of different pairs apart.
            const auto add = [&](int day, bool right, bool afterWrong = false) {
                const facts::Fact fact = (lo + hi) % 2 == 0 && k % 2 == 1 ? facts::Fact{hi, lo} : facts::Fact{lo, hi};
                events.push_back(
                    {day * KNOWN_DAY_MS + k * 5 * MINUTE_MS + (lo * 10 + hi) * 1000, fact, right, afterWrong});
                ++k;
            };
            if (level == 1) {
                add(first, false);
                add(first, true, true);
                add(first + 3, false);
                continue;
            }
            if ((lo * hi) % 3 == 0) {
                add(first, false);
                add(first, true);
            }
            add(first, true);                      // learning
            if (level >= 3) add(first, true);      // growing
            if (level >= 4) add(first + 1, true);  // strong
            if (level >= 5) add(first + 2, true);  // mastered
        }
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.atMs < y.atMs; });
    const std::int64_t start = nowMs - 13 * KNOWN_DAY_MS;
    int day = -1;
    for (const Event& e : events) {
        const int d = static_cast<int>(e.atMs / KNOWN_DAY_MS);
        clock->Set(start + e.atMs);
        if (d != day) {
            day = d;
            for (int r = 0; r < (day * 5 + 3) % 13; ++r) record->RecordRowSolved();
        }
        // Quick answers, under the 3 s threshold; slower for the bigger sums and the later days.
        const int ms = 800 + 90 * e.fact.a + 50 * e.fact.b + 20 * day;
        record->RecordAttempt(e.fact, false, e.right, ms, day + 1, e.afterWrong);
    }
    // Today: a few rows, and a slow right answer to 7 + 8 and 4 + 7, which leaves their levels as they were.
    clock->Set(nowMs);
    for (int r = 0; r < 4; ++r) record->RecordRowSolved();
    for (const facts::Fact fact : {facts::Fact{7, 8}, facts::Fact{4, 7}})
        record->RecordAttempt(fact, true, true, 9000, facts::PRACTICE_SOURCE);
    return record;
}

// A child as a parent worries about one, for the Facts screen's tests: 6 + 9 tried 83 times and wrong at the
// first try 41 times, lately mostly wrong (9 + 6 never asked); 7 + 8 wrong at half its first tries, each put
// right at the second try, with 8 + 7 once right and once wrong; 3 + 8 never tried; 1 + 2 and 2 + 2 mastered on
// three days; 4 + 5 right once, slowly (learning). The right first tries of 7 + 8 and 8 + 7 took STRUGGLE_FIRST_MS,
// their second tries STRUGGLE_SECOND_MS. nowMs is at least three hours into its day: the last sitting is today.
inline constexpr int STRUGGLE_FIRST_MS[] = {2000, 2200, 2400, 2600, 2800, 3000};  // five of 7 + 8, one of 8 + 7
inline constexpr int STRUGGLE_SECOND_MS = 9000;

inline std::unique_ptr<facts::FactRecord> StruggleRecord(const std::shared_ptr<facts::ManualFactClock>& clock,
                                                         std::int64_t nowMs) {
    auto record = std::make_unique<facts::FactRecord>(clock);
    constexpr std::int64_t MINUTE_MS = 60'000;
    std::int64_t at = nowMs - 3 * KNOWN_DAY_MS;
    std::int64_t step = 5 * MINUTE_MS;  // long enough for a right answer to be due again
    const auto answer = [&](facts::Fact fact, bool right, int ms, bool afterWrong = false) {
        clock->Set(at);
        record->RecordAttempt(fact, false, right, ms, 1, afterWrong);
        at += step;
    };
    // Mastered over three days: learning, then growing when due, strong the next day and mastered the day after.
    for (const facts::Fact fact : {facts::Fact{1, 2}, facts::Fact{2, 2}, facts::Fact{2, 1}, facts::Fact{2, 2}})
        answer(fact, true, 1200);
    at = nowMs - 2 * KNOWN_DAY_MS;
    for (const facts::Fact fact : {facts::Fact{1, 2}, facts::Fact{2, 2}}) answer(fact, true, 1200);
    at = nowMs - KNOWN_DAY_MS;
    for (const facts::Fact fact : {facts::Fact{2, 1}, facts::Fact{2, 2}}) answer(fact, true, 1200);
    // Today's sitting, from three hours ago, an answer a minute.
    at = nowMs - 3 * 60 * MINUTE_MS;
    step = MINUTE_MS;
    answer({4, 5}, true, 4000);
    // 6 + 9: right and wrong by turns at first, then mostly wrong: 42 right and 41 wrong in all.
    for (int i = 0; i < 73; ++i) answer({6, 9}, i % 2 == 0, 2500);
    for (const bool right : {true, true, false, true, true, false, false, true, false, false})
        answer({6, 9}, right, 2500);
    // 8 + 7 first, then 7 + 8 ending on wrong first tries; every wrong one put right at once.
    answer({8, 7}, true, STRUGGLE_FIRST_MS[5]);
    answer({8, 7}, false, 2500);
    answer({8, 7}, true, STRUGGLE_SECOND_MS, true);
    const bool sevenEight[] = {true, true, true, false, true, false, false, true, false, false};
    int quick = 0;
    for (const bool right : sevenEight) {
        answer({7, 8}, right, right ? STRUGGLE_FIRST_MS[quick++] : 2500);
        if (!right) answer({7, 8}, true, STRUGGLE_SECOND_MS, true);
    }
    clock->Set(nowMs);
    return record;
}

}  // namespace sumfall::testing
