/*
 * Finds the art folder and the font by trying candidates in a fixed order and taking the first
 * that exists on disk. An empty string means that none did, and the caller has to deal with it.
 */
#include "platform/sdl/SdlPaths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Services.h"
#include "platform/sdl/SdlBackend.h"

namespace sumfall::platform {

namespace {
// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool HoldsArt(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(std::filesystem::path(dir) / SdlBackend::SPRITE_DIR, ec);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Stops at one character so that the root survives: "/art//" becomes "/art", but "/" stays "/".
std::string WithoutTrailingSeparator(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}
}  // namespace

std::string FindAssetDirectory(const std::string& compiledIn) {
    if (const char* env = std::getenv("SUMFALL_ASSET_DIR"); env && *env) {
        if (HoldsArt(env)) return WithoutTrailingSeparator(env);
        Services::Get().log().Warning(std::string("SUMFALL_ASSET_DIR=") + env + " holds no " + SdlBackend::SPRITE_DIR +
                                      " folder; looking elsewhere");
    }
    // SDL's base path already ends in a separator, may be null, and must be released with
    // SDL_free.
    if (char* base = SDL_GetBasePath()) {
        std::string beside = std::string(base) + "assets";
        SDL_free(base);
        if (HoldsArt(beside)) return beside;
    }
    if (HoldsArt(compiledIn)) return WithoutTrailingSeparator(compiledIn);
    return {};
}

std::string FindFontFile(const std::string& assetDir, const std::string& systemFont) {
    if (!assetDir.empty() && IsFile(assetDir + "/" + SdlBackend::FONT_FILE))
        return assetDir + "/" + SdlBackend::FONT_FILE;
    if (IsFile(systemFont)) return systemFont;
    return {};
}

}  // namespace sumfall::platform
