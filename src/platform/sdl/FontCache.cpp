/*
 * Opens one in-memory font at whole pixel sizes and keeps the open ones in order of last use. A
 * lookup moves its font to the front of the list; a miss opens one there and closes fonts from the
 * back.
 */
#include "platform/sdl/FontCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sumfall::platform {

FontCache::FontCache(const std::string& path) : path_(path) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("Cannot start the font library: ") + TTF_GetError());
    std::ifstream in(path, std::ios::binary);
    if (in) bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) bytes_.clear();
    if (bytes_.empty()) {
        // A destructor does not run for an object whose constructor throws, so TTF_Init has to be
        // balanced here.
        TTF_Quit();
        throw std::runtime_error("Cannot read the font " + path);
    }
    // Opening one size up front proves the file is a font, so a broken file fails at start, not mid-game.
    if (!At(PixelSize(40.0f))) {
        const std::string why = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("Cannot open the font " + path + ": " + why);
    }
}

FontCache::~FontCache() {
    // Fonts have to be closed while the library is still running, hence before TTF_Quit.
    for (auto& [size, font] : open_) TTF_CloseFont(font);
    open_.clear();
    TTF_Quit();
}

int FontCache::PixelSize(float fontPx) {
    const long px = std::lround(fontPx);
    return static_cast<int>(std::clamp<long>(px, MIN_PX, MAX_PX));
}

TTF_Font* FontCache::At(int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PX, MAX_PX);
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->first != pixelSize) continue;
        open_.splice(open_.begin(), open_, it);
        return open_.front().second;
    }
    // The stream reads bytes_ in place, so the buffer must not change while a font is open.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    if (!rw) return nullptr;
    TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!font) return nullptr;
    open_.emplace_front(pixelSize, font);
    // Opening a 25th size closes the least recently used one, so callers should ask again rather
    // than keep a pointer.
    while (open_.size() > MAX_OPEN) {
        TTF_CloseFont(open_.back().second);
        open_.pop_back();
    }
    return font;
}

}  // namespace sumfall::platform
