#include "platform/FileStorage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sumfall::platform {

namespace fs = std::filesystem;

FileStorage::FileStorage(std::string dataDirectory) : dir_(std::move(dataDirectory)) {
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
    std::error_code ec;
    if (dir_.empty() || fs::exists(dir_, ec)) return;
    if (fs::create_directories(dir_, ec))
        Services::Get().log().Info("Created the data folder " + dir_);
    else
        Services::Get().log().Warning("Cannot create the data folder " + dir_ + ": " + ec.message() +
                                      "; saves will fail until it can be made");
}

std::string FileStorage::PersistentDataPath() const { return dir_; }

bool FileStorage::Exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileStorage::ReadText(const std::string& path, std::string& out) const {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > MAX_READ_BYTES) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

namespace {
std::string ErrnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}
}  // namespace

WriteResult FileStorage::WriteTextAtomic(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {false, ErrnoText("cannot create", tmp)};

    std::size_t written = 0;
    WriteResult result{true, {}};
    while (written < text.size()) {
        if (fault_ && !fault_(written)) {
            errno = ENOSPC;
            result = {false, ErrnoText("cannot write", tmp)};
            break;
        }
        // Written in chunks so a disk that fills part-way shows up where it happens.
        const std::size_t chunk = std::min<std::size_t>(4096, text.size() - written);
        ssize_t n = ::write(fd, text.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            result = {false, ErrnoText("cannot write", tmp)};
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (result.ok && ::fsync(fd) != 0) result = {false, ErrnoText("cannot flush", tmp)};
    if (::close(fd) != 0 && result.ok) result = {false, ErrnoText("cannot close", tmp)};
    if (!result.ok) {
        ::unlink(tmp.c_str());
        return result;
    }
    if (beforeRename_) beforeRename_();
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        result = {false, ErrnoText("cannot replace", path)};
        ::unlink(tmp.c_str());
        return result;
    }
    // The rename itself is durable only once the folder is flushed.
    const std::string folder = fs::path(path).parent_path().string();
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return result;
}

}  // namespace sumfall::platform
