#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/MemoryStorage.h"
#include "platform/Services.h"

#include "facts/FactRecord.h"

namespace sumfall::fuzz {

class CountingLog : public platform::Log {
public:
    void Write(platform::LogLevel level, const std::string&) override { problems += level != platform::LogLevel::Info; }
    int problems = 0;
};

// Runs the learning record's reading of Facts.json over the bytes, then a save and a second reading; empty when
// all went as it should, else what went wrong. A file taken reads back to the same record and says nothing; a
// file refused is kept whole beside it (Facts.json.damaged-DATE-N) with one warning, and play starts from a fresh
// record. A file taken warns only about a threshold the game no longer offers.
inline std::string CheckFactsFile(const std::string& bytes) {
    auto& services = platform::Services::Get();
    services.ResetToDefaults();
    auto storage = std::make_shared<platform::MemoryStorage>("/data/sumfall/");
    auto log = std::make_shared<CountingLog>();
    services.SetStorage(storage);
    services.SetLog(log);
    const std::string path = storage->PersistentDataPath() + facts::FactRecord::FILE_NAME;
    storage->files_[path] = bytes;
    auto clock = std::make_shared<facts::ManualFactClock>(1'750'000'000'000);
    facts::FactRecord::ResetInstanceForTests(clock);
    facts::FactRecord& record = facts::FactRecord::GetInstance();

    facts::FactRecord fresh(clock);
    std::string error;
    std::string warning;
    const bool taken = bytes.empty() || fresh.FromJson(bytes, error, warning);
    std::string aside;
    for (const auto& [name, text] : storage->files_)
        if (name.rfind(path + ".damaged-", 0) == 0) aside = text;
    std::string problem;
    if (taken && log->problems != (warning.empty() ? 0 : 1)) {
        problem = "a record that was taken was warned about";
    } else if (!taken && (log->problems != 1 || aside != bytes)) {
        problem = "a refused record was not set aside with one warning";
    } else if (!taken && record.ToJson() != facts::FactRecord(clock).ToJson()) {
        problem = "a refused record did not start fresh";
    } else if (!taken && error.empty()) {
        problem = "a refusal gave no reason";
    } else {
        // Play on, save, and read again: the same record.
        record.RecordAttempt({7, 8}, true, false, 2000, 5);
        record.RecordRowSolved();
        record.SaveIfChanged();
        const std::string saved = record.ToJson();
        facts::FactRecord again(clock);
        std::string againError;
        if (storage->files_[path] != saved) {
            problem = "the save did not write the record";
        } else if (!again.FromJson(saved, againError)) {
            problem = "the saved record was refused: " + againError;
        } else if (again.ToJson() != saved) {
            problem = "the saved record read back differently";
        } else if (std::count(saved.begin(), saved.end(), '\n') > 0 && record.ToCsv().size() < 100 * 16) {
            problem = "the CSV lost lines";
        }
    }
    facts::FactRecord::ResetInstanceForTests();
    services.ResetToDefaults();
    return problem;
}

}  // namespace sumfall::fuzz
