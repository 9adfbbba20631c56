#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextMetrics.h"
#include "platform/web/WebNames.h"

namespace sumfall::platform {

// Widths from the browser's measureText with the game's own DejaVu Sans Bold (loaded as a web font before the
// game starts), at whole pixel sizes as the desktop measures them, so labels wrap and shrink the same way.
class WebTextMetrics : public TextMetrics {
public:
    explicit WebTextMetrics(WebNames& names) : names_(names) {}

    [[nodiscard]] float LineWidth(const std::string& utf8, float fontPx) override;
    [[nodiscard]] float LineHeight(float fontPx) override;

    // Widths remembered; layout asks for the same lines every frame.
    static constexpr std::size_t MAX_CACHED = 4096;

private:
    WebNames& names_;
    std::map<std::pair<int, std::string>, float> widths_;
    // Line heights by whole pixel size (the font's ratios are fixed before the game starts); 0 until asked.
    std::vector<float> heights_ = std::vector<float>(1025, 0.0f);
};

}  // namespace sumfall::platform
