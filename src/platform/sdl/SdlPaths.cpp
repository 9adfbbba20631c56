#include "platform/sdl/SdlPaths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Services.h"
#include "platform/sdl/SdlBackend.h"

namespace sumfall::platform {

namespace {
bool HoldsFont(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / SdlBackend::FONT_FILE, ec);
}

std::string WithoutTrailingSeparator(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}
}  // namespace

std::string FindAssetDirectory(const std::string& compiledIn) {
    if (const char* env = std::getenv("SUMFALL_ASSET_DIR"); env && *env) {
        if (HoldsFont(env)) return WithoutTrailingSeparator(env);
        Services::Get().log().Warning(std::string("SUMFALL_ASSET_DIR=") + env + " holds no " + SdlBackend::FONT_FILE +
                                      "; looking elsewhere");
    }
    if (char* base = SDL_GetBasePath()) {
        const std::string beside = std::string(base) + "assets";
        SDL_free(base);
        if (HoldsFont(beside)) return beside;
    }
    if (HoldsFont(compiledIn)) return WithoutTrailingSeparator(compiledIn);
    return {};
}

}  // namespace sumfall::platform
