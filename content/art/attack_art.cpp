/*
 * Paints the frames of the normal attacks and passes them to MakeSpriteFrames under "attack/" plus
 * the caller's name. Each function sizes a canvas, paints one image per frame and moves it into a
 * list that becomes the sprites. Sweeps and thrusts work out colour and alpha per pixel from
 * geometry, while arrows and orbs are put together from ready shapes. No function looks for
 * existing sprites first, so each call paints anew.
 */
#include "content/art/attack_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/sprite_art.hpp"

namespace content::attack_art {
using engine::Color;
using engine::PixelImage;

namespace {

Color Mix(Color a, Color b, float t) { return engine::mathf::Lerp(a, b, std::clamp(t, 0.f, 1.f)); }

}  // namespace

// Tests each pixel by angle and distance from the attack's centre, which lies on the left border
// at half height. Nothing behind the centre has a place on the canvas, so a span above 90 degrees
// is cut there.
std::vector<engine::SpriteRef> SweepFrames(const char* name, const Sweep& s, int frames) {
    const float r = s.reach * kPixelsPerUnit;
    const float inner = r * (1.f - s.thickness);
    const float span = s.spanDegrees * engine::mathf::kDeg2Rad;
    const int w = static_cast<int>(std::ceil(r)) + 2;
    // The sine falls again past 90 degrees although the arc has already reached full height, hence
    // the cap. Reach 2 and span 60 give r = 32, half = 28 + 2 = 30 and a canvas of 34 x 60.
    const int half = static_cast<int>(std::ceil(r * std::sin(std::min(span, engine::mathf::kPi / 2)))) + 2;
    const int h = half * 2;
    std::vector<PixelImage> out;
    for (int f = 0; f < frames; ++f) {
        PixelImage img(w, h);
        // The leading edge travels across the arc in the first frames; the last ones fade.
        const float sweepEnd = -span + 2.f * span * std::min(1.f, (f + 1.f) / std::max(1.f, frames - 1.f));
        // With 5 frames the edge stands at -span/2, 0, span/2 and span; the fifth repeats the full
        // arc at 45% alpha.
        const float fade = f == frames - 1 ? 0.45f : 1.f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = x + 0.5f, dy = (half - (y + 0.5f));
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::atan2(dy, dx);
                if (a < -span || a > sweepEnd) continue;
                // The band thins toward both tips of the arc.
                float along = (a + span) / (2.f * span);
                float taper = std::sin(along * engine::mathf::kPi);
                // The tips keep 35% of the band: with r = 32 and thickness 0.5 it is 16 pixels
                // deep in the middle and 5.6 at the ends.
                float bandInner = r - (r - inner) * (0.35f + 0.65f * taper);
                if (d > r || d < bandInner) continue;
                float depth = (d - bandInner) / std::max(1.f, r - bandInner);  // 0 inner, 1 outer
                // Brightest just behind the leading edge.
                float lead = std::clamp(1.f - (sweepEnd - a) / (2.f * span), 0.f, 1.f);
                Color c = Mix(s.edge, s.core, depth);
                c.a *= fade * (0.35f + 0.65f * std::max(lead, depth * 0.8f));
                img.Set(x, y, c);
            }
        out.push_back(std::move(img));
    }
    return engine::MakeSpriteFrames(std::string("attack/") + name, out, kPixelsPerUnit,
                                    {0.f, 0.5f});
}

std::vector<engine::SpriteRef> ThrustFrames(const char* name, float reach, float width, Color edge, Color core,
                                            int frames) {
    const int w = static_cast<int>(std::ceil(reach * kPixelsPerUnit)) + 2;
    // The | 1 makes the height odd, so one row lies exactly on the axis: width 0.5 gives 8 | 1 = 9
    // rows, and row 4 has off = 0.
    const int h = std::max(5, static_cast<int>(std::ceil(width * kPixelsPerUnit)) | 1);
    const float mid = h / 2.f;
    std::vector<PixelImage> out;
    for (int f = 0; f < frames; ++f) {
        PixelImage img(w, h);
        const float length = w * std::min(1.f, (f + 1.f) / std::max(1.f, frames - 1.f));
        const float fade = f == frames - 1 ? 0.45f : 1.f;
        for (int x = 0; x < static_cast<int>(length); ++x) {
            float t = x / std::max(1.f, length);
            // A shaft that widens into a diamond tip over its last fifth.
            float tip = std::clamp((t - 0.8f) / 0.2f, 0.f, 1.f);
            // The shaft grows from 0.175 to 0.455 of mid, then the outline jumps to mid + 0.5 and
            // narrows to 0.5. Since t runs along the current length, even a short early frame has
            // its tip.
            float halfWidth = t < 0.8f ? mid * 0.35f * (0.5f + t) : mid * (1.f - tip) + 0.5f;
            for (int y = 0; y < h; ++y) {
                float off = std::fabs(y + 0.5f - mid);
                if (off > halfWidth) continue;
                Color c = Mix(core, edge, off / std::max(0.5f, halfWidth));
                c.a *= fade * (0.4f + 0.6f * t);
                img.Set(x, y, c);
            }
        }
        out.push_back(std::move(img));
    }
    return engine::MakeSpriteFrames(std::string("attack/") + name, out, kPixelsPerUnit, {0.f, 0.5f});
}

std::vector<engine::SpriteRef> ArrowFrames(const char* name, bool special) {
    const Color shaft = Color::Hex(0xd8c8a8), head = Color::Hex(0xf4f4f4), feather = Color::Hex(0xffffff),
                outline = Color::Hex(0x2a2430);
    std::vector<PixelImage> out;
    for (int f = 0; f < 2; ++f) {
        PixelImage body = engine::PixelArt(
            {"oo..........o...", "off.........ooo.", ".fssssssssssshho", "off.........ooo.", "oo..........o..."},
            {{'o', outline}, {'s', shaft}, {'h', head}, {'f', feather}});
        PixelImage img(special ? 22 : 18, special ? 11 : 7);
        if (special) {
            // Painted before the body so the arrow lies over the glow; 5.5 is the middle of the
            // shaft's row, 3 + 2.
            engine::PaintSoftGlow(img, {13.f, 5.5f}, 7.f + f, Color{1, 1, 1, 0.55f});
            img.Draw(body, 3, 3);
        } else {
            // A faint trail behind the feathers, flickering between the frames.
            for (int x = 0; x < 3; ++x) img.Blend(x, 3, Color{1, 1, 1, (0.15f + 0.15f * f) * (x + 1)});
            img.Draw(body, 2, 1);
        }
        out.push_back(std::move(img));
    }
    return engine::MakeSpriteFrames(std::string("attack/") + name, out, kPixelsPerUnit);
}

std::vector<engine::SpriteRef> OrbFrames(const char* name, Color colour, bool special) {
    const int size = special ? 22 : 14;
    const engine::Vec2 c{size / 2.f, size / 2.f};
    std::vector<PixelImage> out;
    for (int f = 0; f < 2; ++f) {
        PixelImage img(size, size);
        engine::PaintSoftGlow(img, c, size / 2.f, colour.WithAlpha(0.6f));
        engine::PaintCircle(img, c, size * (special ? 0.24f : 0.28f), colour);
        engine::PaintCircle(img, c, size * 0.13f, Color::Hex(0xf8f0ff));
        if (special) engine::PaintRing(img, c, size * 0.42f, 1.2f, colour.WithAlpha(0.9f));
        // Two sparks that swap sides between the frames.
        int s = f == 0 ? 1 : -1;
        // In the small orb (size 14, centre 7) this spark sits at x 12, then x 1, on row 4; the
        // other at x 2, then x 11, on row 10.
        img.Set(static_cast<int>(c.x + s * size * 0.36f), static_cast<int>(c.y - size * 0.2f), Color::Hex(0xffffff));
        img.Set(static_cast<int>(c.x - s * size * 0.3f), static_cast<int>(c.y + size * 0.28f), Color::Hex(0xffffff));
        out.push_back(std::move(img));
    }
    return engine::MakeSpriteFrames(std::string("attack/") + name, out, kPixelsPerUnit);
}

}  // namespace content::attack_art
