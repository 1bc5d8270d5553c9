/*
 * Paints the element icons, the reaction effects and the lightning strips in code, and keeps them
 * as named sprites. The public functions look a sprite up by name first and paint only when it is
 * not found, so names act as cache keys. An icon combines a symbol grid with the element's colour,
 * while effect frames are pure functions of frame index and count. Irregular shapes come from a
 * hash rather than a random source, so repainting gives the same picture.
 */
#include "content/art/element_art.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/render/sprite_art.hpp"

namespace content::element_art {
namespace {

using engine::Color;
using engine::PixelImage;
using engine::SpriteRef;
using engine::Vec2;
using game::ElementType;

Color Mix(Color a, Color b, float t) { return engine::mathf::Lerp(a, b, t); }
Color Lighter(Color c) { return Mix(c, Color::White(), 0.55f); }
Color Darker(Color c) { return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a}; }

// The symbols, drawn in the element's colour ('x'), a lighter ('o') and a darker ('d') shade.
const std::vector<std::string_view>& Symbol(ElementType e) {
    static const std::vector<std::string_view> kBlade = {
        "........oo", ".......oxo", "......oxo.", ".....oxo..", "..d.oxo...",
        "...dxo....", "...dd.....", "..d..d....", ".d........", "d.........",
    };
    static const std::vector<std::string_view> kDrop = {
        "....xx....", "....xx....", "...xxxx...", "...xxxx...", "..xxxxxx..",
        ".xoxxxxxx.", ".xoxxxxxx.", ".xxoxxxxd.", "..xxxxxdd.", "...xxdd...",
    };
    static const std::vector<std::string_view> kFlame = {
        "....x.....", "....xx....", "...xxx..x.", "..xxoxx.x.", "..xxoxxxx.",
        ".xxooxxxx.", ".xxoooxxx.", ".xxoooxxx.", "..xxooxx..", "...xxxx...",
    };
    static const std::vector<std::string_view> kFlake = {
        "....o....", ".o..o..o.", "..o.o.o..", "...oxo...", "ooooxoooo",
        "...oxo...", "..o.o.o..", ".o..o..o.", "....o....",
    };
    static const std::vector<std::string_view> kBolt = {
        "....xxxx", "...xxxx.", "..xxxx..", ".xxxx...", "xxxxxxx.",
        "...xxxx.", "...xxx..", "..xxx...", "..xx....", ".x......",
    };
    static const std::vector<std::string_view> kStone = {
        "...xxxx...", "..xoxxxx..", ".xooxxxxx.", "xxoxxxxxxd", "xxxxxxxxdd",
        ".xxxxxxdd.", "..xxxxdd..", "...xxdd...", "....dd....",
    };
    static const std::vector<std::string_view> kGust = {
        ".....xxx..", "........x.", "oxxxxxxx..", "..........",
        ".oxxxxxxx.", ".........x", "..oxxxx.x.", ".......x..",
    };
    static const std::vector<std::string_view> kLeaf = {
        ".......xxx", ".....xxxxx", "...xxxxoxx", "..xxxxoxxx", ".xxxxoxxx.",
        ".xxxoxxxx.", ".xxoxxxx..", "..oxxxx...", ".o........", "o.........",
    };
    // Physical and Null both end at the blade, and so would an element added without a case here.
    // The grids are static, so the returned reference stays valid.
    switch (e) {
        case ElementType::Undril: return kDrop;
        case ElementType::Fyrel: return kFlame;
        case ElementType::Glacil: return kFlake;
        case ElementType::Voltic: return kBolt;
        case ElementType::Terral: return kStone;
        case ElementType::Zephal: return kGust;
        case ElementType::Sylvar: return kLeaf;
        default: return kBlade;
    }
}

PixelImage Icon(ElementType e) {
    const Color c = ElementColor(e);
    PixelImage img(16, 16);
    engine::PaintCircle(img, {8, 8}, 7.6f, Color::Hex(0x161a24, 0.9f));
    engine::PaintRing(img, {8, 8}, 7.1f, 1.4f, c);
    // The grids use just these three letters besides the dot; a new shade needs its entry here.
    const engine::Palette palette{{'x', c}, {'o', Lighter(c)}, {'d', Darker(c)}};
    const auto& rows = Symbol(e);
    PixelImage symbol = engine::PixelArt(rows, palette);
    // The halves are truncated: a 10-wide symbol starts at 3, the 8-wide bolt at 4, and the 9-wide
    // flake at 3 with 4 pixels left on its right.
    img.Draw(symbol, (16 - symbol.width) / 2, (16 - symbol.height) / 2);
    return img;
}

// Only frame 0 is looked up, and its presence stands for the whole set, so a name must keep the
// same count at each call. The painters divide by count - 1, so count must be at least 2.
std::vector<SpriteRef> CachedFrames(const std::string& name, int count, PixelImage (*paint)(int, int), float ppu) {
    std::vector<SpriteRef> out;
    if (engine::FindSprite(name + "/0")) {
        for (int i = 0; i < count; ++i) out.push_back(engine::FindSprite(name + "/" + std::to_string(i)));
        return out;
    }
    std::vector<PixelImage> frames;
    for (int i = 0; i < count; ++i) frames.push_back(paint(i, count));
    return engine::MakeSpriteFrames(name, frames, ppu);
}

// A thick antialiased segment as a row of discs.
void PaintSegment(PixelImage& img, Vec2 a, Vec2 b, float radius, Color c) {
    const float len = Vec2::Distance(a, b);
    // Discs sit about half a radius apart, but no closer than about half a pixel. An 8-pixel
    // segment of radius 3.4 gets int(8 / 1.7) = 4 steps, so 5 discs. The minimum of 1 step keeps a
    // zero-length segment from dividing by zero.
    const int steps = std::max(1, int(len / std::max(radius * 0.5f, 0.5f)));
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        engine::PaintCircle(img, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, radius, c);
    }
}

// A deterministic wobble so every bolt and crackle has its own shape without a random source.
float Jitter(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so the hash is the same on each platform. The same
    // index and salt give the same value.
    uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(salt) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    // Maps the remainder 0..999 onto -1..1, both ends included; index 0 with salt 0 hashes to 0
    // and gives -1.
    return float(h % 1000) / 999.f * 2.f - 1.f;
}

// The painters' radii are plain numbers that grow to about 24 pixels, half this size. Changing the
// size moves the centre but does not scale the drawing.
constexpr int kEffectSize = 48;
constexpr float kEffectCentre = kEffectSize / 2.f;

PixelImage OverloadFrame(int i, int n) {
    // t runs from 0 on the first frame to 1 on the last, where the fade reaches 0 and nothing is
    // visible. With n = 7, frame 3 has t = 0.5, fade 0.75 and a ring radius of 14.5.
    const float t = float(i) / float(n - 1);
    PixelImage img(kEffectSize, kEffectSize);
    const float fade = 1.f - t * t;
    engine::PaintSoftGlow(img, {kEffectCentre, kEffectCentre}, 10 + 14 * t, Color::Hex(0xff4fd8, 0.9f * fade));
    engine::PaintCircle(img, {kEffectCentre, kEffectCentre}, 9 * (1 - t) + 2, Color::Hex(0xffc46b, 0.95f * fade));
    engine::PaintRing(img, {kEffectCentre, kEffectCentre}, 6 + 17 * t, 3.5f * (1 - t) + 1, Color::Hex(0xff7ae6, fade));
    for (int k = 0; k < 8; ++k) {  // sparks thrown outward
        // 0.785 is about an eighth of a turn. The salt is the same in each frame, so a spark keeps
        // its direction while r grows.
        const float ang = k * 0.785f + 0.3f * Jitter(k, 7);
        const float r = 8 + 15 * t;
        engine::PaintCircle(img, {kEffectCentre + std::cos(ang) * r, kEffectCentre + std::sin(ang) * r}, 1.6f,
                            Color::Hex(0xfff0b0, fade));
    }
    return img;
}

PixelImage SuperconductFrame(int i, int n) {
    const float t = float(i) / float(n - 1);
    PixelImage img(kEffectSize, kEffectSize);
    const float fade = 1.f - t * t;
    engine::PaintSoftGlow(img, {kEffectCentre, kEffectCentre}, 12 + 12 * t, Color::Hex(0x8f7bff, 0.6f * fade));
    engine::PaintRing(img, {kEffectCentre, kEffectCentre}, 5 + 18 * t, 2.5f, Color::Hex(0xc9f2ff, fade));
    engine::PaintRing(img, {kEffectCentre, kEffectCentre}, 3 + 12 * t, 1.5f, Color::Hex(0xb39bff, fade));
    for (int k = 0; k < 6; ++k) {  // little crackles on the ring
        const float ang = k * 1.047f + t * 1.5f;
        const float r = 5 + 18 * t;
        Vec2 p{kEffectCentre + std::cos(ang) * r, kEffectCentre + std::sin(ang) * r};
        // The frame number is the salt here, so the crackles jump from frame to frame. They start
        // on the outer ring because r follows the same 5 + 18 * t; k + 9 gives the y offset its
        // own values.
        Vec2 q{p.x + 3 * Jitter(k, i), p.y + 3 * Jitter(k + 9, i)};
        PaintSegment(img, p, q, 0.8f, Color::Hex(0xffffff, fade));
    }
    return img;
}

PixelImage SwirlFrame(int i, int n) {
    const float t = float(i) / float(n - 1);
    PixelImage img(kEffectSize, kEffectSize);
    // Full strength until the last two frames: with n = 9, frame 7 has 0.55 and frame 8 has 0.25,
    // so the swirl is still visible when it ends.
    const float fade = i < n - 2 ? 1.f : 0.55f - 0.3f * float(i - (n - 2));
    engine::PaintSoftGlow(img, {kEffectCentre, kEffectCentre}, 20, Color::White().WithAlpha(0.35f * fade));
    for (int arm = 0; arm < 3; ++arm) {
        for (int s = 0; s < 26; ++s) {  // an arm spiralling out from the centre
            const float u = float(s) / 25.f;
            // The arms stand a third of a turn apart, each winds 3.6 radians from root to tip, and
            // the whole figure turns 4.5 radians over the animation.
            const float ang = arm * 2.094f + u * 3.6f + t * 4.5f;
            const float r = 3 + u * 19;
            engine::PaintCircle(img, {kEffectCentre + std::cos(ang) * r, kEffectCentre + std::sin(ang) * r},
                                2.4f - 1.4f * u, Color::White().WithAlpha(fade * (1.f - 0.5f * u)));
        }
    }
    return img;
}

PixelImage HitFlashFrame(int i, int n) {
    const float t = float(i) / float(n - 1);
    PixelImage img(24, 24);
    const float fade = 1.f - 0.8f * t;
    engine::PaintSoftGlow(img, {12, 12}, 11 - 4 * t, Color::Hex(0xffe45c, 0.9f * fade));
    // The cross shrinks from 10 to 5 pixels an arm, and the diagonals follow at 0.6 of that along
    // each axis.
    const float arm = 10 - 5 * t;
    PaintSegment(img, {12 - arm, 12}, {12 + arm, 12}, 1.2f, Color::Hex(0xffffff, fade));
    PaintSegment(img, {12, 12 - arm}, {12, 12 + arm}, 1.2f, Color::Hex(0xffffff, fade));
    PaintSegment(img, {12 - arm * 0.6f, 12 - arm * 0.6f}, {12 + arm * 0.6f, 12 + arm * 0.6f}, 0.8f, Color::Hex(0xfff6c0, fade));
    PaintSegment(img, {12 - arm * 0.6f, 12 + arm * 0.6f}, {12 + arm * 0.6f, 12 - arm * 0.6f}, 0.8f, Color::Hex(0xfff6c0, fade));
    return img;
}

PixelImage Bolt(int variant) {
    PixelImage img(64, 16);
    // A jagged path across the strip, with a forked spur; glow first, then the white-hot core.
    Vec2 pts[9];
    // Both ends are pinned to the middle row, so the bolt starts and finishes at the same height
    // whatever the variant; inner points swing up to 5.5 pixels either way.
    for (int k = 0; k < 9; ++k) pts[k] = {k * 63.f / 8.f, 8 + (k == 0 || k == 8 ? 0 : 5.5f * Jitter(k, variant))};
    // Each layer covers the whole path before the next begins; layering segment by segment would
    // lay a glow over the previous segment's core.
    for (int k = 0; k < 8; ++k) PaintSegment(img, pts[k], pts[k + 1], 3.4f, Color::Hex(0x9d6bff, 0.45f));
    for (int k = 0; k < 8; ++k) PaintSegment(img, pts[k], pts[k + 1], 1.9f, Color::Hex(0xfff3a0));
    for (int k = 0; k < 8; ++k) PaintSegment(img, pts[k], pts[k + 1], 0.7f, Color::White());
    // Stays within 2..6 for variants from 0 up, so the spur leaves an inner point and its 6 pixels
    // fit in the strip.
    const int fork = 2 + variant % 5;
    PaintSegment(img, pts[fork], {pts[fork].x + 6, pts[fork].y + 5 * Jitter(fork, variant + 3)}, 0.7f,
                 Color::Hex(0xfff3a0, 0.9f));
    return img;
}

}  // namespace

Color ElementColor(ElementType element) {
    switch (element) {
        case ElementType::Physical: return Color::Hex(0xc8ccd6);
        case ElementType::Undril: return Color::Hex(0x4fa3ff);
        case ElementType::Fyrel: return Color::Hex(0xff6a3d);
        case ElementType::Glacil: return Color::Hex(0xa8ecff);
        case ElementType::Voltic: return Color::Hex(0xc77dff);
        case ElementType::Terral: return Color::Hex(0xe0a84a);
        case ElementType::Zephal: return Color::Hex(0x5fe0b0);
        case ElementType::Sylvar: return Color::Hex(0x86d94f);
        // Null falls through to white, as does a value without a case.
        case ElementType::Null: break;
    }
    return Color::White();
}

std::vector<SpriteRef> AuraIcons() {
    static const char* kNames[] = {"AuraIcon_Physical", "AuraIcon_Undril", "AuraIcon_Fyrel", "AuraIcon_Glacil",
                                   "AuraIcon_Voltic",   "AuraIcon_Terral", "AuraIcon_Zephal", "AuraIcon_Sylvar"};
    std::vector<SpriteRef> out;
    // The enum value indexes both the names and the returned list, so the order of kNames must
    // follow ElementType up to Sylvar.
    for (int v = 0; v <= static_cast<int>(ElementType::Sylvar); ++v) {
        SpriteRef s = engine::FindSprite(kNames[v]);
        out.push_back(s ? s : engine::MakeSprite(kNames[v], Icon(static_cast<ElementType>(v)), 16));
    }
    return out;
}

// The count is also the n the painter divides by, so changing it resamples the same animation
// instead of cutting it short.
std::vector<SpriteRef> OverloadFrames() { return CachedFrames("OverloadBlast", 7, OverloadFrame, 16); }
std::vector<SpriteRef> SuperconductFrames() { return CachedFrames("SuperconductRing", 7, SuperconductFrame, 16); }
std::vector<SpriteRef> SwirlFrames() { return CachedFrames("SwirlSpiral", 9, SwirlFrame, 16); }
std::vector<SpriteRef> HitFlashFrames() { return CachedFrames("VolticHitFlash", 5, HitFlashFrame, 16); }

std::vector<engine::LineMaterial> ChainMaterials() {
    std::vector<engine::LineMaterial> out;
    for (int v = 0; v < 4; ++v) {
        const std::string name = "VolticChainBolt" + std::to_string(v);
        SpriteRef s = engine::FindSprite(name);
        // Each variant is looked up on its own, and its number seeds the jitter, which gives the
        // strips different shapes.
        if (!s) s = engine::MakeSprite(name, Bolt(v), 16);
        // Drawn over the ground, not added to it, so the bolt keeps its yellow on any grass; every
        // other frame a little paler, so the line visibly flickers.
        out.push_back({s, v % 2 ? Color::Hex(0xfff8e0, 0.85f) : Color::White(), false});
    }
    return out;
}

}  // namespace content::element_art
