#include "platform/TextLabel.h"

#include <algorithm>

#include "platform/TextMetrics.h"

namespace sumfall::platform {

namespace {

std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Byte length of the UTF-8 sequence starting at s[i].
std::size_t SeqLen(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

// Greedy word wrap; a word wider than the box is broken between characters.
std::vector<TextLabel::Line> Wrap(const std::string& text, float boxW, float px, bool wrap, bool breakWords,
                                  TextMetrics& m) {
    std::vector<TextLabel::Line> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!wrap) {
            lines.push_back({para, m.LineWidth(para, px)});
        } else {
            std::string cur;
            std::size_t i = 0;
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = cur;
                if (!candidate.empty()) candidate += ' ';
                candidate += word;
                if (m.LineWidth(candidate, px) <= boxW || (cur.empty() && word.empty())) {
                    cur = candidate;
                } else {
                    if (!cur.empty()) lines.push_back({cur, m.LineWidth(cur, px)});
                    cur.clear();
                    // Break an over-long word into pieces that fit.
                    while (breakWords && !word.empty() && m.LineWidth(word, px) > boxW) {
                        std::size_t cut = 0, next = 0;
                        while (next < word.size()) {
                            std::size_t n = next + SeqLen(word, next);
                            if (m.LineWidth(word.substr(0, n), px) > boxW && cut > 0) break;
                            cut = next = n;
                        }
                        if (cut >= word.size()) break;
                        lines.push_back({word.substr(0, cut), m.LineWidth(word.substr(0, cut), px)});
                        word = word.substr(cut);
                    }
                    cur = word;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back({cur, m.LineWidth(cur, px)});
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

float EstimatedTextMetrics::LineWidth(const std::string& utf8, float fontPx) {
    return static_cast<float>(CodePoints(utf8)) * fontPx * 0.62f;
}

TextLabel::Layout TextLabel::Fit(const std::string& text, float boxW, float boxH, float preferredPx, float minPx,
                                 bool wrap, TextMetrics& metrics) {
    Layout out;
    // Fitting wins over the minimum down to a floor, so a long translation never spills out of its button.
    const float floorPx = std::max(1.0f, minPx * 0.7f);
    // Shrinking comes before breaking a word in the middle; only at the floor may words break.
    for (bool breakWords : {false, true}) {
        float px = std::max(preferredPx, floorPx);
        for (;;) {
            out.fontPx = px;
            out.lineHeight = metrics.LineHeight(px);
            out.lines = Wrap(text, boxW, px, wrap, breakWords, metrics);
            float widest = 0;
            for (const auto& l : out.lines) widest = std::max(widest, l.width);
            const bool fits =
                widest <= boxW + 0.5f && out.lineHeight * static_cast<float>(out.lines.size()) <= boxH + 0.5f;
            if (fits) return out;
            if (px <= floorPx) break;
            // A step that would pass the least size tries it first: wrapped at the least size beats one line
            // below it.
            const float next = px * 0.92f;
            px = px > minPx && next < minPx ? minPx : std::max(floorPx, next);
        }
    }
    return out;
}

const TextLabel::Layout& TextLabel::CachedFit(float boxW, float boxH, float preferredPx, float minPx,
                                              TextMetrics& metrics) {
    CacheKey key{text, boxW, boxH, preferredPx, minPx, wrap};
    if (!(key == cacheKey_)) {
        cache_ = Fit(text, boxW, boxH, preferredPx, minPx, wrap, metrics);
        cacheKey_ = std::move(key);
    }
    return cache_;
}

}  // namespace sumfall::platform
