#pragma once
// Our own sprite art: pixel-art grids (one character per pixel, looked up in a palette), frame
// sequences for animation, and a few vector-shape painters (circle, ring, rounded rect, gradient,
// soft glow) that draw into an RGBA buffer. MakeSprite turns a buffer into a sprite; sprites are kept
// by name, and their textures are (re)made whenever a renderer comes up, so content may build its art
// before the window exists.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

// Straight (not premultiplied) RGBA pixels, row 0 at the top.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<Color> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, Color fill = Color::Clear());
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Color At(int x, int y) const { return InBounds(x, y) ? pixels[size_t(y) * width + x] : Color::Clear(); }
    void Set(int x, int y, Color c) {
        if (InBounds(x, y)) pixels[size_t(y) * width + x] = c;
    }
    // Alpha-blends c over the pixel (what painting a shape on top does).
    void Blend(int x, int y, Color c);
    // Copies another image on top at (x, y), blending by alpha.
    void Draw(const PixelImage& src, int x, int y);
};

// char -> colour; ' ' and '.' are transparent unless the palette says otherwise.
using Palette = std::unordered_map<char, Color>;

// A pixel-art grid: every row must have the same length. Unknown characters become magenta (and a
// warning) so a typo shows up on screen rather than silently vanishing.
PixelImage PixelArt(std::initializer_list<std::string_view> rows, const Palette& palette);
PixelImage PixelArt(const std::vector<std::string_view>& rows, const Palette& palette);
// Nearest-neighbour enlargement (crisp pixel art at a higher texture resolution).
PixelImage Upscale(const PixelImage& img, int factor);
PixelImage FlipHorizontal(const PixelImage& img);

// Vector-shape painters, antialiased over one pixel; coordinates in pixels (row 0 at the top).
void PaintCircle(PixelImage& img, Vec2 centre, float radius, Color color);
void PaintRing(PixelImage& img, Vec2 centre, float radius, float thickness, Color color);
void PaintEllipse(PixelImage& img, Vec2 centre, Vec2 radii, Color color);
void PaintRoundedRect(PixelImage& img, float x, float y, float w, float h, float cornerRadius, Color color);
void PaintVerticalGradient(PixelImage& img, Color top, Color bottom);
// A radial falloff from color at the centre to transparent at radius (for glows and light pools).
void PaintSoftGlow(PixelImage& img, Vec2 centre, float radius, Color color);

// Makes (or remakes, in place, under the same name) a sprite from the image. The pivot is 0..1 from
// the bottom-left. Without a renderer the sprite has its rect but no texture until one comes up.
SpriteRef MakeSprite(const std::string& name, const PixelImage& image, float pixelsPerUnit,
                     Vec2 pivot = {0.5f, 0.5f});
// An animation: all frames share one texture strip; frame i is named "<name>/<i>".
std::vector<SpriteRef> MakeSpriteFrames(const std::string& name, const std::vector<PixelImage>& frames,
                                        float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f});
// The look a sprite is drawn in: the normal texture, or the variant's (made now from the strip's pixels
// if this is its first use). A hand-made sprite, or a variant that cannot be made, gives the normal one.
SDL_Texture* SpriteTexture(const Sprite& sprite, SpriteVariant variant);
// The same look mirrored left to right (the sprite lies at sprite.mirroredRect in it), made once per
// strip on first use; null for a hand-made sprite or when it cannot be made.
SDL_Texture* MirroredSpriteTexture(const Sprite& sprite, SpriteVariant variant);

// A sprite's look enlarged (or shrunk) to the size it takes on screen, so drawing it is a 1:1 copy:
// the software renderer copies 1:1 several times faster than it scales. One copy is made per strip,
// look, mirror, scale (pixels on screen per sprite pixel, exactly as asked) and use, nearest-neighbour
// so the pixel art looks the same, each frame mirrored in its own place. A copy is a texture for the
// renderer, or runs of pixels (sprite_runs.hpp) for drawing straight into a software frame.
enum class ScreenScaleUse : uint8_t { Texture, Runs };
struct SpriteRuns;
struct ScreenScaledSprite {
    SDL_Texture* texture = nullptr;      // Texture
    SDL_Rect rect{0, 0, 0, 0};           // the sprite within texture; its w and h are the size to draw
    const SpriteRuns* runs = nullptr;    // Runs
};
// A scale is only made once it has been asked for in kScreenScaleStreak frames in a row, so a sprite
// whose size tweens every frame never makes a copy per frame; until then (or for a hand-made sprite,
// a scale out of range, a copy that cannot be made) this gives false and the caller scales as usual.
// A texture at scale 1 is the sprite's own (or its mirrored strip). `frame` counts frames: the same
// number for every call of one frame, one more for the next.
inline constexpr int kScreenScaleStreak = 3;
bool ScreenScaledSpriteCopy(const Sprite& sprite, SpriteVariant variant, bool mirrored, float scaleX, float scaleY,
                            ScreenScaleUse use, uint64_t frame, ScreenScaledSprite& out);
// A look of a sprite's whole strip as ARGB words (straight alpha, row-major, `width` per row), for
// drawing straight into a software frame; made once per strip and look on first use and kept with the
// strip. False for a hand-made sprite.
struct SpriteLookPixels {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};
bool SpriteLookArgb(const Sprite& sprite, SpriteVariant variant, SpriteLookPixels& out);

// The scaled copies kept and their size in bytes. Copies not drawn for kScreenScaleIdleFrames frames
// (the old size after a zoom or a window resize) are let go, and when the copies would pass the
// budget the least recently drawn go first.
inline constexpr uint64_t kScreenScaleIdleFrames = 600;
struct ScreenScaleStats {
    size_t copies = 0;
    size_t bytes = 0;
};
ScreenScaleStats ScreenScaledSpriteStats();
void SetScreenScaleBudget(size_t bytes);  // default 96 MiB

// The variants' pixels: every pixel white with its alpha kept; luminance greys with alpha kept.
PixelImage WhiteSilhouette(const PixelImage& img);
PixelImage Greyscale(const PixelImage& img);
// The image grown by `thickness` pixels on each side, with a ring of the colour around every visible
// pixel (alpha above one half) that touches a transparent one, drawn behind the image.
PixelImage Outlined(const PixelImage& img, Color outline, int thickness = 1);
// A sprite's own pixels (empty for a hand-made sprite).
PixelImage SpritePixels(const Sprite& sprite);
// Makes, once, an outlined copy of a sprite under a new name (what chests and benches swap in while
// the player stands close): the same size per pixel, the pivot kept on the same pixel of the art.
// Null, with a warning, for a sprite without pixels.
SpriteRef MakeOutlinedSprite(const std::string& name, const Sprite& source, Color outline, int thickness = 1);

// A sprite made earlier, or null.
SpriteRef FindSprite(std::string_view name);
size_t SpriteCount();

// Called by the render system: make every cached texture for this renderer / drop them before it goes.
void CreateSpriteTextures(SDL_Renderer* renderer);
void ReleaseSpriteTextures(SDL_Renderer* renderer);

}  // namespace engine
