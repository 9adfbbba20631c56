#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// Plain files on disk, in one data folder. The folder is made by the first write that needs it. Nothing here
// blocks on what stands at a path (a FIFO, a device): only regular files are read, and writes go to fresh
// temporary files created exclusively. A storage with an empty folder ("") writes exactly where it is told and
// owns no folder: no link rule and no clean-up of leftovers apply to it.
class FileStorage : public Storage {
public:
    // The data folder, with or without a trailing separator.
    explicit FileStorage(std::string dataDirectory);

    // The folder with its trailing separator.
    [[nodiscard]] std::string PersistentDataPath() const override;
    // A file over MAX_READ_BYTES is TooLarge, with its first MAX_READ_BYTES bytes in text: what a damaged file
    // still says at its start (the progress's stage) can be read and kept.
    [[nodiscard]] ReadResult Read(const std::string& path) const override;
    // A link at the path stays a link: its target is replaced, the temporary file made beside the target. A
    // link to something that is not a file is refused, so nothing outside the data folder but a file is touched,
    // and so is a link to another of the data folder's files (Facts.json -> PlayerProgress.txt would make one
    // file's save write over the other).
    [[nodiscard]] WriteResult WriteTextAtomic(const std::string& path, const std::string& text) override;
    [[nodiscard]] WriteResult Remove(const std::string& path) override;
    // An exclusive flock on the data folder, waited for; null when the folder cannot be opened or locked.
    [[nodiscard]] std::unique_ptr<Lock> LockFolder() override;
    // A new file made with O_EXCL (never through a link, never over a file), given the permission bits of the
    // file at path (0600 when there is none) whatever the umask, written whole and flushed.
    [[nodiscard]] SetAsideResult SetAside(const std::string& path, const std::string& text) override;
    [[nodiscard]] SetAsideResult MoveAside(const std::string& path) override;

    // Fault injection for tests: called with the bytes written so far before each chunk of a write or of a
    // copy set aside; returning false makes it fail there, as a full disk would.
    using WriteFault = std::function<bool(std::size_t bytesWritten)>;
    void SetWriteFault(WriteFault fault) { fault_ = std::move(fault); }
    // Makes reading the file at a path fail as a disk error would (true: fail); permissions cannot, for root.
    void SetReadFault(std::function<bool(const std::string& path)> fault) { readFault_ = std::move(fault); }
    // Called after the temporary file is complete and before it is renamed (a crash point for tests).
    void SetBeforeRename(std::function<void()> hook) { beforeRename_ = std::move(hook); }

    // Largest file Read accepts; a bigger one is refused rather than read into memory whole.
    static constexpr std::size_t MAX_READ_BYTES = 1 << 20;
    // Temporary files are ".NAME.tmp-XXXXXX" beside the file they replace. One left by a crash in the data
    // folder is removed by a later save once it is this old; younger ones may belong to another copy of the game
    // saving now. Elsewhere (a linked file's folder, an export's) such names may be another program's: kept.
    static constexpr const char* TEMP_INFIX = ".tmp-";
    static constexpr int STALE_TEMP_SECONDS = 600;

private:
    // Writes the whole text to fd (in chunks, through the write fault); the error names the file.
    [[nodiscard]] WriteResult WriteAll(int fd, const std::string& name, const std::string& text) const;
    // Whether folder is the data folder itself (the same folder on disk, whatever the spelling).
    [[nodiscard]] bool IsDataFolder(const std::string& folder) const;

    std::string dir_;  // without a trailing separator, except for the root itself
    WriteFault fault_;
    std::function<bool(const std::string&)> readFault_;
    std::function<void()> beforeRename_;
};

}  // namespace sumfall::platform
