#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/FileStorage.h"
#include "platform/MemoryStorage.h"
#include "platform/SeededRandom.h"
#include "platform/Services.h"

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

// Reading the largest record there is (every fact tried, fourteen days, the log of 2,000 attempts full).
void BM_ReadLargestRecord(benchmark::State& state) {
    auto clock = std::make_shared<ManualFactClock>(1'750'000'000'000);
    const std::string text = PlayedRecord(clock)->ToJson();
    for (auto _ : state) {
        FactRecord record(clock);
        std::string error;
        benchmark::DoNotOptimize(record.FromJson(text, error));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadLargestRecord)->Unit(benchmark::kMicrosecond);

// The save at the end of a row, on the largest record: the file read again under the folder's lock, this
// run's answers since the last save added to it, the sum written atomically. arg 0 in memory (the work of the
// game's own thread), 1 on the disk of a temporary folder (with its flush).
void BM_SaveLargestRecord(benchmark::State& state) {
    using sumfall::platform::Services;
    auto clock = std::make_shared<ManualFactClock>(1'750'000'000'000);
    const std::string text = PlayedRecord(clock)->ToJson();
    std::string dir;
    if (state.range(0) == 1) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sumfall-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
        Services::Get().SetStorage(std::make_shared<sumfall::platform::FileStorage>(dir));
    } else {
        Services::Get().SetStorage(std::make_shared<sumfall::platform::MemoryStorage>());
    }
    auto& storage = Services::Get().storage();
    const std::string path = storage.PersistentDataPath() + FactRecord::FILE_NAME;
    (void)storage.WriteTextAtomic(path, text);
    FactRecord record(clock);
    record.Load(path);
    int i = 0;
    for (auto _ : state) {
        // A row's two digits, then its save.
        for (int k = 0; k < 2; ++k, ++i)
            record.RecordAttempt(Fact::FromIndex(i * 13 % FACT_COUNT), false, i % 5 != 0, 900 + i % 2000, 3);
        record.RecordRowSolved();
        record.SaveIfChanged();
        clock->Advance(4000);
    }
    Services::Get().ResetToDefaults();
    if (!dir.empty()) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLargestRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
