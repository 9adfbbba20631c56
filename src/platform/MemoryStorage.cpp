/*
 * Serves the storage calls from a map keyed by the exact path string.
 */
#include "platform/MemoryStorage.h"

namespace sumfall::platform {

ReadResult MemoryStorage::Read(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return {ReadStatus::Missing, {}, {}};
    return {ReadStatus::Read, it->second, {}};
}

WriteResult MemoryStorage::WriteTextAtomic(const std::string& path, const std::string& text) {
    // Counted before the failure check, so refused writes count too; they leave the old text in
    // place.
    ++writeCount;
    if (failWrites) return {false, "cannot write " + path + ": No space left on device"};
    files_[path] = text;
    return {true, {}};
}

WriteResult MemoryStorage::Remove(const std::string& path) {
    files_.erase(path);
    return {true, {}};
}

}  // namespace sumfall::platform
