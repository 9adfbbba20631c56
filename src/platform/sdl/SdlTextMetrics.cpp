#include "platform/sdl/SdlTextMetrics.h"

#include "platform/sdl/FontCache.h"

namespace sumfall::platform {

float SdlTextMetrics::LineWidth(const std::string& utf8, float fontPx) {
    if (utf8.empty() || fontPx <= 0.0f) return 0.0f;
    int w = 0, h = 0;
    TTF_Font* font = fonts_.At(FontCache::PixelSize(fontPx));
    // Should a size fail to open, an estimate still keeps labels inside their boxes.
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return fallback_.LineWidth(utf8, fontPx);
    return static_cast<float>(w);
}

float SdlTextMetrics::LineHeight(float fontPx) {
    if (fontPx <= 0.0f) return 0.0f;
    TTF_Font* font = fonts_.At(FontCache::PixelSize(fontPx));
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : TextMetrics::LineHeight(fontPx);
}

}  // namespace sumfall::platform
