/*
 * Writes straight into 32-bit surface rows, with SSE2 groups of four pixels and a scalar path that
 * also takes the leftovers. Fill, BlendFill and Copy first cut their rect down through Clip, and
 * only then turn coordinates into pointers with Row, which checks nothing. Both blending paths use
 * the same rounded division by 255, so a pixel's colour doesn't depend on which path reached it.
 * CanDrawInto has to be asked beforehand, since the drawing functions don't test the surface
 * themselves.
 */
#include "platform/sdl/SoftBlit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sumfall::platform {

namespace {

// dst ∩ clip ∩ the surface; false when empty.
bool Clip(const SDL_Surface* s, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Rect& out) {
    const SDL_Rect whole{0, 0, s->w, s->h};
    SDL_Rect a;
    // When the first intersection is empty the second never runs and out stays unwritten, so
    // callers must return on false.
    return SDL_IntersectRect(&rect, &clip, &a) == SDL_TRUE && SDL_IntersectRect(&a, &whole, &out) == SDL_TRUE;
}

std::uint32_t* Row(SDL_Surface* s, int x, int y) {
    // The pitch counts bytes and may include padding, so y is applied to a byte pointer; x is
    // added after the cast and counts pixels.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch) +
           x;
}

const std::uint32_t* Row(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s->pitch) +
           x;
}

// (v * a + 127) / 255 for v, a in 0-255, exact for every pair.
inline std::uint32_t Mul255(std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

inline std::uint32_t Blend1(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d | 0xFF000000u;
    if (a == 255) return s;
    const std::uint32_t na = 255 - a;
    // The two weights add up to 255, so the sum is at most 65025. Example: 200 at alpha 128 over
    // 100 gives 25600 + 12700 = 38300, which Mul255 turns into 150.
    const std::uint32_t r = Mul255(((s >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * na);
    const std::uint32_t g = Mul255(((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na);
    const std::uint32_t b = Mul255((s & 0xFF) * a + (d & 0xFF) * na);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i round = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alpha = _mm_srli_epi32(src, 24);
        // Wholly clear or wholly solid runs, the usual case inside and around a sprite, cost a compare.
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
        if (clear == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Each pixel's alpha into all four of its 16-bit lanes.
        __m128i a16 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        // Pixels 0 and 1 go to the Lo halves, 2 and 3 to the Hi halves, the same split as the
        // colour bytes below.
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        const __m128i sLo = _mm_unpacklo_epi8(src, zero), sHi = _mm_unpackhi_epi8(src, zero);
        const __m128i dLo = _mm_unpacklo_epi8(dst, zero), dHi = _mm_unpackhi_epi8(dst, zero);
        auto mix = [&](__m128i sv, __m128i dv, __m128i av) {
            // The largest lane value, 65025 + 128 + 254 = 65407, still fits 16 unsigned bits. The
            // shifts must be logical: an arithmetic one would read lanes from 32768 up as
            // negative.
            __m128i t = _mm_add_epi16(
                _mm_add_epi16(_mm_mullo_epi16(sv, av), _mm_mullo_epi16(dv, _mm_sub_epi16(full, av))), round);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i out = _mm_packus_epi16(mix(sLo, dLo, aLo), mix(sHi, dHi, aHi));
        // The alpha lanes were mixed along with the colours and hold no useful value; the OR
        // overwrites them with 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(out, opaque));
    }
#endif
    // The last zero to three pixels, or the whole row without SSE2.
    for (; i < n; ++i) d[i] = Blend1(s[i], d[i]);
}

}  // namespace

bool SoftBlit::CanDrawInto(const SDL_Surface* s) {
    // Pixels are written without locking, so surfaces that need a lock are refused.
    return s && s->pixels && !SDL_MUSTLOCK(s) &&
           (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888);
}

std::uint32_t SoftBlit::BlendPixel(std::uint32_t src, std::uint32_t dst) { return Blend1(src, dst) & 0xFFFFFFu; }

void SoftBlit::Fill(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& rect, std::uint32_t rgb) {
    SDL_Rect r;
    if (!Clip(dst, clip, rect, r)) return;
    const std::uint32_t v = 0xFF000000u | rgb;
    for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(Row(dst, r.x, y), r.w, v);
}

void SoftBlit::BlendFill(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& rect, std::uint32_t rgb,
                         std::uint32_t alpha) {
    SDL_Rect r;
    if (!Clip(dst, clip, rect, r) || alpha == 0) return;
    // Without the cap, 255 - alpha would wrap and the shifted alpha would spill out of its byte.
    alpha = std::min<std::uint32_t>(alpha, 255);
    const std::uint32_t s = (alpha << 24) | (rgb & 0xFFFFFFu);
#if defined(__SSE2__)
    // The colour's share of every channel is the same for every pixel: worked out once.
    const auto channel = [&](int shift) { return static_cast<short>(((rgb >> shift) & 0xFF) * alpha + 128); };
    // Lanes are listed from high to low, so blue lands in lane 0 as in memory. Each share already
    // holds the rounding 128; values above 32767 turn negative as short but keep their bits.
    const __m128i share = _mm_set_epi16(0, channel(16), channel(8), channel(0), 0, channel(16), channel(8), channel(0));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - alpha));
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto mix = [&](__m128i dv) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(dv, keep), share);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
#endif
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* d = Row(dst, r.x, y);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= r.w; x += 4) {
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i out = _mm_packus_epi16(mix(_mm_unpacklo_epi8(dv, zero)), mix(_mm_unpackhi_epi8(dv, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(out, opaque));
        }
#endif
        for (; x < r.w; ++x) d[x] = Blend1(s, d[x]);
    }
}

void SoftBlit::Copy(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Surface* src, int x, int y, bool opaque) {
    SDL_Rect r;
    if (!Clip(dst, clip, {x, y, src->w, src->h}, r)) return;
    for (int row = 0; row < r.h; ++row) {
        std::uint32_t* d = Row(dst, r.x, r.y + row);
        // Whatever clipping cut off the left or top is skipped in the source too: with x = -5 and
        // r.x = 0, reading starts at column 5.
        const std::uint32_t* s = Row(src, r.x - x, r.y - y + row);
        if (opaque)
            std::memcpy(d, s, static_cast<std::size_t>(r.w) * 4u);
        else
            BlendRow(d, s, r.w);
    }
}

}  // namespace sumfall::platform
