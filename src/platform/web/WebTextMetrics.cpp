/*
 * Measures text lines through the page and keeps the answers, so a repeated question costs a
 * lookup instead of a call into JavaScript. Both methods first round the font size to a whole
 * pixel, so 15.6 and 16.2 share one entry.
 */
#include "platform/web/WebTextMetrics.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

// The page half of these calls is in site/runtime-canvas.js.
// clang-format off
EM_JS(double, web_line_width, (int textId, int px), { return SumfallWeb.lineWidth(textId, px); });
EM_JS(double, web_line_height, (int px), { return SumfallWeb.lineHeight(px); });
// clang-format on

namespace sumfall::platform {

namespace {

// The same rounding the desktop's font cache uses.
int PixelSize(float fontPx) { return static_cast<int>(std::clamp<long>(std::lround(fontPx), 1, 1024)); }
}  // namespace

float WebTextMetrics::LineWidth(const std::string& utf8, float fontPx) {
    // Written as !(x > 0) so that NaN also gives 0.
    if (utf8.empty() || !(fontPx > 0.0f)) return 0.0f;
    const int px = PixelSize(fontPx);
    auto key = std::make_pair(px, utf8);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    if (widths_.size() >= MAX_CACHED) widths_.clear();
    const float w = static_cast<float>(web_line_width(names_.Id(utf8), px));
    widths_.emplace(std::move(key), w);
    return w;
}

float WebTextMetrics::LineHeight(float fontPx) {
    if (!(fontPx > 0.0f)) return 0.0f;
    const int px = PixelSize(fontPx);
    // PixelSize returns 1 to 1024, which stays inside the 1025 entries.
    float& h = heights_[static_cast<std::size_t>(px)];
    if (h <= 0.0f) h = static_cast<float>(web_line_height(px));
    return h;
}

}  // namespace sumfall::platform
