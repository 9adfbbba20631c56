#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "facts/FactRecord.h"

namespace sumfall::facts::fixtures {

// A pair as a test wants it to stand: its level, when it is due (from the clock's now), its answers.
struct PairState {
    Fact fact;
    FactLevel level;
    std::int64_t dueInMs = 0;
    int attempts = 4;
    int wrong = 0;
};

// A record holding these pairs (both orders) and nothing else, read from the saved form, so a test can start
// from days of play in one line.
inline std::unique_ptr<FactRecord> RecordWith(const std::shared_ptr<ManualFactClock>& clock,
                                              const std::vector<PairState>& pairs) {
    std::string facts;
    const std::int64_t now = clock->NowMs();
    for (const PairState& p : pairs) {
        for (int order = 0; order < (p.fact.a == p.fact.b ? 1 : 2); ++order) {
            const Fact f = order == 0 ? p.fact : p.fact.Turned();
            const int right = p.attempts - p.wrong;
            const int recent = std::min(5, p.attempts);
            const int recentRight = recent * right / std::max(1, p.attempts);
            facts += std::string(facts.empty() ? "" : ",") + "{\"a\":" + std::to_string(f.a) +
                     ",\"b\":" + std::to_string(f.b) + ",\"level\":\"" + std::string(LevelName(p.level)) +
                     "\",\"attempts\":" + std::to_string(p.attempts) + ",\"wrong\":" + std::to_string(p.wrong) +
                     ",\"first_tries\":" + std::to_string(p.attempts) +
                     ",\"first_try_right\":" + std::to_string(right) +
                     ",\"carry_attempts\":0,\"carry_wrong\":0,\"last_seen\":" + std::to_string(now - 60'000) +
                     ",\"due\":" + std::to_string(now + p.dueInMs) +
                     ",\"first_day\":0,\"step_day\":" + std::to_string(NO_DAY) +
                     ",\"recent_first\":" + std::to_string((1 << recentRight) - 1) +
                     ",\"recent_first_count\":" + std::to_string(recent) + ",\"recent_ms\":[900]}";
        }
    }
    const std::string text = "{\"version\":2,\"threshold_ms\":3000,\"frozen_through\":" + std::to_string(NO_DAY) +
                             ",\"facts\":[" + facts + "],\"days\":[],\"log\":[]}";
    auto record = std::make_unique<FactRecord>(clock);
    std::string error;
    EXPECT_TRUE(record->FromJson(text, error)) << error;
    return record;
}

// Every pair at this level, due as given; the exceptions as listed after.
inline std::vector<PairState> AllPairs(FactLevel level, std::int64_t dueInMs, std::vector<PairState> except = {}) {
    std::vector<PairState> out;
    for (int a = 0; a < 10; ++a)
        for (int b = a; b < 10; ++b) {
            PairState p{{a, b}, level, dueInMs};
            for (const PairState& e : except)
                if (e.fact == p.fact || e.fact.Turned() == p.fact)
                    p = PairState{{a, b}, e.level, e.dueInMs, e.attempts, e.wrong};
            out.push_back(p);
        }
    return out;
}

}  // namespace sumfall::facts::fixtures
