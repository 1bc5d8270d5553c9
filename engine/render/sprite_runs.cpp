#include "engine/render/sprite_runs.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// x / 255, rounded, for x up to 65,280.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One pixel: the source modulated, then drawn over (Blend) or added to (Add) the target pixel.
template <RunBlend B>
inline uint32_t Pixel(uint32_t s, uint32_t d, const uint8_t mod[4]) {
    const uint32_t a = Div255((s >> 24) * mod[3]);
    const uint32_t r = Div255(((s >> 16) & 255) * mod[0]), g = Div255(((s >> 8) & 255) * mod[1]),
                   b = Div255((s & 255) * mod[2]);
    const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255, da = d >> 24;
    if constexpr (B == RunBlend::Add) {
        return da << 24 | std::min(255u, dr + Div255(r * a)) << 16 | std::min(255u, dg + Div255(g * a)) << 8 |
               std::min(255u, db + Div255(b * a));
    } else if constexpr (B == RunBlend::Blend) {
        const uint32_t ia = 255 - a;
        return Div255(255 * a + da * ia) << 24 | Div255(r * a + dr * ia) << 16 | Div255(g * a + dg * ia) << 8 |
               Div255(b * a + db * ia);
    } else {
        return a << 24 | r << 16 | g << 8 | b;
    }
}

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels as eight 16-bit channels (b, g, r, a, b, g, r, a).
template <RunBlend B>
inline __m128i Pixels2(__m128i s, __m128i d, __m128i mod) {
    s = Div255x8(_mm_mullo_epi16(s, mod));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    if constexpr (B == RunBlend::Add) {
        // The colour times alpha, nothing in the alpha channel; the saturating add happens packed.
        return _mm_andnot_si128(alphaLane, Div255x8(_mm_mullo_epi16(s, a)));
    } else {
        // Alpha: a * 255 + da * (255 - a); colour: c * a + dc * (255 - a).
        s = _mm_or_si128(_mm_andnot_si128(alphaLane, s), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
        const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
        return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
    }
}
#endif

template <RunBlend B>
void Row(uint32_t* dst, const uint32_t* src, int n, const uint8_t mod[4]) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_set_epi16(mod[3], mod[0], mod[1], mod[2], mod[3], mod[0], mod[1], mod[2]);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = Pixels2<B>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), m);
        const __m128i hi = Pixels2<B>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), m);
        __m128i out = _mm_packus_epi16(lo, hi);
        if constexpr (B == RunBlend::Add) out = _mm_adds_epu8(d, out);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) dst[i] = Pixel<B>(src[i], dst[i], mod);
}

}  // namespace

void SpriteRuns::Build(int w, int h, std::vector<uint32_t> argb) {
    width = std::max(w, 0), height = std::max(h, 0);
    pixels = std::move(argb);
    pixels.resize(size_t(width) * height);
    runs.clear();
    rowRuns.assign(size_t(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        rowRuns[size_t(y)] = uint32_t(runs.size());
        const uint32_t* row = pixels.data() + size_t(y) * width;
        for (int x = 0; x < width;) {
            const uint32_t a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            const bool opaque = a == 255;
            int end = x + 1;
            while (end < width && end - x < 65535) {
                const uint32_t b = row[end] >> 24;
                if (b == 0 || (b == 255) != opaque) break;
                ++end;
            }
            runs.push_back({uint16_t(x), uint16_t(end - x), opaque});
            x = end;
        }
    }
    rowRuns[size_t(height)] = uint32_t(runs.size());
}

void BlitSpriteRuns(SDL_Surface* target, const SpriteRuns& sr, int x, int y, const uint8_t mod[4], RunBlend blend) {
    if (!target || !target->pixels || target->format->BytesPerPixel != 4) return;
    const SDL_Rect clip = target->clip_rect;
    const int y0 = std::max(y, clip.y), y1 = std::min(y + sr.height, clip.y + clip.h);
    const int cx0 = clip.x, cx1 = clip.x + clip.w;
    if (y0 >= y1 || x >= cx1 || x + sr.width <= cx0) return;
    const bool plain = mod[0] == 255 && mod[1] == 255 && mod[2] == 255 && mod[3] == 255;
    auto* base = static_cast<uint8_t*>(target->pixels);
    for (int ty = y0; ty < y1; ++ty) {
        const int sy = ty - y;
        auto* dstRow = reinterpret_cast<uint32_t*>(base + size_t(ty) * target->pitch);
        const uint32_t* srcRow = sr.pixels.data() + size_t(sy) * sr.width;
        for (uint32_t k = sr.rowRuns[size_t(sy)]; k < sr.rowRuns[size_t(sy) + 1]; ++k) {
            const SpriteRuns::Run& run = sr.runs[k];
            int a = x + run.x, b = a + run.length;
            if (b <= cx0) continue;
            if (a >= cx1) break;
            a = std::max(a, cx0), b = std::min(b, cx1);
            uint32_t* d = dstRow + a;
            const uint32_t* s = srcRow + (a - x);
            const int n = b - a;
            if (blend == RunBlend::Add) Row<RunBlend::Add>(d, s, n, mod);
            else if (plain && (run.opaque || blend == RunBlend::None)) std::memcpy(d, s, size_t(n) * 4);
            else if (blend == RunBlend::Blend) Row<RunBlend::Blend>(d, s, n, mod);
            else
                for (int i = 0; i < n; ++i) d[i] = Pixel<RunBlend::None>(s[i], d[i], mod);
        }
    }
}

}  // namespace engine
