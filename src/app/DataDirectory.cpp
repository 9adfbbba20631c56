#include "app/DataDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#if SUMFALL_HAVE_SDL
#include "platform/sdl/SdlPaths.h"
#endif

namespace sumfall::app {

namespace {
std::string Tidy(const std::string& dir) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(dir, ec);
    if (ec) p = dir;
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::string ChooseDataDirectory(const std::string& fromFlag) {
    if (!fromFlag.empty()) return Tidy(fromFlag);
    if (std::string env = FromEnv("SUMFALL_DATA_DIR"); !env.empty()) return Tidy(env);
#if SUMFALL_HAVE_SDL
    if (std::string pref = platform::SdlPrefPath(); !pref.empty()) return Tidy(pref);
#endif
    if (std::string home = FromEnv("HOME"); !home.empty()) return Tidy(home + "/.local/share/sumfall");
    return {};
}

std::string PrepareDataDirectory(const std::string& dir) {
    if (dir.empty()) return "there is no place for the game's data: give --data-dir DIR or set SUMFALL_DATA_DIR";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::error_code isDirError;
    if (!std::filesystem::is_directory(dir, isDirError)) {
        return "cannot create the data directory " + dir + (ec ? ": " + ec.message() : ": a file is in the way");
    }
    // Progress that cannot be saved would be lost without a word at the end of a stage; say so now.
    if (access(dir.c_str(), W_OK) != 0) return "the data directory " + dir + " cannot be written to";
    return {};
}

}  // namespace sumfall::app
