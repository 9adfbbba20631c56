#include "platform/FileStorage.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace sumfall::platform {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Where a write to path really lands: path itself, or the end of the chain of links standing there (which may
// not exist yet). False, with the reason, when the chain cannot be followed.
bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
    std::string p = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                target = p;
                return true;
            }
            error = ErrnoText("cannot look at", p, errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = p;
            return true;
        }
        std::vector<char> buf(static_cast<std::size_t>(std::max<off_t>(st.st_size, 255)) + 1);
        const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buf.size()) {
            error = ErrnoText("cannot read the link", p, n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string link(buf.data(), static_cast<std::size_t>(n));
        if (link.front() == '/') {
            p = link;
        } else {
            p = FolderOf(p);
            p += '/';
            p += link;
        }
    }
    error = ErrnoText("cannot follow the links at", path, ELOOP);
    return false;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Leftovers of saves that died before their rename: ours (".NAME.tmp-XXXXXX") and the fixed "NAME.tmp" of
// earlier builds. Only regular files old enough that no save can still be writing them.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    const std::string ours = "." + name + FileStorage::TEMP_INFIX;
    const std::string older = name + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const bool match =
            entry == older || (entry.size() == ours.size() + 6 && entry.compare(0, ours.size(), ours) == 0);
        if (!match) continue;
        struct stat st {};
        const std::string full = it->path().string();
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (std::time(nullptr) - st.st_mtime < FileStorage::STALE_TEMP_SECONDS) continue;
        ::unlink(full.c_str());
    }
}

class FolderLock : public Storage::Lock {
public:
    explicit FolderLock(int fd) : fd_(fd) {}
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() override {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }

private:
    int fd_;
};

}  // namespace

FileStorage::FileStorage(std::string dataDirectory) : dir_(std::move(dataDirectory)) {
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
}

std::string FileStorage::PersistentDataPath() const {
    if (dir_.empty() || dir_ == "/") return dir_;
    return dir_ + "/";
}

ReadResult FileStorage::Read(const std::string& path) const {
    // Looked at before it is opened: opening a device or a FIFO can block or do something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        struct stat link {};
        if (err == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            std::string target, ignored;
            FollowLinks(path, target, ignored);
            return {ReadStatus::NotAFile, {}, "a link to " + target + ", which does not exist"};
        }
        if (err == ENOENT || err == ENOTDIR) return {ReadStatus::Missing, {}, {}};
        if (err == ELOOP) return {ReadStatus::NotAFile, {}, "a loop of links"};
        return {ReadStatus::Failed, {}, std::strerror(err)};
    }
    if (!S_ISREG(st.st_mode)) return {ReadStatus::NotAFile, {}, Kind(st.st_mode)};
    const std::string tooLarge = "larger than " + std::to_string(MAX_READ_BYTES) + " bytes";

    // Without blocking, in case something else was put there since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {ReadStatus::Missing, {}, {}};
        return {ReadStatus::Failed, {}, std::strerror(errno)};
    }
    ReadResult result{ReadStatus::Read, {}, {}};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = {ReadStatus::NotAFile, {}, Kind(st.st_mode)};
    } else if (readFault_ && readFault_(path)) {
        result = {ReadStatus::Failed, {}, std::strerror(EIO)};
    } else {
        char buf[4096];
        result.text.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), MAX_READ_BYTES) + 1);
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                result = {ReadStatus::Failed, {}, std::strerror(errno)};
                break;
            }
            if (n == 0) break;
            result.text.append(buf, static_cast<std::size_t>(n));
            if (result.text.size() > MAX_READ_BYTES) {
                // Its beginning is all anyone reads of it; the rest is never taken into memory.
                result.status = ReadStatus::TooLarge;
                result.text.resize(MAX_READ_BYTES);
                result.error = tooLarge;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

WriteResult FileStorage::WriteTextAtomic(const std::string& path, const std::string& text) {
    if (!dir_.empty()) {
        std::error_code ec;
        if (!fs::is_directory(dir_, ec)) fs::create_directories(dir_, ec);
    }
    std::string target, error;
    if (!FollowLinks(path, target, error)) return {false, error};
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // Through a link only a file is replaced; what stands at the path itself (a FIFO, say) is only a name here.
    if (exists && target != path && !S_ISREG(st.st_mode))
        return {false, path + " is a link to " + target + ", which is " + Kind(st.st_mode) + "; it is not replaced"};

    const std::string folder = FolderOf(target);
    const std::string name = BaseName(target);
    // Each of the game's files is its own: a link from one to another would put one's text in the other's place.
    if (target != path && IsDataFolder(folder) && (name != BaseName(path) || !IsDataFolder(FolderOf(path))))
        return {false, path + " is a link to " + target + ", another of the game's files in its data folder; " +
                           "neither is written through it"};
    std::string tmp = folder + "/." + name + TEMP_INFIX + "XXXXXX";
    // A new name each time, made with O_CREAT | O_EXCL: nothing already there (a leftover, a FIFO, a link) is
    // opened, and two copies of the game never share one.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return {false, ErrnoText("cannot create a temporary file in", folder, errno)};
    ::fchmod(fd, exists && S_ISREG(st.st_mode) ? (st.st_mode & 0777) : 0644);

    WriteResult result = WriteAll(fd, tmp, text);
    if (result.ok && ::fsync(fd) != 0) result = {false, ErrnoText("cannot flush", tmp, errno)};
    if (::close(fd) != 0 && result.ok) result = {false, ErrnoText("cannot close", tmp, errno)};
    if (!result.ok) {
        ::unlink(tmp.c_str());
        return result;
    }
    if (beforeRename_) beforeRename_();
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        result = {false, ErrnoText("cannot replace", target, errno)};
        ::unlink(tmp.c_str());
        return result;
    }
    // The rename itself is durable only once the folder is flushed.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Only the game's own folder: anywhere else a file of that name may be another program's.
    if (IsDataFolder(folder)) RemoveStaleTemporaries(folder, name);
    return result;
}

WriteResult FileStorage::WriteAll(int fd, const std::string& name, const std::string& text) const {
    std::size_t written = 0;
    while (written < text.size()) {
        if (fault_ && !fault_(written)) return {false, ErrnoText("cannot write", name, ENOSPC)};
        // Written in chunks so a disk that fills part-way shows up where it happens.
        const std::size_t chunk = std::min<std::size_t>(4096, text.size() - written);
        const ssize_t n = ::write(fd, text.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {false, ErrnoText("cannot write", name, errno)};
        }
        written += static_cast<std::size_t>(n);
    }
    return {true, {}};
}

bool FileStorage::IsDataFolder(const std::string& folder) const {
    if (dir_.empty()) return false;
    struct stat a {};
    struct stat b {};
    return ::stat(folder.c_str(), &a) == 0 && ::stat(dir_.c_str(), &b) == 0 && SameFile(a, b);
}

WriteResult FileStorage::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return {false, ErrnoText("cannot remove", path, errno)};
    return {true, {}};
}

std::unique_ptr<Storage::Lock> FileStorage::LockFolder() {
    if (dir_.empty()) return nullptr;
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // A file system without locks: the merge runs unguarded, as on a platform with nothing to hold.
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FolderLock>(fd);
}

namespace {

// The date part of a kept copy's name: the day it was found, so a second one of the same day gets the next counter.
std::string DamagedDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[40];
    std::snprintf(date, sizeof date, "%04d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return date;
}

// path + ".damaged-DATE-N": the name a damaged file is kept under.
std::string DamagedName(const std::string& path, const std::string& date, int n) {
    std::string name = path;
    name += ".damaged-";
    name += date;
    name += '-';
    name += std::to_string(n);
    return name;
}

}  // namespace

Storage::SetAsideResult FileStorage::MoveAside(const std::string& path) {
    const std::string date = DamagedDate();
    for (int n = 1; n < 1000; ++n) {
        const std::string name = DamagedName(path, date, n);
        // RENAME_NOREPLACE: an earlier copy at the name stays; the thing itself (even a link) moves, unopened.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return {true, name, {}};
#else
        // Without renameat2: a second name that fails when taken, then the first one removed.
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), 0) == 0) {
            if (::unlink(path.c_str()) == 0) return {true, name, {}};
            const int err = errno;
            ::unlink(name.c_str());
            return {false, name, ErrnoText("cannot move aside", path, err)};
        }
#endif
        if (errno == EEXIST) continue;
        return {false, name, ErrnoText("cannot move aside", path, errno)};
    }
    return {false, {}, "a thousand damaged copies of " + path + " are kept already"};
}

Storage::SetAsideResult FileStorage::SetAside(const std::string& path, const std::string& text) {
    const std::string date = DamagedDate();
    // The copy may hold what the file held: no more readable by others than the file itself was.
    struct stat source {};
    const mode_t mode = ::stat(path.c_str(), &source) == 0 && S_ISREG(source.st_mode) ? (source.st_mode & 0777) : 0600;

    for (int n = 1; n < 1000; ++n) {
        const std::string name = DamagedName(path, date, n);
        // O_EXCL: whatever stands at the name (an earlier copy, a link, a FIFO) is neither opened nor replaced.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {false, name, ErrnoText("cannot create", name, errno)};
        }
        // Created 0600 so it is never readable by others while it is written; then the source's bits.
        WriteResult result{true, {}};
        if (::fchmod(fd, mode) != 0) result = {false, ErrnoText("cannot set the permissions of", name, errno)};
        if (result.ok) result = WriteAll(fd, name, text);
        if (result.ok && ::fsync(fd) != 0) result = {false, ErrnoText("cannot flush", name, errno)};
        if (::close(fd) != 0 && result.ok) result = {false, ErrnoText("cannot close", name, errno)};
        if (!result.ok) {
            ::unlink(name.c_str());
            return {false, name, result.error};
        }
        const int dfd = ::open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        return {true, name, {}};
    }
    return {false, {}, "a thousand damaged copies of " + path + " are kept already"};
}

}  // namespace sumfall::platform
