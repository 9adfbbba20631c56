#pragma once

#include <functional>
#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// Plain files on disk. The data directory is created on first use when it is missing.
class FileStorage : public Storage {
public:
    explicit FileStorage(std::string dataDirectory);

    [[nodiscard]] std::string PersistentDataPath() const override;
    [[nodiscard]] bool Exists(const std::string& path) const override;
    [[nodiscard]] bool ReadText(const std::string& path, std::string& out) const override;
    [[nodiscard]] WriteResult WriteTextAtomic(const std::string& path, const std::string& text) override;

    // Fault injection for tests: called with the bytes written so far before each chunk; returning
    // false makes the write fail there, as a full disk would.
    using WriteFault = std::function<bool(std::size_t bytesWritten)>;
    void SetWriteFault(WriteFault fault) { fault_ = std::move(fault); }
    // Called after the temporary file is complete and before it is renamed (a crash point for tests).
    void SetBeforeRename(std::function<void()> hook) { beforeRename_ = std::move(hook); }

    // Largest file ReadText accepts; a bigger one is refused rather than read into memory whole.
    static constexpr std::size_t MAX_READ_BYTES = 1 << 20;

private:
    std::string dir_;
    WriteFault fault_;
    std::function<void()> beforeRename_;
};

}  // namespace sumfall::platform
