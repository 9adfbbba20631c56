#pragma once

#include <SDL_ttf.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace sumfall::platform {

// One font file held in memory, opened once per pixel size. Labels that shrink to fit ask for many sizes,
// so only the most recently used few stay open.
class FontCache {
public:
    // Reads the whole file; throws std::runtime_error naming the path when it cannot be read or opened.
    explicit FontCache(const std::string& path);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The pixel size a fractional size is drawn and measured at.
    [[nodiscard]] static int PixelSize(float fontPx);
    // The font at that pixel size; null when it cannot be opened (the reason is in SDL_GetError).
    [[nodiscard]] TTF_Font* At(int pixelSize);

    static constexpr int MIN_PX = 1;
    static constexpr int MAX_PX = 1024;
    static constexpr std::size_t MAX_OPEN = 24;

private:
    std::string path_;
    std::vector<unsigned char> bytes_;
    std::list<std::pair<int, TTF_Font*>> open_;  // most recently used first
};

}  // namespace sumfall::platform
