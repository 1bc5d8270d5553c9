// Where labels get their text's pixels: numbers composed from glyphs and texts kept from an earlier
// shaping must be the very pixels shaping gives, in any font.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/font_library.hpp"
#include "engine/ui/text_cache.hpp"

namespace {

using engine::TextCache;
using engine::TextRequest;

#define REQUIRE_FONT() \
    if (!engine::FontLibrary::Get().Available()) GTEST_SKIP() << "no font installed"

struct Pixels {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    bool drawn = false;
};

Pixels Rendered(const TextRequest& r) {
    Pixels p;
    p.drawn = TextCache::Get().Render(r, p.argb, p.width, p.height);
    return p;
}

Pixels Shaped(const TextRequest& r) {
    Pixels p;
    p.drawn = TextCache::Shape(engine::FontLibrary::Get().Font(r.pixelSize), r, p.argb, p.width, p.height);
    return p;
}

void ExpectSame(const Pixels& got, const Pixels& shaped, const std::string& what) {
    ASSERT_TRUE(shaped.drawn) << what;
    ASSERT_TRUE(got.drawn) << what;
    ASSERT_EQ(got.width, shaped.width) << what;
    ASSERT_EQ(got.height, shaped.height) << what;
    size_t differing = 0;
    for (size_t i = 0; i < got.argb.size(); ++i) differing += got.argb[i] != shaped.argb[i];
    EXPECT_EQ(differing, 0u) << what;
}

// Numbers as the game shows them (damage, criticals, heals, the timer, percentages) at the damage
// numbers' sizes and others, in several colours: composed, and the same pixels as shaped. A number too
// wide for its wrap width is shaped (broken per character) instead.
TEST(TextCache, ComposedNumbersAreThePixelsShapingGives) {
    REQUIRE_FONT();
    TextCache& cache = TextCache::Get();
    const bool gameFont = engine::FontLibrary::Get().path().string().find("wqy-microhei") != std::string::npos;
    for (int size : {12, 35, 52, 81}) {
        if (!cache.Composes(size)) {
            EXPECT_FALSE(gameFont) << "the game's font sets its digits one after another at " << size << " px";
            continue;
        }
        for (const char* text : {"0", "7", "57", "57!", "100", "1234567", "+12", "-3", "0.5", "12:05", "99%", "1,000"})
            for (uint32_t rgb : {0xffffffu, 0xff6a3du, 0x7fd4ffu}) {
                const TextRequest r{text, size, rgb, 0, 1, true};
                const long long composed = cache.counts().composed;
                ExpectSame(Rendered(r), Shaped(r), std::string(text) + " at " + std::to_string(size) + " px");
                EXPECT_EQ(cache.counts().composed, composed + 1) << text;
            }
        const TextRequest narrow{"1234567", size, 0xffffffu, size, 1, true};
        const long long composed = cache.counts().composed;
        const Pixels wrapped = Rendered(narrow);
        ExpectSame(wrapped, Shaped(narrow), "wrapped at " + std::to_string(size) + " px");
        EXPECT_GT(wrapped.height, Rendered({"1234567", size, 0xffffffu, 0, 1, true}).height) << "several lines";
        EXPECT_EQ(cache.counts().composed, composed + 1) << "only the unwrapped one is composed";
    }
}

// Another font (this one kerns and may place its digits otherwise): whatever it composes or not, every
// text comes out as shaping makes it; the game's font is back afterwards.
TEST(TextCache, AnyFontGivesWhatShapingGives) {
    const char* other = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    engine::FontLibrary::Get().OverridePath(std::string(other));
    if (!engine::FontLibrary::Get().Available()) {
        engine::FontLibrary::Get().OverridePath(std::nullopt);
        GTEST_SKIP() << "no " << other;
    }
    for (int size : {14, 35, 52})
        for (const char* text : {"1", "17", "71!", "1111", "407", "-1.5", "12:01", "AV Tea", "Vaporize"}) {
            const TextRequest r{text, size, 0xe0c050u, 0, 1, true};
            ExpectSame(Rendered(r), Shaped(r), std::string(text) + " at " + std::to_string(size) + " px");
        }
    engine::FontLibrary::Get().OverridePath(std::nullopt);
    EXPECT_TRUE(engine::FontLibrary::Get().Available());
}

// A text that is not a number is shaped once and then kept: asked again (a pooled reaction label going
// back to "Melt"), it is the same pixels without shaping. The least recently used goes when room runs out,
// and a text too large to keep is shaped every time.
TEST(TextCache, OtherTextsAreShapedOnceAndKept) {
    REQUIRE_FONT();
    TextCache& cache = TextCache::Get();
    cache.Clear();
    const TextRequest melt{"Melt", 29, 0xff0000u, 0, 1, true}, vaporize{"Vaporize", 29, 0x0000ffu, 0, 1, true};
    const Pixels first = Rendered(melt);
    Rendered(vaporize);
    EXPECT_EQ(cache.counts().shaped, 2);
    ExpectSame(Rendered(melt), first, "Melt again");
    Rendered(vaporize);
    EXPECT_EQ(cache.counts().shaped, 2);
    EXPECT_EQ(cache.counts().kept, 2);
    // Another colour is another text.
    Rendered({"Melt", 29, 0x00ff00u, 0, 1, true});
    EXPECT_EQ(cache.counts().shaped, 3);

    for (int i = 0; i < TextCache::kKeptTexts; ++i) Rendered({"Filler " + std::to_string(i), 29, 0xffffffu, 0, 1, true});
    const long long shaped = cache.counts().shaped;
    Rendered(melt);
    EXPECT_EQ(cache.counts().shaped, shaped + 1) << "the oldest went to make room";

    const std::string page(300, 'W');  // far more pixels than a kept text may have
    const TextRequest large{page, 40, 0xffffffu, 0, 1, true};
    Rendered(large);
    Rendered(large);
    EXPECT_EQ(cache.counts().shaped, shaped + 3);
}

// A ring lays the outline colour under the glyphs: a disc of its radius round every covered pixel, of
// twice its coverage (the half-covered rim of a stroke gets a solid ring), the glyph itself on top, the
// image grown on every side.
TEST(TextCache, ARingIsADiscOfTheOutlineColourUnderTheGlyphs) {
    TextCache& cache = TextCache::Get();
    struct Case {
        uint32_t glyph;   // the one pixel's ARGB
        int ring;
        uint32_t centre;  // what the pixel becomes
    };
    const Case cases[] = {
        {0xffffffffu, 2, 0xffffffffu},  // a covered glyph hides the ring
        {0x80ffffffu, 2, 0xff808080u},  // half covered: half white over the black ring
        {0x40ffffffu, 1, 0xa0666666u},  // a faint rim: a ring of twice its coverage under it
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels{c.glyph};
        int w = 1, h = 1;
        cache.AddRing(c.ring, 0x000000u, pixels, w, h);
        const int side = 1 + 2 * c.ring;
        ASSERT_EQ(w, side);
        ASSERT_EQ(h, side);
        ASSERT_EQ(pixels.size(), size_t(side * side));
        EXPECT_EQ(pixels[size_t(c.ring * side + c.ring)], c.centre) << std::hex << c.glyph;
        const uint32_t ringAlpha = std::min<uint32_t>(255, (c.glyph >> 24) * 2);
        EXPECT_EQ(pixels[size_t(c.ring)], ringAlpha << 24) << "the top of the disc is the ring's colour";
        EXPECT_EQ(pixels[size_t(c.ring * side)], ringAlpha << 24) << "so is its left end";
        if (c.ring >= 2) {
            EXPECT_EQ(pixels[0], 0u) << "a disc leaves the corners clear";
        }
    }
    // Nothing covered, nothing ringed; the image still grows so the text stays where it was.
    std::vector<uint32_t> clear{0x00ffffffu, 0x00ffffffu};
    int w = 2, h = 1;
    cache.AddRing(3, 0x000000u, clear, w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 7);
    EXPECT_TRUE(std::all_of(clear.begin(), clear.end(), [](uint32_t p) { return p == 0; }));
}

}  // namespace
