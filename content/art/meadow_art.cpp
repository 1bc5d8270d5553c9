/*
 * Paints the meadow's tiles and props from fixed shapes and a position hash, with no stored state.
 * Since Hash depends on nothing but its arguments, the same call gives the same picture on every
 * run. The props are layered from back to front, dark to light, so the order of the paint calls
 * matters.
 */
#include "content/art/meadow_art.hpp"

namespace content::meadow {
using engine::Color;
using engine::PixelImage;

// Unsigned arithmetic wraps, so negative coordinates and overflow are well defined. The ground
// layout also picks tiles and places props with it, so new constants would rearrange the whole
// meadow.
uint32_t Hash(int x, int y, int salt) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

PixelImage GrassTile(int variant) {
    PixelImage img(16, 16, Color::Hex(0x3e8948));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // As a percentage: 0 to 5 gives a lighter pixel, 6 to 10 a darker one, and the other
            // 89 values keep the base green.
            uint32_t h = Hash(x, y, variant) % 100;
            if (h < 6) img.Set(x, y, Color::Hex(0x4a9a55));
            else if (h < 11) img.Set(x, y, Color::Hex(0x327340));
        }
    // Blades of grass.
    for (int i = 0; i < 4; ++i) {
        // x falls in 1 to 14 and y in 3 to 14, so a blade, which also takes the pixel above, never
        // leaves the tile.
        int x = int(Hash(i, 7, variant) % 14) + 1, y = int(Hash(i, 9, variant) % 12) + 3;
        img.Set(x, y, Color::Hex(0x63c74d));
        img.Set(x, y - 1, Color::Hex(0x63c74d));
    }
    if (variant == 3) img.Set(4, 5, Color::Hex(0xffcd75)), img.Set(11, 10, Color::Hex(0xf4f4f4));  // a few flowers
    return img;
}

PixelImage PathTile() {
    PixelImage img(16, 16, Color::Hex(0xc9a36b));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The salt is fixed, so there is only one path tile.
            uint32_t h = Hash(x, y, 11) % 100;
            if (h < 8) img.Set(x, y, Color::Hex(0xa8845a));
            else if (h < 12) img.Set(x, y, Color::Hex(0xe0c290));
        }
    return img;
}

PixelImage Tree() {
    PixelImage img(48, 64);
    // The trunk comes first so that the crown hides its top.
    engine::PaintRoundedRect(img, 19, 38, 10, 24, 3, Color::Hex(0x5d3a1a));
    engine::PaintRoundedRect(img, 21, 38, 4, 24, 2, Color::Hex(0x7a4f2a));
    engine::PaintCircle(img, {24, 26}, 19, Color::Hex(0x1e4d2b));
    engine::PaintCircle(img, {16, 24}, 12, Color::Hex(0x2e6b3a));
    engine::PaintCircle(img, {31, 20}, 13, Color::Hex(0x2e6b3a));
    engine::PaintCircle(img, {22, 14}, 10, Color::Hex(0x3f8f47));
    engine::PaintCircle(img, {19, 11}, 4, Color::Hex(0x63c74d));
    return img;
}

PixelImage Rock() {
    PixelImage img(24, 16);
    engine::PaintEllipse(img, {12, 9}, {11, 6.5f}, Color::Hex(0x3a4050));
    engine::PaintEllipse(img, {11, 8}, {9.5f, 5.f}, Color::Hex(0x6b7385));
    engine::PaintEllipse(img, {8, 6}, {4, 2}, Color::Hex(0x98a2b5));
    return img;
}

PixelImage Shadow() {
    PixelImage img(20, 8);
    engine::PaintEllipse(img, {10, 4}, {9, 3.2f}, Color::Black().WithAlpha(0.35f));
    return img;
}

PixelImage Glow(Color c) {
    PixelImage img(64, 64);
    engine::PaintSoftGlow(img, {32, 32}, 32, c);
    return img;
}

}  // namespace content::meadow
