#include "engine/render/sprite_runs.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// n pixels of one colour, already modulated, drawn over the target by alpha: c * a + d * (255 - a).
void FillRow(uint32_t* dst, uint32_t s, int n) {
    const uint32_t a = s >> 24, ia = 255 - a;
    const uint32_t r = ((s >> 16) & 255) * a, g = ((s >> 8) & 255) * a, b = (s & 255) * a, al = 255 * a;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i cs = _mm_set_epi16(short(al), short(r), short(g), short(b), short(al), short(r), short(g), short(b));
    const __m128i k = _mm_set1_epi16(short(ia));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = Div255x8(_mm_add_epi16(cs, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k)));
        const __m128i hi = Div255x8(_mm_add_epi16(cs, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t d = dst[i];
        dst[i] = Div255(al + (d >> 24) * ia) << 24 | Div255(r + ((d >> 16) & 255) * ia) << 16 |
                 Div255(g + ((d >> 8) & 255) * ia) << 8 | Div255(b + (d & 255) * ia);
    }
}

// A pixel modulated as Pixel modulates the source.
uint32_t Modulated(uint32_t s, const uint8_t mod[4]) {
    return Div255((s >> 24) * mod[3]) << 24 | Div255(((s >> 16) & 255) * mod[0]) << 16 |
           Div255(((s >> 8) & 255) * mod[1]) << 8 | Div255((s & 255) * mod[2]);
}

template <RunBlend B>
void Pixels(uint32_t* dst, const uint32_t* src, int n, const uint8_t mod[4], bool plain) {
    if constexpr (B == RunBlend::None) {
        if (plain) std::memcpy(dst, src, size_t(n) * 4);
        else
            for (int i = 0; i < n; ++i) dst[i] = Pixel<RunBlend::None>(src[i], dst[i], mod);
    } else {
        Row<B>(dst, src, n, mod);
    }
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

// Narrows [lo, hi] to the steps t where 0 <= a + b * t <= top; false when none can be.
bool Within(int64_t a, int64_t b, int64_t top, int64_t& lo, int64_t& hi) {
    if (b == 0) return a >= 0 && a <= top;
    if (b > 0) {
        lo = std::max(lo, -FloorDiv(a, b));  // ceil(-a / b)
        hi = std::min(hi, FloorDiv(top - a, b));
    } else {
        lo = std::max(lo, -FloorDiv(a - top, b));  // ceil((top - a) / b)
        hi = std::min(hi, FloorDiv(-a, b));
    }
    return true;
}

// The runs of the rows from (x0, y0) on, left to right, each handed to emit(run) and each row's start to
// row(y) (from the row after y0). One scan finds them for Build and, when its room runs out, counts the
// rest, so the room grows once to the size it needs.
template <class Row, class Emit>
void ScanRuns(const uint32_t* pixels, int width, int height, int y0, int x0, Row&& row, Emit&& emit) {
    for (int y = y0; y < height; ++y) {
        if (y != y0) row(y);
        const uint32_t* line = pixels + size_t(y) * width;
        for (int x = y == y0 ? x0 : 0; x < width;) {
            const uint32_t a = line[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            const bool opaque = a == 255;
            // A stretch of one translucent colour at least this long is a run of its own.
            constexpr int kUniform = 8;
            int same = 1;
            while (!opaque && x + same < width && same < 65535 && line[x + same] == line[x]) ++same;
            if (same >= kUniform) {
                emit(SpriteRuns::Run{uint16_t(x), uint16_t(same), false, true});
                x += same;
                continue;
            }
            int end = x + 1;
            while (end < width && end - x < 65535) {
                const uint32_t b = line[end] >> 24;
                if (b == 0 || (b == 255) != opaque) break;
                if (!opaque && end + kUniform <= width && line[end] == line[end + kUniform - 1] &&
                    std::all_of(line + end, line + end + kUniform, [&](uint32_t p) { return p == line[end]; }))
                    break;  // a uniform stretch starts here
                ++end;
            }
            emit(SpriteRuns::Run{uint16_t(x), uint16_t(end - x), opaque});
            x = end;
        }
    }
}

}  // namespace

void SpriteRuns::Build(int w, int h, std::vector<uint32_t> argb, int slackRows) {
    width = std::max(w, 0), height = std::max(h, 0);
    const size_t slack = size_t(std::max(slackRows, 0));
    pixels = std::move(argb);
    pixels.resize(size_t(width) * height);
    runs.clear();
    if (rowRuns.capacity() < size_t(height) + 1) rowRuns.reserve(size_t(height) + 1 + slack);
    rowRuns.assign(size_t(height) + 1, 0);
    int y = 0;
    ScanRuns(
        pixels.data(), width, height, 0, 0,
        [&](int row) {
            y = row;
            rowRuns[size_t(row)] = uint32_t(runs.size());
        },
        [&](const Run& run) {
            if (runs.size() == runs.capacity()) {
                // Out of room (a copy at a size never made here before): the runs still to come are
                // counted and the room grows once, not in doublings.
                size_t rest = 0, inRow = runs.size() - rowRuns[size_t(y)], densest = 0;
                for (int r = 0; r < y; ++r) densest = std::max<size_t>(densest, rowRuns[size_t(r) + 1] - rowRuns[size_t(r)]);
                ScanRuns(
                    pixels.data(), width, height, y, run.x,
                    [&](int) {
                        densest = std::max(densest, inRow);
                        inRow = 0;
                    },
                    [&](const Run&) { ++rest, ++inRow; });
                densest = std::max(densest, inRow);
                runs.reserve(runs.size() + rest + densest * slack);
            }
            runs.push_back(run);
        });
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
            if (run.uniform && blend == RunBlend::Blend) FillRow(d, Modulated(*s, mod), n);
            else if (blend == RunBlend::Add) Row<RunBlend::Add>(d, s, n, mod);
            else if (plain && (run.opaque || blend == RunBlend::None)) std::memcpy(d, s, size_t(n) * 4);
            else if (blend == RunBlend::Blend) Row<RunBlend::Blend>(d, s, n, mod);
            else
                for (int i = 0; i < n; ++i) d[i] = Pixel<RunBlend::None>(s[i], d[i], mod);
        }
    }
}

void BlendFillRect(SDL_Surface* target, const SDL_Rect& rect, uint32_t argb) {
    if (!target || !target->pixels || target->format->BytesPerPixel != 4 || (argb >> 24) == 0) return;
    SDL_Rect r;
    if (!SDL_IntersectRect(&rect, &target->clip_rect, &r)) return;
    auto* base = static_cast<uint8_t*>(target->pixels);
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * target->pitch) + r.x;
        if ((argb >> 24) == 255) std::fill_n(row, r.w, argb);
        else FillRow(row, argb, r.w);
    }
}

bool BlitSpriteTurned(SDL_Surface* target, const uint32_t* pixels, int stride, const SDL_Rect& src, const SDL_FRect& dst,
                      double angle, SDL_FPoint centre, uint8_t flip, const uint8_t mod[4], RunBlend blend,
                      bool mirrorSource) {
    constexpr int kMaxSide = 16384;
    if (!target || !target->pixels || target->format->BytesPerPixel != 4 || !pixels || src.w <= 0 || src.h <= 0) return false;
    if (!(std::fabs(dst.x) < 1e7f && std::fabs(dst.y) < 1e7f && dst.w < kMaxSide && dst.h < kMaxSide)) return false;
    // The rect as the renderer cuts it: every value truncated to whole pixels.
    const int fx = int(dst.x), fy = int(dst.y), fw = int(dst.w), fh = int(dst.h);
    if (fw <= 0 || fh <= 0) return true;

    // Which source column and row each pixel of the scaled (and mirrored) rect shows: the renderer's
    // 16.16 stepping through the source, mirrored within the scaled rect.
    static thread_local std::vector<int32_t> columns, rows;
    columns.resize(size_t(fw));
    rows.resize(size_t(fh));
    const uint32_t incX = (uint32_t(src.w) << 16) / uint32_t(fw), incY = (uint32_t(src.h) << 16) / uint32_t(fh);
    for (int i = 0; i < fw; ++i) {
        const int at = (flip & SDL_FLIP_HORIZONTAL) ? fw - 1 - i : i;
        const int step = int((incX / 2 + uint32_t(at) * incX) >> 16);
        columns[size_t(i)] = src.x + (mirrorSource ? src.w - 1 - step : step);
    }
    for (int j = 0; j < fh; ++j) {
        const int at = (flip & SDL_FLIP_VERTICAL) ? fh - 1 - j : j;
        rows[size_t(j)] = (src.y + int((incY / 2 + uint32_t(at) * incY) >> 16)) * stride;
    }

    // A target pixel's centre turned back about the pivot lands at (u, v) in the scaled rect; the
    // pixel taken is the one whose centre lies up to a pixel before it on each axis. The turn's sine
    // and cosine are 16.16 fixed point, so a row is stepped exactly.
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const int32_t icos = int32_t(std::cos(rad) * 65536.0), isin = int32_t(std::sin(rad) * 65536.0);
    const double c = icos / 65536.0, s = isin / 65536.0;
    const double px = fx + double(centre.x), py = fy + double(centre.y);

    // The turned rect's bounds on the target, and the rows to visit.
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int k = 0; k < 4; ++k) {
        const double x = ((k & 1) ? fw : 0) - double(centre.x), y = ((k & 2) ? fh : 0) - double(centre.y);
        const double tx = px + c * x - s * y, ty = py + s * x + c * y;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    // A quarter, half or three-quarter turn is a plain turn of the scaled pixels, which the renderer
    // places with its corner on the whole pixel nearest to the turned rect's.
    const int quarter = std::fmod(angle, 90.0) == 0.0 ? int(std::lround(std::fmod(angle, 360.0) / 90.0) + 4) % 4 : -1;
    const double cornerX = std::round(minX), cornerY = std::round(minY);
    const SDL_Rect clip = target->clip_rect;
    const int x0 = std::max(clip.x, int(std::floor(minX)) - 1), x1 = std::min(clip.x + clip.w, int(std::ceil(maxX)) + 1);
    const int y0 = std::max(clip.y, int(std::floor(minY)) - 1), y1 = std::min(clip.y + clip.h, int(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1) return true;

    static thread_local std::vector<uint32_t> line;
    line.resize(size_t(x1 - x0));
    const bool plain = mod[0] == 255 && mod[1] == 255 && mod[2] == 255 && mod[3] == 255;
    auto* base = static_cast<uint8_t*>(target->pixels);
    const int64_t half = 1 << 15;
    for (int ty = y0; ty < y1; ++ty) {
        // u and v at the row's first pixel, 16.16; each pixel to the right adds (cos, -sin).
        int64_t u, v;
        if (quarter > 0) {
            // Straight to the middle of the scaled pixel the turn puts there.
            const int64_t a = x0 - int64_t(cornerX), b = ty - int64_t(cornerY);
            const int64_t i = quarter == 1 ? b : (quarter == 2 ? fw - 1 - a : fw - 1 - b);
            const int64_t j = quarter == 1 ? fh - 1 - a : (quarter == 2 ? fh - 1 - b : a);
            u = i * 65536 + half, v = j * 65536 + half;
        } else {
            const double dx = x0 + 0.5 - px, dy = ty + 0.5 - py;
            u = int64_t(std::floor((c * dx + s * dy + centre.x) * 65536.0)) - half;
            v = int64_t(std::floor((-s * dx + c * dy + centre.y) * 65536.0)) - half;
        }
        // The stretch of the row inside the rect (one per row: the rect is convex), solved exactly.
        int64_t lo = 0, hi = int64_t(x1 - x0) - 1;
        if (!Within(u, icos, (int64_t(fw) << 16) - 1, lo, hi) || !Within(v, -int64_t(isin), (int64_t(fh) << 16) - 1, lo, hi) ||
            lo > hi)
            continue;
        u += icos * lo, v -= isin * lo;
        for (int64_t t = lo; t <= hi; ++t, u += icos, v -= isin)
            line[size_t(t)] = pixels[size_t(rows[size_t(v >> 16)]) + size_t(columns[size_t(u >> 16)])];
        const int first = x0 + int(lo), last = x0 + int(hi);
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(ty) * target->pitch);
        const int n = last - first + 1;
        uint32_t* d = row + first;
        const uint32_t* from = line.data() + (first - x0);
        switch (blend) {
            case RunBlend::Add: Pixels<RunBlend::Add>(d, from, n, mod, plain); break;
            case RunBlend::Blend: Pixels<RunBlend::Blend>(d, from, n, mod, plain); break;
            case RunBlend::None: Pixels<RunBlend::None>(d, from, n, mod, plain); break;
        }
    }
    return true;
}

}  // namespace engine
