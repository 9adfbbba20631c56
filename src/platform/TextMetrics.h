#pragma once

#include <string>

namespace sumfall::platform {

// How wide a line of text comes out, so labels can wrap and shrink to fit their boxes.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    [[nodiscard]] virtual float LineWidth(const std::string& utf8, float fontPx) = 0;
    [[nodiscard]] virtual float LineHeight(float fontPx) { return fontPx * 1.17f; }
};

// Neutral estimate used headless: DejaVu Sans Bold averages a little over 0.6 em a glyph.
class EstimatedTextMetrics : public TextMetrics {
public:
    [[nodiscard]] float LineWidth(const std::string& utf8, float fontPx) override;
};

}  // namespace sumfall::platform
