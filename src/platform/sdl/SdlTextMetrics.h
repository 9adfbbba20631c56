#pragma once

#include "platform/TextMetrics.h"

namespace sumfall::platform {

class FontCache;

// Widths measured with the font the labels are drawn with, at the pixel size they are drawn at.
class SdlTextMetrics : public TextMetrics {
public:
    explicit SdlTextMetrics(FontCache& fonts) : fonts_(fonts) {}

    [[nodiscard]] float LineWidth(const std::string& utf8, float fontPx) override;
    [[nodiscard]] float LineHeight(float fontPx) override;

private:
    FontCache& fonts_;
    EstimatedTextMetrics fallback_;
};

}  // namespace sumfall::platform
