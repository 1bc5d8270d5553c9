#include "engine/ui/text_cache.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {
namespace {

// A pooled number label reserves room for this many glyphs on its first number, so the longer
// numbers it shows later fit without growing.
constexpr size_t kRoomCharacters = 6;
// The check renders in a colour whose channels all differ, so a composed pixel of the wrong colour shows.
constexpr uint32_t kCheckColour = 0x3a9fd6;
// Long numbers in the check, besides every pair: rounding that adds up along a line would show here.
constexpr std::string_view kCheckNumbers[] = {"0123456789", "9876543210!", "1111111", "4444444!",
                                              "1010101.5", "+77:00,99%", "-8,888,888"};

}  // namespace

struct TextCache::Glyphs {
    struct Glyph {
        int width = 0;
        size_t offset = 0;  // into coverage
    };
    TTF_Font* font = nullptr;
    bool usable = false;
    int height = 0;    // rows of every glyph's own render
    int lineSkip = 1;  // rows of a line of text
    int widest = 0;
    std::array<int8_t, 128> index{};  // character -> glyph, -1 outside the set
    std::vector<Glyph> glyphs;
    std::vector<uint8_t> coverage;  // each glyph's alpha, row-major, one glyph after another
};

struct TextCache::Kept {
    std::string text;
    int pixelSize = 0, wrapWidth = 0, horizontal = 0;
    uint32_t rgb = 0;
    bool rich = true;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint64_t used = 0;  // 0: an empty slot
};

TextCache& TextCache::Get() {
    static TextCache cache;
    return cache;
}

TextCache::~TextCache() = default;

void TextCache::Clear() {
    glyphs_.clear();
    kept_.clear();
    clock_ = 0;
    counts_ = {};
}

void TextCache::Refresh() {
    const int generation = FontLibrary::Get().generation();
    if (generation == fontGeneration_) return;
    Clear();
    fontGeneration_ = generation;
}

bool TextCache::Shape(TTF_Font* font, const TextRequest& request, std::vector<uint32_t>& out, int& width, int& height) {
    out.clear();
    width = height = 0;
    if (!font) return false;
    std::vector<TextRun> runs = request.rich ? ParseRichText(request.text)
                                             : std::vector<TextRun>{{std::string(request.text), std::nullopt}};
    std::string scratch;
    auto measure = [&](std::string_view s) {
        scratch.assign(s);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, scratch.c_str(), &w, &h);
        return float(w);
    };
    std::vector<TextLine> lines = BreakLines(runs, float(request.wrapWidth), measure);
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    const int w = static_cast<int>(std::ceil(widest));
    const int h = lineSkip * static_cast<int>(lines.size());
    if (w <= 0 || h <= 0) return false;

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return false;
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    const SDL_Color base{Uint8(request.rgb >> 16), Uint8(request.rgb >> 8), Uint8(request.rgb), 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        float x = (w - line.width) * (request.horizontal * 0.5f);
        for (const TextPiece& p : line.pieces) {
            const TextRun& run = runs[p.run];
            scratch.assign(run.text, p.begin, p.end - p.begin);
            SDL_Color col = base;
            if (run.color) col = ToSdlColor(run.color->WithAlpha(1.f));
            int advance = 0, ph = 0;
            TTF_SizeUTF8(font, scratch.c_str(), &advance, &ph);
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, scratch.c_str(), col)) {
                // Copy, not blend: blending onto the transparent canvas would darken the glyph edges.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect at{static_cast<int>(std::lround(x)), static_cast<int>(li) * lineSkip, s->w, s->h};
                SDL_BlitSurface(s, nullptr, canvas, &at);
                SDL_FreeSurface(s);
            }
            x += float(advance);
        }
    }
    out.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(canvas->pixels) + size_t(y) * size_t(canvas->pitch)),
                    w, out.data() + size_t(y) * size_t(w));
    SDL_FreeSurface(canvas);
    width = w;
    height = h;
    return true;
}

bool TextCache::Compose(const Glyphs& g, const TextRequest& request, std::vector<uint32_t>& out, int& width, int& height) {
    if (request.text.empty()) return false;
    int w = 0;
    for (char c : request.text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= g.index.size() || g.index[u] < 0) return false;
        w += g.glyphs[size_t(g.index[u])].width;
    }
    // Wider than its wrap width, shaping would break the number per character.
    if (request.wrapWidth > 0 && w > request.wrapWidth) return false;
    const int h = g.lineSkip;
    const size_t need = size_t(w) * size_t(h);
    if (out.capacity() < need) {
        // Room for a longer number with the ring it may be given, so that a pooled label's pixels grow
        // once, at its first number, and not at the first crit or the first number with one more digit.
        const size_t ring = size_t(std::clamp(request.outline, 0, kMostRing));
        out.reserve(std::max(need + 2 * ring * size_t(w + h) + 4 * ring * ring,
                             (size_t(g.widest) * kRoomCharacters + 2 * ring) * (size_t(h) + 2 * ring)));
    }
    // Rows past the glyphs' own (a line skip taller than the font) stay clear, as on the shaped canvas.
    out.assign(need, 0);
    const int rows = std::min(g.height, h);
    int x = 0;
    for (char c : request.text) {
        const Glyphs::Glyph& glyph = g.glyphs[size_t(g.index[static_cast<unsigned char>(c)])];
        for (int y = 0; y < rows; ++y) {
            const uint8_t* from = g.coverage.data() + glyph.offset + size_t(y) * size_t(glyph.width);
            uint32_t* to = out.data() + size_t(y) * size_t(w) + size_t(x);
            // The font's render carries the colour in every pixel of its box, covered or not.
            for (int i = 0; i < glyph.width; ++i) to[i] = uint32_t(from[i]) << 24 | request.rgb;
        }
        x += glyph.width;
    }
    width = w;
    height = h;
    return true;
}

TextCache::Glyphs* TextCache::GlyphsFor(TTF_Font* font, int pixelSize) {
    if (!font || pixelSize < 1 || pixelSize > FontLibrary::kMaxPixelSize) return nullptr;
    if (glyphs_.empty()) glyphs_.resize(size_t(FontLibrary::kMaxPixelSize) + 1);
    std::unique_ptr<Glyphs>& slot = glyphs_[size_t(pixelSize)];
    if (slot && slot->font == font) return slot.get();
    slot = std::make_unique<Glyphs>();
    Glyphs& g = *slot;
    g.font = font;
    g.lineSkip = std::max(1, TTF_FontLineSkip(font));
    g.index.fill(-1);
    for (char c : kComposedCharacters) {
        const char s[2] = {c, 0};
        SDL_Surface* r = TTF_RenderUTF8_Blended(font, s, SDL_Color{255, 255, 255, 255});
        if (!r) return slot.get();
        const bool fits = r->format->format == SDL_PIXELFORMAT_ARGB8888 && r->w > 0 && (g.height == 0 || r->h == g.height);
        if (fits) {
            g.height = r->h;
            g.index[static_cast<unsigned char>(c)] = static_cast<int8_t>(g.glyphs.size());
            g.glyphs.push_back({r->w, g.coverage.size()});
            g.widest = std::max(g.widest, r->w);
            for (int y = 0; y < r->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(r->pixels) + size_t(y) * size_t(r->pitch));
                for (int x = 0; x < r->w; ++x) g.coverage.push_back(static_cast<uint8_t>(row[x] >> 24));
            }
        }
        SDL_FreeSurface(r);
        if (!fits) return slot.get();
    }
    // Composed numbers must be what shaping makes of them: every pair (kerning, glyphs reaching into
    // their neighbours) and a few long numbers (positions that drift).
    std::vector<uint32_t> shaped, composed;
    auto same = [&](std::string_view text) {
        const TextRequest check{text, pixelSize, kCheckColour, 0, 0, false};
        int sw = 0, sh = 0, cw = 0, ch = 0;
        return Shape(font, check, shaped, sw, sh) && Compose(g, check, composed, cw, ch) && sw == cw && sh == ch &&
               shaped == composed;
    };
    bool exact = true;
    for (char a : kComposedCharacters)
        for (char b : kComposedCharacters) {
            const char pair[2] = {a, b};
            exact = exact && same(std::string_view(pair, 2));
        }
    for (std::string_view n : kCheckNumbers) exact = exact && same(n);
    g.usable = exact;
    if (!exact)
        log::Info("Numbers at " + std::to_string(pixelSize) + " px are shaped like other text: the font '" +
                  FontLibrary::Get().path().string() + "' does not set its digits one after another");
    return slot.get();
}

bool TextCache::Composes(int pixelSize) {
    Refresh();
    const Glyphs* g = GlyphsFor(FontLibrary::Get().Font(pixelSize), pixelSize);
    return g && g->usable;
}

TextCache::Kept* TextCache::FindKept(const TextRequest& r) {
    for (Kept& k : kept_)
        if (k.used && k.pixelSize == r.pixelSize && k.rgb == r.rgb && k.wrapWidth == r.wrapWidth &&
            k.horizontal == r.horizontal && k.rich == r.rich && k.text == r.text)
            return &k;
    return nullptr;
}

void TextCache::Keep(const TextRequest& r, const std::vector<uint32_t>& pixels, int width, int height) {
    if (size_t(width) * size_t(height) > size_t(kKeptPixels)) return;
    if (kept_.empty()) kept_.resize(kKeptTexts);
    Kept* slot = &kept_[0];
    for (Kept& k : kept_)
        if (k.used < slot->used) slot = &k;  // an empty slot (0) first, else the least recently used
    slot->text.assign(r.text);
    slot->pixelSize = r.pixelSize;
    slot->wrapWidth = r.wrapWidth;
    slot->horizontal = r.horizontal;
    slot->rgb = r.rgb;
    slot->rich = r.rich;
    slot->width = width;
    slot->height = height;
    slot->pixels.assign(pixels.begin(), pixels.end());
    slot->used = ++clock_;
}

bool TextCache::Render(const TextRequest& request, std::vector<uint32_t>& out, int& width, int& height) {
    if (!RenderPlain(request, out, width, height)) return false;
    if (request.outline > 0) AddRing(request.outline, request.outlineRgb, out, width, height);
    return true;
}

void TextCache::AddRing(int ring, uint32_t rgb, std::vector<uint32_t>& pixels, int& width, int& height) {
    ring = std::clamp(ring, 0, kMostRing);
    if (ring == 0 || width <= 0 || height <= 0) return;
    const int w = width, h = height, W = w + 2 * ring, H = h + 2 * ring;
    plain_.assign(pixels.begin(), pixels.end());
    ringAlpha_.assign(size_t(W) * size_t(H), 0);
    // Each covered pixel spreads its coverage over a disc of the ring's radius (the half-width of each
    // row of the disc, with half a pixel of allowance so a radius of 1 is a plus and not a dot).
    std::array<int, 2 * kMostRing + 1> half{};
    for (int dy = -ring; dy <= ring; ++dy)
        half[size_t(dy + ring)] = static_cast<int>(std::floor(std::sqrt(float(ring * ring - dy * dy) + 0.5f * ring)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t covered = plain_[size_t(y) * size_t(w) + size_t(x)] >> 24;
            if (covered == 0) continue;
            // Twice the glyph's coverage: the half-covered rim of a thin stroke still gets a solid ring.
            const uint8_t a = static_cast<uint8_t>(std::min<uint32_t>(255, covered * 2));
            for (int dy = -ring; dy <= ring; ++dy) {
                const int hw = half[size_t(dy + ring)];
                uint8_t* row = ringAlpha_.data() + size_t(y + ring + dy) * size_t(W) + size_t(x + ring);
                for (int dx = -hw; dx <= hw; ++dx) row[dx] = std::max(row[dx], a);
            }
        }
    const size_t need = size_t(W) * size_t(H);
    if (pixels.capacity() < need) pixels.reserve(need + need / 2);  // room for a somewhat longer text
    pixels.assign(need, 0);
    const uint32_t rr = rgb >> 16 & 0xff, rg = rgb >> 8 & 0xff, rb = rgb & 0xff;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint32_t ra = ringAlpha_[size_t(y) * size_t(W) + size_t(x)];
            if (ra == 0) continue;
            const int sx = x - ring, sy = y - ring;
            const uint32_t g = (sx >= 0 && sx < w && sy >= 0 && sy < h) ? plain_[size_t(sy) * size_t(w) + size_t(sx)] : 0;
            const uint32_t ga = g >> 24;
            // The glyph over the ring, straight alpha: out = glyph + ring * (1 - glyph).
            const uint32_t under = ra * (255 - ga);  // the ring's share, times 255
            const uint32_t outA255 = ga * 255 + under;
            if (outA255 == 0) continue;
            auto mix = [&](uint32_t gc, uint32_t rc) { return (gc * ga * 255 + rc * under + outA255 / 2) / outA255; };
            const uint32_t r = mix(g >> 16 & 0xff, rr), gr = mix(g >> 8 & 0xff, rg), b = mix(g & 0xff, rb);
            pixels[size_t(y) * size_t(W) + size_t(x)] = ((outA255 + 127) / 255) << 24 | r << 16 | gr << 8 | b;
        }
    width = W;
    height = H;
}

bool TextCache::RenderPlain(const TextRequest& request, std::vector<uint32_t>& out, int& width, int& height) {
    Refresh();
    width = height = 0;
    TTF_Font* font = FontLibrary::Get().Font(request.pixelSize);
    if (!font) {
        out.clear();
        return false;
    }
    const bool number = !request.text.empty() && std::all_of(request.text.begin(), request.text.end(), [](char c) {
        return kComposedCharacters.find(c) != std::string_view::npos;
    });
    if (number)
        if (const Glyphs* g = GlyphsFor(font, request.pixelSize); g && g->usable && Compose(*g, request, out, width, height)) {
            ++counts_.composed;
            return true;
        }
    if (Kept* k = FindKept(request)) {
        // A label going back and forth between kept texts (a reaction's names) gets room for twice the
        // one it shows first, so the longer names fit too.
        if (out.capacity() < k->pixels.size()) out.reserve(k->pixels.size() * 2);
        out.assign(k->pixels.begin(), k->pixels.end());
        width = k->width;
        height = k->height;
        k->used = ++clock_;
        ++counts_.kept;
        return true;
    }
    if (!Shape(font, request, out, width, height)) return false;
    ++counts_.shaped;
    Keep(request, out, width, height);
    return true;
}

}  // namespace engine
