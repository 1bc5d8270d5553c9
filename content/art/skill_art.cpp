/*
 * Paints the skills' icons and world sprites and keeps one sprite for each name. Each public
 * function hands Cached a name, a paint callback, a scale and sometimes a pivot; the callback runs
 * only when no sprite of that name exists yet. So a name has to stand for everything that changes
 * the picture, usually by a prefix and the element. The painters work in image pixels with y
 * growing downward, and later strokes cover earlier ones, so the order of the paint calls matters.
 */
#include "content/art/skill_art.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "content/art/element_art.hpp"
#include "engine/render/sprite_art.hpp"

namespace content {

namespace {

using engine::Color;
using engine::PixelImage;
using engine::Vec2;
using game::ElementType;
using element_art::ElementColor;

// The sprites' names; Null (and anything outside the enum) shares Physical's.
std::string SpriteSuffix(ElementType e) {
    const size_t i = game::ElementIndex(e);
    return std::string(game::kElementTypeNames[i < game::ElementIndex(ElementType::Null) ? i : 0]);
}

Color Mix(Color a, Color b, float t) { return engine::mathf::Lerp(a, b, t); }
Color Light(Color c) { return Mix(c, Color::White(), 0.55f); }
Color Dark(Color c) { return Mix(c, Color::Hex(0x10121c), 0.55f); }

// Paints a thick line from a to b (round ends).
void PaintLine(PixelImage& img, Vec2 a, Vec2 b, float width, Color c) {
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    // Two steps per pixel of length leave no gaps: the flower's 17-pixel stem gets 34 steps, so 35
    // circles. At least one step is kept, or a line whose ends coincide would divide zero by zero
    // below.
    const int steps = std::max(1, static_cast<int>(len * 2));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        engine::PaintCircle(img, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, width * 0.5f, c);
    }
}

// An arc of a ring from angle a0 to a1 (degrees, 0 = +x, counter-clockwise on screen).
void PaintArc(PixelImage& img, Vec2 centre, float radius, float width, float a0, float a1, Color c) {
    // One circle every 2 degrees: at radius 20 they lie about 0.7 pixels apart and merge into a
    // band, but a much larger radius would need a finer step. With a0 greater than a1 nothing is
    // drawn.
    for (float a = a0; a <= a1; a += 2.f) {
        const float r = a * engine::mathf::kDeg2Rad;
        engine::PaintCircle(img, {centre.x + radius * std::cos(r), centre.y - radius * std::sin(r)}, width * 0.5f, c);
    }
}

// Four arms leave the centre at right angles. The parameter inner is the arms' full width, not a
// radius, and the round ends push each tip out to outer + inner / 2.
void PaintStar(PixelImage& img, Vec2 c, float outer, float inner, Color col) {
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * 90.f * engine::mathf::kDeg2Rad;
        PaintLine(img, c, {c.x + outer * std::cos(a), c.y + outer * std::sin(a)}, inner, col);
    }
}

// Draws in the fixed coordinates of the 32 x 32 icon, white for the main shape and a lightened
// element colour for accents. There is no default case, so a value outside the enum leaves the
// badge bare.
void PaintGlyph(PixelImage& img, SkillGlyph glyph, Color el) {
    const Color ink = Color::White();
    const Color hi = Light(el);
    switch (glyph) {
        case SkillGlyph::Strike:
            PaintArc(img, {12, 18}, 11, 4.5f, -40, 80, ink);
            PaintArc(img, {12, 18}, 11, 1.5f, -40, 80, hi);
            break;
        case SkillGlyph::Shot:
            PaintLine(img, {7, 25}, {22, 10}, 4, ink);
            PaintLine(img, {17, 9}, {24, 8}, 3, ink);
            PaintLine(img, {23, 15}, {24, 8}, 3, ink);
            PaintCircle(img, {7, 25}, 3, hi);
            break;
        case SkillGlyph::Orbit:
            engine::PaintRing(img, {16, 16}, 9, 1.5f, hi);
            engine::PaintCircle(img, {16, 7}, 3.5f, ink);
            engine::PaintCircle(img, {24, 20.5f}, 3.5f, ink);
            engine::PaintCircle(img, {8, 20.5f}, 3.5f, ink);
            engine::PaintCircle(img, {16, 16}, 2.5f, hi);
            break;
        case SkillGlyph::Beam:
            engine::PaintCircle(img, {8, 16}, 5, ink);
            engine::PaintRoundedRect(img, 8, 12.5f, 19, 7, 3, ink);
            engine::PaintRoundedRect(img, 9, 14.5f, 17, 3, 1.5f, hi);
            break;
        case SkillGlyph::Bloom:
            engine::PaintRing(img, {16, 16}, 10, 2, ink);
            engine::PaintRing(img, {16, 16}, 5.5f, 2, hi);
            engine::PaintCircle(img, {16, 16}, 2, ink);
            break;
        case SkillGlyph::Heal:
            engine::PaintRing(img, {16, 16}, 11, 1.5f, hi);
            engine::PaintRoundedRect(img, 13, 7, 6, 18, 1.5f, ink);
            engine::PaintRoundedRect(img, 7, 13, 18, 6, 1.5f, ink);
            break;
        case SkillGlyph::Decoy:
            engine::PaintCircle(img, {16, 9}, 4, ink);
            engine::PaintRoundedRect(img, 11, 13, 10, 11, 3, ink);
            PaintLine(img, {7, 15}, {25, 15}, 2.5f, ink);
            PaintStar(img, {24, 24}, 5, 2, hi);
            break;
        case SkillGlyph::Field:
            for (int k = 0; k < 5; ++k) {
                // Subtracting 90 degrees turns the first of the five petals straight up: for k = 0
                // its centre is (16, 8), 6 pixels above the heart at (16, 14).
                const float a = (static_cast<float>(k) * 72.f - 90.f) * engine::mathf::kDeg2Rad;
                engine::PaintCircle(img, {16 + 6 * std::cos(a), 14 + 6 * std::sin(a)}, 3.5f, ink);
            }
            engine::PaintCircle(img, {16, 14}, 3, hi);
            PaintLine(img, {16, 20}, {16, 27}, 2, ink);
            break;
    }
}

// A repeated name returns the first call's sprite, whatever paint, ppu or pivot comes with it. The
// callback runs before this returns and is not stored, which is why callers may capture their
// arguments by reference.
engine::SpriteRef Cached(const std::string& name, const std::function<PixelImage()>& paint, float ppu, Vec2 pivot = {0.5f, 0.5f}) {
    if (engine::SpriteRef s = engine::FindSprite(name)) return s;
    return engine::MakeSprite(name, paint(), ppu, pivot);
}

}  // namespace

// The cache key holds the name but neither glyph nor element, so each name has to stay tied to one
// pair of them; a second pair would get the first one's picture. 32 pixels at 32 per unit make the
// icon one unit wide.
engine::SpriteRef SkillIcon(const std::string& name, SkillGlyph glyph, ElementType element) {
    return Cached("SkillIcon_" + name, [&] {
        const Color el = ElementColor(element);
        PixelImage img(32, 32);
        engine::PaintRoundedRect(img, 1, 1, 30, 30, 7, Dark(el));
        engine::PaintRoundedRect(img, 2.5f, 2.5f, 27, 27, 6, el);
        engine::PaintSoftGlow(img, {16, 13}, 16, Light(el).WithAlpha(0.6f));
        PaintGlyph(img, glyph, el);
        return img;
    }, 32);
}

engine::SpriteRef SlashSprite(ElementType element) {
    return Cached(std::string("SkillSlash_") + SpriteSuffix(element), [&] {
        const Color el = ElementColor(element);
        PixelImage img(40, 48);
        // A crescent opening toward -x, its bulge along +x, so the cut sweeps in front of the character.
        PaintArc(img, {8, 24}, 20, 9, -70, 70, el.WithAlpha(0.55f));
        // Each arc is thinner and shorter than the one below it, so the element colour remains as
        // a border. The widest reaches 20 * sin 70 + 4.5, about 23.3 pixels, from the middle row,
        // just inside the half height of 24.
        PaintArc(img, {8, 24}, 20, 5, -62, 62, Light(el));
        PaintArc(img, {8, 24}, 21, 1.6f, -55, 55, Color::White());
        return img;
    }, 16);
}

engine::SpriteRef BoltSprite(ElementType element) {
    return Cached(std::string("SkillBolt_") + SpriteSuffix(element), [&] {
        const Color el = ElementColor(element);
        PixelImage img(20, 10);
        engine::PaintSoftGlow(img, {13, 5}, 6, el.WithAlpha(0.8f));
        engine::PaintEllipse(img, {11, 5}, {7, 2.2f}, el);
        engine::PaintEllipse(img, {13, 5}, {4, 1.2f}, Color::White());
        return img;
    }, 16);
}

engine::SpriteRef SummonSprite(ElementType element) {
    return Cached(std::string("SkillSummon_") + SpriteSuffix(element), [&] {
        const Color el = ElementColor(element);
        PixelImage img(16, 16);
        engine::PaintSoftGlow(img, {8, 8}, 8, el.WithAlpha(0.7f));
        PaintStar(img, {8, 8}, 7, 2.2f, el);
        engine::PaintCircle(img, {8, 8}, 3.2f, Light(el));
        engine::PaintCircle(img, {8, 8}, 1.6f, Color::White());
        return img;
    }, 16);
}

engine::SpriteRef BeamSprite(ElementType element) {
    return Cached(std::string("SkillBeam_") + SpriteSuffix(element), [&] {
        const Color el = ElementColor(element);
        PixelImage img(96, 16);
        for (int x = 0; x < 96; ++x) {
            // Full strength up to column 84, then a linear fade so the band does not end in a hard
            // edge: column 90 gets 0.5 and column 95 about 0.08.
            const float fade = x > 84 ? 1.f - static_cast<float>(x - 84) / 12.f : 1.f;
            for (int y = 0; y < 16; ++y) {
                // Distance from the middle line, 0 to 1; 7.5 lies between rows 7 and 8, so the
                // band is symmetric. Row 6 gives 0.2 and is white, row 5 gives 0.33 and is light,
                // row 1 gives 0.87 and drops to half alpha.
                const float d = std::fabs(static_cast<float>(y) - 7.5f) / 7.5f;
                Color c = d < 0.3f ? Color::White() : d < 0.6f ? Light(el) : el;
                c.a = (d < 0.85f ? 1.f : 0.5f) * fade;
                img.Set(x, y, c);
            }
        }
        return img;
    }, 16, {0.f, 0.5f});
}

engine::SpriteRef ChargeRingSprite() {
    return Cached("SkillChargeRing", [] {
        PixelImage img(48, 48);
        engine::PaintRing(img, {24, 24}, 21, 5, Color::White());
        return img;
    }, 16);
}

engine::SpriteRef EmittingMarkSprite() {
    return Cached("SkillEmittingMark", [] {
        PixelImage img(16, 16);
        PaintStar(img, {8, 8}, 7, 2.5f, Color::White());
        return img;
    }, 16);
}

engine::SpriteRef AreaSprite(ElementType element, bool heal) {
    // The prefix keeps the plain and the healing disc of one element apart in the cache. At 32
    // pixels per unit the disc's image is 2 units wide.
    return Cached(std::string(heal ? "SkillSpring_" : "SkillArea_") + SpriteSuffix(element), [&] {
        const Color el = ElementColor(element);
        PixelImage img(64, 64);
        engine::PaintSoftGlow(img, {32, 32}, 31, el.WithAlpha(0.55f));
        engine::PaintRing(img, {32, 32}, 29, 3, Light(el).WithAlpha(0.9f));
        engine::PaintRing(img, {32, 32}, 18, 1.5f, el.WithAlpha(0.7f));
        if (heal) {
            for (Vec2 p : {Vec2{22, 26}, Vec2{40, 20}, Vec2{34, 40}, Vec2{18, 40}, Vec2{46, 36}}) {
                engine::PaintRoundedRect(img, p.x - 1, p.y - 4, 2, 8, 1, Color::White());
                engine::PaintRoundedRect(img, p.x - 4, p.y - 1, 8, 2, 1, Color::White());
            }
        }
        return img;
    }, 32);
}

engine::SpriteRef DecoySprite() {
    return Cached("SkillBramblejack", [] {
        const engine::Palette pal{{'k', Color::Hex(0x1a1c2c)}, {'b', Color::Hex(0x7a4a2a)}, {'l', Color::Hex(0xa8703c)},
                                  {'g', Color::Hex(0x4f9a3a)}, {'G', Color::Hex(0x8fd45a)}, {'r', Color::Hex(0xff6b2c)},
                                  {'y', Color::Hex(0xffd060)}};
        return engine::PixelArt({
            "......gGg.......",
            "....gGkkkGg.....",
            "...gkkbbbkkg....",
            "...kblyblybk....",
            "...kbbbbbbbk....",
            "..g.kbrrrbk.g...",
            ".gG..kkkkk..Gg..",
            "..kkkbbbbbkkk...",
            ".kbllbbbbbllbk..",
            ".kbk.kbbbk.kbk..",
            "..g..kbbbk..g...",
            ".....kbbbk......",
            "....kbk.kbk.....",
            "....kbk.kbk.....",
            "...gkbk.kbkg....",
            "...kkk...kkk....",
        }, pal);
    }, 12, {0.5f, 0.f});
}

engine::SpriteRef ExplosionSprite() {
    return Cached("SkillExplosion", [] {
        PixelImage img(64, 64);
        engine::PaintSoftGlow(img, {32, 32}, 31, Color::Hex(0xff6b2c, 0.8f));
        engine::PaintCircle(img, {32, 32}, 17, Color::Hex(0xffb347));
        engine::PaintCircle(img, {32, 32}, 9, Color::Hex(0xfff1b8));
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 45.f * engine::mathf::kDeg2Rad;
            // The rays start at radius 14, inside the disc of radius 17, so no gap opens between
            // them. They end at 27, which leaves room for the round tips within the image.
            PaintLine(img, {32 + 14 * std::cos(a), 32 + 14 * std::sin(a)}, {32 + 27 * std::cos(a), 32 + 27 * std::sin(a)}, 3,
                      Color::Hex(0xffd060));
        }
        return img;
    }, 16);
}

engine::SpriteRef FlowerSprite() {
    return Cached("SkillThornspark", [] {
        const Color v = ElementColor(ElementType::Voltic);
        PixelImage img(24, 32);
        // Stem and leaves come first so that the petals painted next cover the stem's top end. The
        // stem runs down to row 31, the image's last, where the pivot is.
        PaintLine(img, {12, 31}, {12, 14}, 2.5f, Color::Hex(0x3f7d35));
        PaintLine(img, {12, 24}, {6, 19}, 2, Color::Hex(0x4f9a3a));
        PaintLine(img, {12, 21}, {18, 17}, 2, Color::Hex(0x4f9a3a));
        for (int k = 0; k < 5; ++k) {
            const float a = (static_cast<float>(k) * 72.f - 90.f) * engine::mathf::kDeg2Rad;
            engine::PaintCircle(img, {12 + 5.5f * std::cos(a), 9 + 5.5f * std::sin(a)}, 4, v);
        }
        engine::PaintCircle(img, {12, 9}, 3.2f, Color::Hex(0xfff1b8));
        PaintLine(img, {11, 7}, {13, 10}, 1.2f, v);
        return img;
    }, 16, {0.5f, 0.f});
}

}  // namespace content
