#include <benchmark/benchmark.h>

#include <memory>

#include "platform/SeededRandom.h"

#include "facts/FactRecord.h"
#include "facts/PracticeRows.h"

namespace {

using namespace sumfall::facts;

// A record after long play: every fact tried, the log full, so each new attempt also drops the oldest.
std::unique_ptr<FactRecord> PlayedRecord(const std::shared_ptr<ManualFactClock>& clock) {
    auto record = std::make_unique<FactRecord>(clock);
    for (int i = 0; i < 3 * FactRecord::MAX_LOG; ++i) {
        record->RecordAttempt(Fact::FromIndex(i * 37 % FACT_COUNT), i % 3 == 0, i % 9 != 0, 400 + i % 4000, 1 + i % 16);
        clock->Advance(2500);
    }
    return record;
}

// One answered digit: the fact's figures, its level and due time, the day, the log.
void BM_RecordAttempt(benchmark::State& state) {
    auto clock = std::make_shared<ManualFactClock>(1'750'000'000'000);
    auto record = PlayedRecord(clock);
    int i = 0;
    for (auto _ : state) {
        const auto outcome =
            record->RecordAttempt(Fact::FromIndex(i % FACT_COUNT), i % 4 == 0, i % 7 != 0, 500 + i % 3000, 0);
        benchmark::DoNotOptimize(outcome);
        clock->Advance(1500);
        ++i;
    }
}
BENCHMARK(BM_RecordAttempt)->Unit(benchmark::kNanosecond);

// One row of practice: the schedule's pick over the hundred facts and the equation built around it.
void BM_PracticeRow(benchmark::State& state) {
    auto clock = std::make_shared<ManualFactClock>(1'750'000'000'000);
    auto record = PlayedRecord(clock);
    PracticeRows rows(*record);
    sumfall::platform::SeededRandom random(9);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows.Next(clock->NowMs(), random));
        clock->Advance(1200);
    }
}
BENCHMARK(BM_PracticeRow)->Unit(benchmark::kNanosecond);

}  // namespace
