#pragma once

#include <functional>
#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// Plain files on disk, in one data folder. The folder is made by the first write that needs it. Nothing here
// blocks on what stands at a path (a FIFO, a device): only regular files are read, and writes go to fresh
// temporary files created exclusively.
class FileStorage : public Storage {
public:
    // The data folder, with or without a trailing separator.
    explicit FileStorage(std::string dataDirectory);

    // The folder with its trailing separator.
    [[nodiscard]] std::string PersistentDataPath() const override;
    [[nodiscard]] ReadResult Read(const std::string& path) const override;
    // A link at the path stays a link: its target is replaced, the temporary file made beside the target. A
    // link to something that is not a file is refused, so nothing outside the data folder but a file is touched.
    [[nodiscard]] WriteResult WriteTextAtomic(const std::string& path, const std::string& text) override;
    [[nodiscard]] WriteResult Remove(const std::string& path) override;

    // Fault injection for tests: called with the bytes written so far before each chunk; returning
    // false makes the write fail there, as a full disk would.
    using WriteFault = std::function<bool(std::size_t bytesWritten)>;
    void SetWriteFault(WriteFault fault) { fault_ = std::move(fault); }
    // Makes reading the file at a path fail as a disk error would (true: fail); permissions cannot, for root.
    void SetReadFault(std::function<bool(const std::string& path)> fault) { readFault_ = std::move(fault); }
    // Called after the temporary file is complete and before it is renamed (a crash point for tests).
    void SetBeforeRename(std::function<void()> hook) { beforeRename_ = std::move(hook); }

    // Largest file Read accepts; a bigger one is refused rather than read into memory whole.
    static constexpr std::size_t MAX_READ_BYTES = 1 << 20;
    // Temporary files are ".NAME.tmp-XXXXXX" beside the file they replace. One left by a crash is removed
    // by a later save once it is this old; younger ones may belong to another copy of the game saving now.
    static constexpr const char* TEMP_INFIX = ".tmp-";
    static constexpr int STALE_TEMP_SECONDS = 600;

private:
    std::string dir_;  // without a trailing separator, except for the root itself
    WriteFault fault_;
    std::function<bool(const std::string&)> readFault_;
    std::function<void()> beforeRename_;
};

}  // namespace sumfall::platform
