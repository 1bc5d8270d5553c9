#pragma once
// Where a label gets its text's pixels. Shaping and rasterising a text through SDL_ttf (harfbuzz,
// FreeType, line breaking, a fresh surface) allocates dozens of times, and a fight changes texts
// every frame: each damage number is a new text on a pooled label. So, without changing a pixel:
// - Numbers (texts of the characters in kComposedCharacters on one line) are composed from glyphs
//   rendered once per pixel size. A size is used only after composing every pair of those characters
//   (and a few long numbers) gave exactly the pixels shaping gives; a font that kerns or places them
//   otherwise is shaped as before.
// - Other texts that fit kKeptPixels (a reaction's name, a short caption) are kept after shaping, the
//   least recently used of kKeptTexts making room, so a pooled label going back and forth between a
//   few texts shapes each of them once.
// A ring (an outline) is laid under the glyphs after that, from the text's own coverage dilated by
// its width, so an outlined number is composed like any other.
// The pixels go into the caller's vector, whose room is reused, so once warm a new text costs no
// allocation. Fonts come from FontLibrary; when it closes them everything here is dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// What a label's pixels depend on.
struct TextRequest {
    std::string_view text;
    int pixelSize = 0;
    uint32_t rgb = 0;    // 0xRRGGBB, the label's colour (spans may colour parts of it)
    int wrapWidth = 0;   // pixels; 0: no wrapping
    int horizontal = 0;  // 0 left, 1 centre, 2 right
    bool rich = true;    // <color> spans are read
    int outline = 0;     // pixels of ring round every glyph; 0: none
    uint32_t outlineRgb = 0;
};

class TextCache {
public:
    static TextCache& Get();

    // The text's pixels (ARGB8888, straight alpha, row-major, width x height) as a label shows them:
    // the lines laid out and aligned within the widest, each line's glyphs in its colour. False when
    // there is nothing to show (no font, nothing visible); `out` is then emptied.
    bool Render(const TextRequest& request, std::vector<uint32_t>& out, int& width, int& height);

    // Lays a ring of `rgb` under the pixels: every pixel within `ring` of a covered one takes the
    // covered one's coverage as the ring's, the glyphs drawn over it. The image grows by `ring` on
    // every side.
    void AddRing(int ring, uint32_t rgb, std::vector<uint32_t>& pixels, int& width, int& height);
    static constexpr int kMostRing = 32;

    // The same through shaping alone, as every text is drawn without this cache (what composed texts
    // are checked against).
    static bool Shape(TTF_Font* font, const TextRequest& request, std::vector<uint32_t>& out, int& width, int& height);

    // How the texts asked for since the last Clear were made (for tests and benchmarks).
    struct Counts {
        long long composed = 0, kept = 0, shaped = 0;
    };
    const Counts& counts() const { return counts_; }
    // Forgets every glyph set and kept text (tests; fonts closed).
    void Clear();
    // Whether numbers at this pixel size are composed (builds the size's glyphs if need be).
    bool Composes(int pixelSize);

    static constexpr std::string_view kComposedCharacters = "0123456789+-.,:%!";
    static constexpr int kKeptTexts = 64;
    static constexpr int kKeptPixels = 32768;

    ~TextCache();

private:
    TextCache() = default;
    struct Glyphs;
    struct Kept;
    void Refresh();
    Glyphs* GlyphsFor(TTF_Font* font, int pixelSize);
    static bool Compose(const Glyphs& glyphs, const TextRequest& request, std::vector<uint32_t>& out, int& width,
                        int& height);
    bool RenderPlain(const TextRequest& request, std::vector<uint32_t>& out, int& width, int& height);
    Kept* FindKept(const TextRequest& request);
    void Keep(const TextRequest& request, const std::vector<uint32_t>& pixels, int width, int height);

    std::vector<std::unique_ptr<Glyphs>> glyphs_;  // by pixel size
    std::vector<Kept> kept_;
    std::vector<uint32_t> plain_;      // the text under a ring being laid
    std::vector<uint8_t> ringAlpha_;  // the ring's coverage
    uint64_t clock_ = 0;
    int fontGeneration_ = -1;
    Counts counts_;
};

}  // namespace engine
