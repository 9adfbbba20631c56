#include "platform/MemoryStorage.h"

namespace sumfall::platform {

bool MemoryStorage::ReadText(const std::string& path, std::string& out) const {
    auto it = files_.find(path);
    if (it == files_.end()) {
        out.clear();
        return false;
    }
    out = it->second;
    return true;
}

WriteResult MemoryStorage::WriteTextAtomic(const std::string& path, const std::string& text) {
    ++writeCount;
    if (failWrites) return {false, "cannot write " + path + ": No space left on device"};
    files_[path] = text;
    return {true, {}};
}

}  // namespace sumfall::platform
