#pragma once

#include <map>

#include "platform/Services.h"

namespace sumfall::platform {

// Files kept in memory: the neutral storage of headless runs that were given no data directory, and a
// test double whose writes can be made to fail.
class MemoryStorage : public Storage {
public:
    explicit MemoryStorage(std::string dataPath = "/memory/data/") : dataPath_(std::move(dataPath)) {}

    [[nodiscard]] std::string PersistentDataPath() const override { return dataPath_; }
    [[nodiscard]] ReadResult Read(const std::string& path) const override;
    [[nodiscard]] WriteResult WriteTextAtomic(const std::string& path, const std::string& text) override;
    [[nodiscard]] WriteResult Remove(const std::string& path) override;

    std::map<std::string, std::string> files_;
    bool failWrites = false;
    int writeCount = 0;

private:
    std::string dataPath_;
};

}  // namespace sumfall::platform
