#include "app/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sumfall::app {

namespace fs = std::filesystem;

namespace {

std::string Tidy(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec) p = dir;
    std::string out = p.lexically_normal().string();
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out + "/";
}

std::string FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The same folder SDL names for the game, but with the XDG rules applied: a relative value is ignored, so the
// data never lands in the current folder or at the root of the file system.
std::string UserDataFolder(std::vector<std::string>* notes) {
    constexpr const char* GAME_FOLDER = "/Sumfall/Sumfall";
    const std::string xdg = FromEnv("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + GAME_FOLDER;
    if (!xdg.empty() && notes)
        notes->push_back("XDG_DATA_HOME=" + xdg + " is not an absolute path and is ignored, as the XDG rules say");
    const std::string home = FromEnv("HOME");
    if (home.empty() || home.front() != '/') return {};
    return home + "/.local/share" + GAME_FOLDER;
}

// Whether a file can be made in the folder: a real one, made exclusively and removed at once, because only
// that tells a read-only disk or a folder of another user the same way the saves will meet them.
std::string ProbeWrite(const fs::path& folder) {
    std::string probe = (folder / ".sumfall-write-check-XXXXXX").string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace

std::string ChooseDataDirectory(const std::string& fromFlag, std::vector<std::string>* notes) {
    if (!fromFlag.empty()) return Tidy(fromFlag);
    if (std::string env = FromEnv("SUMFALL_DATA_DIR"); !env.empty()) return Tidy(env);
    if (std::string user = UserDataFolder(notes); !user.empty()) return Tidy(user);
    return {};
}

std::string WhereWritten(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

bool IsInsideDataDirectory(const std::string& dir, const std::string& path) {
    struct stat data {};
    if (dir.empty() || ::stat(dir.c_str(), &data) != 0) return false;
    const fs::path end = WhereWritten(path);
    std::error_code ec;
    // The folders as they are on disk, so a linked folder or ".." leads where the kernel would go.
    fs::path real = fs::weakly_canonical(end, ec);
    if (ec) real = end.lexically_normal();
    // Compared as files on disk, not as names: a second mount or another spelling of the folder is the same folder.
    for (fs::path q = real; !q.empty(); q = q.parent_path()) {
        struct stat st {};
        if (::stat(q.c_str(), &st) == 0 && st.st_dev == data.st_dev && st.st_ino == data.st_ino) return true;
        if (q == q.parent_path()) break;
    }
    return false;
}

std::vector<std::string> PrepareDataDirectory(const std::string& dir, const std::string& progressFile) {
    if (dir.empty()) return {"there is no place for the game's data: give --data-dir DIR or set SUMFALL_DATA_DIR"};
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code isDirError;
    if (!fs::is_directory(dir, isDirError))
        return {"cannot create the data directory " + dir + (ec ? ": " + ec.message() : ": a file is in the way")};

    // Progress that cannot be saved would be lost without a word at the end of a stage; say so now.
    std::vector<std::string> problems;
    if (const std::string why = ProbeWrite(dir); !why.empty())
        problems.push_back("no file can be made in the data folder " + dir + " (" + why + ")");
    const fs::path progress = fs::path(dir) / progressFile;
    if (fs::is_symlink(progress, ec)) {
        // A linked progress file is replaced where the link points, so that folder is the one that counts.
        fs::path target = fs::read_symlink(progress, ec);
        if (target.is_relative()) target = fs::path(dir) / target;
        const fs::path folder = fs::weakly_canonical(target, ec).parent_path();
        std::error_code folderError;
        if (ec || !fs::is_directory(folder, folderError))
            problems.push_back("the progress file " + progress.string() + " is a link into " + folder.string() +
                               ", which is not there");
        else if (const std::string why = ProbeWrite(folder); !why.empty())
            problems.push_back("the progress file " + progress.string() + " is a link into " + folder.string() +
                               ", where no file can be made (" + why + ")");
    }
    return problems;
}

}  // namespace sumfall::app
