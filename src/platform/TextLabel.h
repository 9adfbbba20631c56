#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace sumfall::platform {

class TextMetrics;

// A text label. Under the canvas it fills its object's rect (sizes in canvas units); elsewhere it is
// centred on the object in world units within worldBox. Long texts wrap at spaces and shrink down to
// minFontSize so they never overflow the box.
class TextLabel : public Component {
public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    std::string text;
    float fontSize = 60.0f;
    float minFontSize = 40.0f;
    Color color;
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    bool raycastTarget = false;
    Vec2 worldBox{4.0f, 1.0f};
    int sortingOrder = 0;  // world labels only

    struct Line {
        std::string text;
        float width = 0.0f;
    };
    struct Layout {
        float fontPx = 0.0f;
        float lineHeight = 0.0f;
        std::vector<Line> lines;
    };
    // Fits the text into a box of the given pixel size at a preferred pixel size, shrinking no lower than
    // the minimum (which wins over fitting).
    [[nodiscard]] static Layout Fit(const std::string& text, float boxW, float boxH, float preferredPx, float minPx,
                                    bool wrap, TextMetrics& metrics);

    // The layout for a box, kept while neither the text nor the box changes (labels redraw every frame).
    const Layout& CachedFit(float boxW, float boxH, float preferredPx, float minPx, TextMetrics& metrics);

private:
    struct CacheKey {
        std::string text;
        float w = -1, h = -1, px = -1, minPx = -1;
        bool wrap = true;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey cacheKey_;
    Layout cache_;
};

}  // namespace sumfall::platform
