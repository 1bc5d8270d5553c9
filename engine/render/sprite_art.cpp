#include "engine/render/sprite_art.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/render/sprite_runs.hpp"

namespace engine {
namespace {

// One texture and the sprites cut from it. The source pixels are kept so the texture can be rebuilt
// for a renderer that comes up later (or a second one in tests).
struct Entry {
    PixelImage image;
    std::vector<std::shared_ptr<Sprite>> sprites;
    SDL_Texture* texture = nullptr;
    int index = -1;  // in Store::sheets
    // The variants' textures, made on first use; a failed one is not tried again until the next rebuild.
    SDL_Texture* variants[kSpriteVariantCount] = {};
    bool variantFailed[kSpriteVariantCount] = {};
    // Each look mirrored left to right, made the same way.
    SDL_Texture* mirrored[kSpriteVariantCount] = {};
    bool mirroredFailed[kSpriteVariantCount] = {};
    // Copies at the scales the screen asked for (ScreenScaledSpriteTexture); a few per strip at most.
    struct ScaledCopy {
        SpriteVariant variant = SpriteVariant::Normal;
        bool mirrored = false;
        float scaleX = 0.f, scaleY = 0.f;  // exactly as asked: a steady sprite asks the same every frame
        ScreenScaleUse use = ScreenScaleUse::Texture;
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Rect> rects;    // by frame, within texture
        // By frame (ScreenScaleUse::Runs). A dropped copy keeps the room of its runs for the next scale
        // made in its place, so a strip whose scales come and go (a sprite pulsing through sizes, a
        // scale idle long enough to be let go) makes copies without allocating once its room has grown.
        std::vector<SpriteRuns> runs;
        bool hasRuns = false;
        bool Made() const { return texture || hasRuns; }
        size_t bytes = 0;
        uint64_t lastFrame = 0;  // the last frame it was asked for
        int streak = 0;          // frames in a row it has been asked for
        bool failed = false;     // too big or not makeable at this scale: not tried again
    };
    // Adding an element may move the others, so a pointer to a ScaledCopy must not be held across
    // an emplace_back. Dropping a copy empties its element but leaves it in place.
    std::vector<ScaledCopy> scaled;
    // Each look as ARGB words (SpriteLookArgb), made on first use.
    std::vector<uint32_t> argb[kSpriteVariantCount];
};

// Sprite::sheet indexes sheets, and the raw pointers there stay good because each Entry is owned
// through a unique_ptr, which does not move the Entry when the map rehashes.
struct Store {
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries;
    std::vector<Entry*> sheets;  // by Sprite::sheet; entries are never removed
    std::unordered_map<std::string, std::shared_ptr<Sprite>> byName;
    SDL_Renderer* renderer = nullptr;
    // The screen-scaled copies: their bytes, the budget, and the pacing of their making and sweeping.
    size_t scaledBytes = 0;
    size_t scaledCount = 0;
    // 96 MiB, counted over the scaled copies only; the base, variant and mirrored textures are
    // outside it.
    size_t scaledBudget = size_t(96) << 20;
    uint64_t buildFrame = 0;
    int buildsThisFrame = 0;
    uint64_t lastSweep = 0;
};

// Built on the first call, so it exists even for a sprite made during static initialisation.
Store& store() {
    static Store s;
    return s;
}

SDL_Texture* BuildTexture(SDL_Renderer* r, const PixelImage& img) {
    // Having no renderer is a normal state, so it gives null without logging; Rebuild then leaves
    // the sprites with null textures.
    if (!r || img.width <= 0 || img.height <= 0) return nullptr;
    // The format of the frame the render system draws into: the software renderer then copies opaque
    // art by plain row stretches instead of converting every pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log::Error(std::string("Sprite surface could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_LockSurface(s);
    // Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5, which is 128. Clamping first keeps an
    // out-of-range channel from spilling into its neighbour in the packed word.
    auto byte = [](float v) { return uint32_t(mathf::Clamp01(v) * 255.f + 0.5f); };
    for (int y = 0; y < img.height; ++y) {
        // The pitch is in bytes and may be wider than the row, so each row is found through it
        // rather than by width.
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < img.width; ++x) {
            Color c = img.pixels[size_t(y) * img.width + x];
            row[x] = byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (!t) {
        log::Error(std::string("Sprite texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// `keepRoom`: the runs' room stays for the next copy in this place (only the budget frees it).
void DropScaledTexture(Entry::ScaledCopy& c, bool keepRoom = true) {
    if (!keepRoom) c.runs = {};
    if (!c.Made()) return;
    if (c.texture) SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
    c.hasRuns = false;
    store().scaledBytes -= c.bytes;
    store().scaledCount -= 1;
    c.bytes = 0;
    c.streak = 0;
}

// Clears everything derived from the strip's pixels, including the failure marks, so the next
// request tries again. The image and the Sprite objects stay, which is what lets Rebuild restore
// handles that others hold.
void DropTextures(Entry& e) {
    for (auto& c : e.scaled) DropScaledTexture(c);
    e.scaled.clear();
    // LookArgb recognises a finished look by its size alone, so new art of the same size would
    // show the old pixels if these were kept.
    for (auto& look : e.argb) look = {};
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    for (int i = 0; i < kSpriteVariantCount; ++i) {
        if (e.variants[i]) SDL_DestroyTexture(e.variants[i]);
        if (e.mirrored[i]) SDL_DestroyTexture(e.mirrored[i]);
        e.variants[i] = e.mirrored[i] = nullptr;
        e.variantFailed[i] = e.mirroredFailed[i] = false;
    }
    // The sprites carry their own copies of the texture pointers, which would dangle after the
    // destruction above.
    for (auto& s : e.sprites) {
        s->texture = nullptr;
        for (auto& v : s->variantTextures) v = nullptr;
        for (auto& v : s->mirroredTextures) v = nullptr;
    }
}

void Rebuild(Entry& e) {
    DropTextures(e);
    e.texture = BuildTexture(store().renderer, e.image);
    for (auto& s : e.sprites) s->texture = e.texture;
}

// Coverage of a pixel by a shape whose signed distance (negative inside) at the pixel centre is d.
float Coverage(float d) { return mathf::Clamp01(0.5f - d); }

// Fills the part of the box that lies inside the image, testing the distance at each pixel's
// centre. Both box corners are inclusive, and the callers pad the box by a pixel so that the soft
// edge is not cut off.
template <class Dist>
void PaintShape(PixelImage& img, int x0, int y0, int x1, int y1, Color color, Dist dist) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, img.width - 1), y1 = std::min(y1, img.height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The edge fades over one pixel: a distance of -0.5 or less gives full cover, 0 gives
            // half and 0.5 or more gives none.
            float cov = Coverage(dist(x + 0.5f, y + 0.5f));
            if (cov > 0.f) img.Blend(x, y, color.WithAlpha(color.a * cov));
        }
}

}  // namespace

// Negative sizes become 0, so the pixel count cannot wrap to a huge value.
PixelImage::PixelImage(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    pixels.assign(size_t(width) * height, fill);
}

// Source-over with colours that are not premultiplied. Pixels outside the image are ignored, which
// lets Draw place an image partly off the edge.
void PixelImage::Blend(int x, int y, Color c) {
    if (!InBounds(x, y) || c.a <= 0.f) return;
    Color& d = pixels[size_t(y) * width + x];
    float a = c.a + d.a * (1.f - c.a);
    if (a <= 0.f) {
        d = Color::Clear();
        return;
    }
    // Dividing by the resulting alpha keeps the colour at full strength: half-transparent red over
    // an empty pixel gives alpha 0.5 and red (1 * 0.5) / 0.5 = 1, not a darkened red.
    d = {(c.r * c.a + d.r * d.a * (1.f - c.a)) / a, (c.g * c.a + d.g * d.a * (1.f - c.a)) / a,
         (c.b * c.a + d.b * d.a * (1.f - c.a)) / a, a};
}

void PixelImage::Draw(const PixelImage& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) Blend(x + i, y + j, src.pixels[size_t(j) * src.width + i]);
}

PixelImage PixelArt(std::initializer_list<std::string_view> rows, const Palette& palette) {
    return PixelArt(std::vector<std::string_view>(rows), palette);
}

// One character is one pixel, and the longest row sets the width. At most one warning is logged
// per image, whichever of the two problems is met first.
PixelImage PixelArt(const std::vector<std::string_view>& rows, const Palette& palette) {
    size_t w = 0;
    for (auto r : rows) w = std::max(w, r.size());
    PixelImage img(int(w), int(rows.size()));
    bool warned = false;
    for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() != w && !warned) {
            log::Warning("Pixel art rows differ in length; short rows are padded with transparent pixels.");
            warned = true;
        }
        for (size_t x = 0; x < rows[y].size(); ++x) {
            char ch = rows[y][x];
            auto it = palette.find(ch);
            // The palette is asked first, so it may give '.' or ' ' a colour; only when it has
            // none do they leave the pixel at the image's fill.
            if (it != palette.end()) {
                img.Set(int(x), int(y), it->second);
            } else if (ch != ' ' && ch != '.') {
                if (!warned) log::Warning(std::string("Pixel art uses a character missing from its palette: '") + ch + "'");
                warned = true;
                // Magenta makes the missing palette entry stand out on screen.
                img.Set(int(x), int(y), Color::Hex(0xff00ff));
            }
        }
    }
    return img;
}

// Integer division repeats each source pixel in a block: with factor 3, target columns 6, 7 and 8
// read source column 2. A factor below 1 counts as 1.
PixelImage Upscale(const PixelImage& img, int factor) {
    factor = std::max(factor, 1);
    PixelImage out(img.width * factor, img.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels[size_t(y) * out.width + x] = img.At(x / factor, y / factor);
    return out;
}

PixelImage FlipHorizontal(const PixelImage& img) {
    PixelImage out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.Set(img.width - 1 - x, y, img.At(x, y));
    return out;
}

void PaintCircle(PixelImage& img, Vec2 c, float r, Color color) {
    PaintShape(img, int(c.x - r - 1), int(c.y - r - 1), int(c.x + r + 1), int(c.y + r + 1), color,
               [&](float x, float y) { return Vec2::Distance({x, y}, c) - r; });
}

// The distance is measured from the ring's centre line. With r 10 and thickness 2 the band runs
// from 9 to 11, and a pixel centred exactly on either edge gets half cover.
void PaintRing(PixelImage& img, Vec2 c, float r, float thickness, Color color) {
    float half = thickness * 0.5f;
    PaintShape(img, int(c.x - r - half - 1), int(c.y - r - half - 1), int(c.x + r + half + 1),
               int(c.y + r + half + 1), color,
               [&](float x, float y) { return std::fabs(Vec2::Distance({x, y}, c) - r) - half; });
}

void PaintEllipse(PixelImage& img, Vec2 c, Vec2 radii, Color color) {
    // Both radii divide below, so a flat ellipse is left undrawn.
    if (radii.x <= 0.f || radii.y <= 0.f) return;
    float scale = std::min(radii.x, radii.y);
    PaintShape(img, int(c.x - radii.x - 1), int(c.y - radii.y - 1), int(c.x + radii.x + 1), int(c.y + radii.y + 1),
               color, [&](float x, float y) {
                   Vec2 q{(x - c.x) / radii.x, (y - c.y) / radii.y};
                   // Scaling by the smaller radius softens the ends of the long axis: with radii 8
                   // and 4, a point 1 pixel past the long end gives (9 / 8 - 1) * 4 = 0.5.
                   return (q.Length() - 1.f) * scale;  // approximate distance, exact enough over one pixel
               });
}

void PaintRoundedRect(PixelImage& img, float x, float y, float w, float h, float cr, Color color) {
    // A corner radius over half the shorter side would make the inner box negative; at exactly
    // half, the ends become semicircles.
    cr = std::clamp(cr, 0.f, std::min(w, h) * 0.5f);
    Vec2 centre{x + w * 0.5f, y + h * 0.5f};
    Vec2 half{w * 0.5f - cr, h * 0.5f - cr};
    PaintShape(img, int(x - 1), int(y - 1), int(x + w + 1), int(y + h + 1), color, [&](float px, float py) {
        Vec2 q{std::fabs(px - centre.x) - half.x, std::fabs(py - centre.y) - half.y};
        Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
        // The first term measures points outside the inner box and the second those inside it. For
        // a 10 by 6 rect with radius 2 the inner half size is (3, 1), so the centre gives q = (-3,
        // -1) and -1 - 2 = -3, its distance to the nearest edge.
        return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - cr;
    });
}

void PaintVerticalGradient(PixelImage& img, Color top, Color bottom) {
    for (int y = 0; y < img.height; ++y) {
        // The last row reaches exactly 1, and an image one row high takes the top colour instead
        // of dividing by zero.
        float t = img.height > 1 ? float(y) / float(img.height - 1) : 0.f;
        Color c = mathf::Lerp(top, bottom, t);
        for (int x = 0; x < img.width; ++x) img.Blend(x, y, c);
    }
}

void PaintSoftGlow(PixelImage& img, Vec2 c, float r, Color color) {
    if (r <= 0.f) return;
    for (int y = std::max(0, int(c.y - r)); y <= std::min(img.height - 1, int(c.y + r)); ++y)
        for (int x = std::max(0, int(c.x - r)); x <= std::min(img.width - 1, int(c.x + r)); ++x) {
            float t = 1.f - Vec2::Distance({x + 0.5f, y + 0.5f}, c) / r;
            // Squaring makes the glow fall off quickly: halfway to the rim it has a quarter of the
            // colour's alpha.
            if (t > 0.f) img.Blend(x, y, color.WithAlpha(color.a * t * t));
        }
}

SpriteRef MakeSprite(const std::string& name, const PixelImage& image, float pixelsPerUnit, Vec2 pivot) {
    auto frames = MakeSpriteFrames(name, {image}, pixelsPerUnit, pivot);
    return frames.front();
}

// Making a name again reuses its Entry and its Sprite objects, so handles taken earlier show the
// new art. Rects and flags are written first and the textures are rebuilt once at the end.
std::vector<SpriteRef> MakeSpriteFrames(const std::string& name, const std::vector<PixelImage>& frames,
                                        float pixelsPerUnit, Vec2 pivot) {
    Store& s = store();
    if (pixelsPerUnit <= 0.f) {
        log::Warning("Sprite '" + name + "' has no positive pixels per unit; 16 is used.");
        pixelsPerUnit = 16.f;
    }
    if (frames.empty()) {
        log::Warning("Sprite '" + name + "' has no frames; an empty one is made.");
        // The frame passed here makes the list non-empty, so this calls itself only once, and
        // callers such as MakeSprite can rely on a first element.
        return MakeSpriteFrames(name, {PixelImage(1, 1)}, pixelsPerUnit, pivot);
    }
    auto& slot = s.entries[name];
    if (!slot) {
        slot = std::make_unique<Entry>();
        slot->index = static_cast<int>(s.sheets.size());
        s.sheets.push_back(slot.get());
    }
    Entry& e = *slot;
    // Frames sit side by side in one strip.
    int w = 0, h = 0;
    for (auto& f : frames) w += f.width, h = std::max(h, f.height);
    e.image = PixelImage(w, h);
    std::vector<SpriteRef> out;
    int x = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        e.image.Draw(frames[i], x, 0);
        if (e.sprites.size() <= i) e.sprites.push_back(std::make_shared<Sprite>());
        Sprite& sp = *e.sprites[i];
        sp.name = frames.size() == 1 ? name : name + "/" + std::to_string(i);
        sp.rect = {x, 0, frames[i].width, frames[i].height};
        // Where the frame lands when the whole strip is mirrored. Frames 4 and 6 wide make a strip
        // of 10: the first moves from x 0 to 10 - 0 - 4 = 6, the second from x 4 to 10 - 4 - 6 =
        // 0.
        sp.mirroredRect = {w - x - frames[i].width, 0, frames[i].width, frames[i].height};
        sp.opaque = std::all_of(frames[i].pixels.begin(), frames[i].pixels.end(),
                                [](const Color& c) { return c.a >= 1.f; });
        sp.pivot = pivot;
        sp.pixelsPerUnit = pixelsPerUnit;
        sp.sheet = e.index;
        sp.frame = static_cast<int>(i);
        s.byName[sp.name] = e.sprites[i];
        out.push_back(e.sprites[i]);
        x += frames[i].width;
    }
    // The bare name of a strip with several frames finds its first frame.
    if (frames.size() > 1) s.byName[name] = e.sprites[0];
    Rebuild(e);
    return out;
}

// Falls back to the normal texture whenever the look cannot be had, so the sprite is still drawn.
// A look is built for the whole strip and its pointer given to each of the strip's sprites, so
// later calls return at the early check.
SDL_Texture* SpriteTexture(const Sprite& sprite, SpriteVariant variant) {
    const int v = static_cast<int>(variant);
    if (variant == SpriteVariant::Normal || sprite.sheet < 0 || v >= kSpriteVariantCount) return sprite.texture;
    if (sprite.variantTextures[v]) return sprite.variantTextures[v];
    Store& s = store();
    if (static_cast<size_t>(sprite.sheet) >= s.sheets.size() || !s.renderer) return sprite.texture;
    Entry& e = *s.sheets[static_cast<size_t>(sprite.sheet)];
    if (!e.texture) return sprite.texture;
    if (!e.variants[v] && !e.variantFailed[v]) {
        e.variants[v] = BuildTexture(s.renderer, variant == SpriteVariant::WhiteSilhouette ? WhiteSilhouette(e.image)
                                                                                         : Greyscale(e.image));
        e.variantFailed[v] = !e.variants[v];
        if (e.variants[v])
            for (auto& sp : e.sprites) sp->variantTextures[v] = e.variants[v];
    }
    return e.variants[v] ? e.variants[v] : sprite.texture;
}

// Unlike SpriteTexture this gives null on failure, because an unmirrored texture would show the
// sprite facing the wrong way; the caller has to flip it by other means. Pair the result with
// mirroredRect, not rect.
SDL_Texture* MirroredSpriteTexture(const Sprite& sprite, SpriteVariant variant) {
    const int v = static_cast<int>(variant);
    if (sprite.sheet < 0 || v < 0 || v >= kSpriteVariantCount) return nullptr;
    if (sprite.mirroredTextures[v]) return sprite.mirroredTextures[v];
    Store& s = store();
    if (static_cast<size_t>(sprite.sheet) >= s.sheets.size() || !s.renderer) return nullptr;
    Entry& e = *s.sheets[static_cast<size_t>(sprite.sheet)];
    if (!e.texture) return nullptr;
    if (!e.mirrored[v] && !e.mirroredFailed[v]) {
        PixelImage look = variant == SpriteVariant::WhiteSilhouette ? WhiteSilhouette(e.image)
                          : variant == SpriteVariant::Greyscale     ? Greyscale(e.image)
                                                                    : e.image;
        e.mirrored[v] = BuildTexture(s.renderer, FlipHorizontal(look));
        e.mirroredFailed[v] = !e.mirrored[v];
        if (e.mirrored[v])
            for (auto& sp : e.sprites) sp->mirroredTextures[v] = e.mirrored[v];
    }
    return e.mirrored[v];
}

namespace {

constexpr float kMinScale = 0.125f, kMaxScale = 32.f;
// Looks, facings and scales of one strip kept at once. A strip every kind of enemy wears (the shields)
// is drawn at the five enemy sizes, facing either way, in its own look and the hit flash's: twenty
// copies in use at once. With fewer places they took each other's places in turn, and each was made
// again, over and over, as long as the fight went on.
constexpr size_t kCopiesPerSheet = 24;
constexpr int kBuildsPerFrame = 6;             // the rest wait for the next frames
constexpr int kMaxScaledSide = 8192;
constexpr uint64_t kSweepEvery = 60;

// Lets go of the copies least recently drawn until `bytes` more fit in the budget (keeping `keep`).
void MakeRoom(Store& s, size_t bytes, const Entry::ScaledCopy* keep) {
    while (s.scaledBytes + bytes > s.scaledBudget) {
        Entry::ScaledCopy* oldest = nullptr;
        for (Entry* e : s.sheets)
            for (auto& c : e->scaled)
                if (c.Made() && &c != keep && (!oldest || c.lastFrame < oldest->lastFrame)) oldest = &c;
        if (!oldest) return;
        DropScaledTexture(*oldest, false);
    }
}

void SweepIdle(Store& s, uint64_t frame) {
    // The second test covers a frame number that has gone backwards: it sweeps at once and starts
    // counting from the new number, instead of waiting for the old one to be reached.
    if (frame < s.lastSweep + kSweepEvery && frame >= s.lastSweep) return;
    s.lastSweep = frame;
    for (Entry* e : s.sheets)
        for (auto& c : e->scaled)
            if (c.Made() && frame > c.lastFrame + kScreenScaleIdleFrames) DropScaledTexture(c);
}

uint32_t Argb(const Color& c) {
    auto byte = [](float v) { return uint32_t(mathf::Clamp01(v) * 255.f + 0.5f); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The strip in a look as ARGB words, made once.
const std::vector<uint32_t>& LookArgb(Entry& e, SpriteVariant variant) {
    // The look indexes the array unchecked, so callers must have ruled out values at or past
    // kSpriteVariantCount.
    std::vector<uint32_t>& look = e.argb[static_cast<int>(variant)];
    if (look.size() == e.image.pixels.size()) return look;
    look.resize(e.image.pixels.size());
    for (size_t i = 0; i < look.size(); ++i) {
        Color px = e.image.pixels[i];
        if (variant == SpriteVariant::WhiteSilhouette) px = {1.f, 1.f, 1.f, px.a};
        else if (variant == SpriteVariant::Greyscale) {
            const float y = 0.299f * px.r + 0.587f * px.g + 0.114f * px.b;
            px = {y, y, y, px.a};
        }
        look[i] = Argb(px);
    }
    return look;
}

// Makes the copy: each frame of the look at the copy's scale by nearest neighbour (mirrored within
// its own place when asked), laid side by side in one texture or kept as runs of pixels.
bool BuildScaledCopy(Store& s, Entry& e, Entry::ScaledCopy& c) {
    const double fx = c.scaleX, fy = c.scaleY;
    c.rects.clear();
    c.rects.reserve(e.sprites.size());  // at once: a copy made for the first time grows each list once
    int width = 0, height = 0;
    for (const auto& sp : e.sprites) {
        // Whole pixels cut as the renderer cuts a scaled copy's size (the small slack for float noise).
        const int w = std::max(1, int(sp->rect.w * fx + 1e-4)), h = std::max(1, int(sp->rect.h * fy + 1e-4));
        c.rects.push_back({width, 0, w, h});
        width += w;
        height = std::max(height, h);
    }
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (width > kMaxScaledSide || height > kMaxScaledSide || bytes > s.scaledBudget / 4) return false;
    MakeRoom(s, bytes, &c);

    const std::vector<uint32_t>& look = LookArgb(e, c.variant);
    // Frame f into `to` (rows `pitch` pixels apart).
    auto scaleFrame = [&](size_t f, uint32_t* to, size_t pitch) {
        const SDL_Rect src = e.sprites[f]->rect;
        const int w = c.rects[f].w, h = c.rects[f].h;
        // The source pixel under the centre of each target pixel, stepped in 16.16 fixed point as the
        // renderer's own scaling steps, so both pick the same pixels.
        const uint32_t incX = (uint32_t(src.w) << 16) / uint32_t(w), incY = (uint32_t(src.h) << 16) / uint32_t(h);
        for (int y = 0; y < h; ++y) {
            const int sy = src.y + int((incY / 2 + uint32_t(y) * incY) >> 16);
            if (sy < 0 || sy >= e.image.height) continue;
            const uint32_t* from = look.data() + size_t(sy) * e.image.width;
            uint32_t* row = to + size_t(y) * pitch;
            for (int x = 0; x < w; ++x) {
                int sx = int((incX / 2 + uint32_t(x) * incX) >> 16);
                sx = src.x + (c.mirrored ? src.w - 1 - sx : sx);
                if (sx >= 0 && sx < e.image.width) row[x] = from[sx];
            }
        }
    };

    if (c.use == ScreenScaleUse::Runs) {
        c.runs.resize(e.sprites.size());
        size_t made = 0;
        for (size_t f = 0; f < e.sprites.size(); ++f) {
            // Into the room of the copy made here before, if any (Build hands the pixels back).
            std::vector<uint32_t> px = std::move(c.runs[f].pixels);
            px.assign(size_t(c.rects[f].w) * c.rects[f].h, 0u);
            scaleFrame(f, px.data(), size_t(c.rects[f].w));
            c.runs[f].Build(c.rects[f].w, c.rects[f].h, std::move(px));
            made += c.runs[f].Bytes();
        }
        c.bytes = made;
        c.hasRuns = true;
    } else {
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surf) {
            log::Error(std::string("A screen-scaled sprite surface could not be made: ") + SDL_GetError());
            return false;
        }
        SDL_LockSurface(surf);
        auto* base = static_cast<uint8_t*>(surf->pixels);
        const size_t pitch = size_t(surf->pitch) / 4;
        for (int y = 0; y < height; ++y) std::fill_n(reinterpret_cast<uint32_t*>(base) + size_t(y) * pitch, width, 0u);
        for (size_t f = 0; f < e.sprites.size(); ++f)
            scaleFrame(f, reinterpret_cast<uint32_t*>(base) + c.rects[f].x, pitch);
        SDL_UnlockSurface(surf);
        c.texture = SDL_CreateTextureFromSurface(s.renderer, surf);
        SDL_FreeSurface(surf);
        if (!c.texture) {
            log::Error(std::string("A screen-scaled sprite texture could not be made: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        c.bytes = bytes;
    }
    s.scaledBytes += c.bytes;
    s.scaledCount += 1;
    return true;
}

}  // namespace

bool ScreenScaledSpriteCopy(const Sprite& sprite, SpriteVariant variant, bool mirrored, float scaleX, float scaleY,
                            ScreenScaleUse use, uint64_t frame, ScreenScaledSprite& out) {
    if (sprite.sheet < 0 || static_cast<int>(variant) >= kSpriteVariantCount) return false;
    // Written so that NaN fails too.
    if (!(scaleX >= kMinScale && scaleX <= kMaxScale && scaleY >= kMinScale && scaleY <= kMaxScale)) return false;
    if (scaleX == 1.f && scaleY == 1.f && use == ScreenScaleUse::Texture) {
        SDL_Texture* t = mirrored ? MirroredSpriteTexture(sprite, variant) : SpriteTexture(sprite, variant);
        if (!t) return false;
        out = {t, mirrored ? sprite.mirroredRect : sprite.rect, nullptr};
        return true;
    }
    Store& s = store();
    if (static_cast<size_t>(sprite.sheet) >= s.sheets.size() || !s.renderer) return false;
    Entry& e = *s.sheets[static_cast<size_t>(sprite.sheet)];
    if (!e.texture || static_cast<size_t>(sprite.frame) >= e.sprites.size()) return false;
    SweepIdle(s, frame);

    Entry::ScaledCopy* c = nullptr;
    for (auto& k : e.scaled)
        if (k.scaleX == scaleX && k.scaleY == scaleY && k.variant == variant && k.mirrored == mirrored && k.use == use) {
            c = &k;
            break;
        }
    if (!c) {
        // A new scale takes a free place, else the place of the strip's least recently asked-for scale
        // not yet made, else of its least recently drawn copy, unless that is still in use.
        if (e.scaled.size() < kCopiesPerSheet) {
            // The strip's first copy takes the room for all its places: a fight meets a strip's scales,
            // facings and looks one by one over its first half minute, and each new place grew the list.
            if (e.scaled.capacity() < kCopiesPerSheet) e.scaled.reserve(kCopiesPerSheet);
            c = &e.scaled.emplace_back();
        } else {
            c = &*std::min_element(e.scaled.begin(), e.scaled.end(), [](const auto& a, const auto& b) {
                if (a.Made() != b.Made()) return !a.Made();
                return a.lastFrame < b.lastFrame;
            });
            if (c->Made() && c->lastFrame + 1 >= frame) return false;
            DropScaledTexture(*c);
        }
        c->variant = variant, c->mirrored = mirrored, c->scaleX = scaleX, c->scaleY = scaleY, c->use = use;
        c->failed = false;
        c->streak = 0;
        c->lastFrame = frame - 1;
    }
    if (c->lastFrame != frame) {
        c->streak = c->lastFrame + 1 == frame ? c->streak + 1 : 1;
        c->lastFrame = frame;
    }
    if (!c->Made()) {
        if (c->failed || c->streak < kScreenScaleStreak) return false;
        if (s.buildFrame != frame) s.buildFrame = frame, s.buildsThisFrame = 0;
        if (s.buildsThisFrame >= kBuildsPerFrame) return false;
        ++s.buildsThisFrame;
        if (!BuildScaledCopy(s, e, *c)) {
            c->failed = true;
            return false;
        }
    }
    const size_t f = static_cast<size_t>(sprite.frame);
    out = {c->texture, c->rects[f], c->hasRuns ? &c->runs[f] : nullptr};
    return true;
}

// Needs no renderer, since it works from the kept pixels. The pointer goes into the strip's cache
// and is invalid once the strip is remade or its textures are dropped.
bool SpriteLookArgb(const Sprite& sprite, SpriteVariant variant, SpriteLookPixels& out) {
    Store& s = store();
    if (sprite.sheet < 0 || static_cast<size_t>(sprite.sheet) >= s.sheets.size() ||
        static_cast<int>(variant) >= kSpriteVariantCount)
        return false;
    Entry& e = *s.sheets[static_cast<size_t>(sprite.sheet)];
    if (e.image.width <= 0 || e.image.height <= 0) return false;
    const std::vector<uint32_t>& look = LookArgb(e, variant);
    out = {look.data(), e.image.width, e.image.height};
    return true;
}

ScreenScaleStats ScreenScaledSpriteStats() { return {store().scaledCount, store().scaledBytes}; }

void SetScreenScaleBudget(size_t bytes) {
    store().scaledBudget = bytes;
    // Applies a smaller budget at once by dropping the copies least recently asked for until the
    // rest fit.
    MakeRoom(store(), 0, nullptr);
}

PixelImage WhiteSilhouette(const PixelImage& img) {
    PixelImage out = img;
    for (Color& c : out.pixels) c = {1.f, 1.f, 1.f, c.a};
    return out;
}

PixelImage Greyscale(const PixelImage& img) {
    PixelImage out = img;
    for (Color& c : out.pixels) {
        float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = {y, y, y, c.a};
    }
    return out;
}

// The result is larger by the thickness on each side. Outline pixels go down first and the image
// is blended over them, so a faint pixel beside a solid one shows the outline through it.
PixelImage Outlined(const PixelImage& img, Color outline, int thickness) {
    const int t = std::max(thickness, 0);
    PixelImage out(img.width + 2 * t, img.height + 2 * t);
    // Called with coordinates up to twice the thickness outside the image, so it relies on At
    // accepting them. Pixels with alpha of 0.5 or less do not count as part of the shape.
    auto visible = [&](int x, int y) { return img.At(x, y).a > 0.5f; };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int sx = x - t, sy = y - t;
            if (visible(sx, sy)) continue;
            bool near = false;
            for (int dy = -t; dy <= t && !near; ++dy)
                for (int dx = -t; dx <= t && !near; ++dx)
                    near = dx * dx + dy * dy <= t * t && visible(sx + dx, sy + dy);
            if (near) out.Set(x, y, outline);
        }
    out.Draw(img, t, t);
    return out;
}

// Reads the kept strip rather than the texture, so it works without a renderer. A sprite that
// belongs to no strip gives an empty image.
PixelImage SpritePixels(const Sprite& sprite) {
    Store& s = store();
    if (sprite.sheet < 0 || static_cast<size_t>(sprite.sheet) >= s.sheets.size()) return {};
    const PixelImage& strip = s.sheets[static_cast<size_t>(sprite.sheet)]->image;
    PixelImage out(sprite.rect.w, sprite.rect.h);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.Set(x, y, strip.At(sprite.rect.x + x, sprite.rect.y + y));
    return out;
}

SpriteRef MakeOutlinedSprite(const std::string& name, const Sprite& source, Color outline, int thickness) {
    PixelImage pixels = SpritePixels(source);
    if (pixels.width <= 0 || pixels.height <= 0) {
        log::Warning("MakeOutlinedSprite: sprite '" + source.name + "' has no pixels to outline; no '" + name + "' is made.");
        return nullptr;
    }
    const int t = std::max(thickness, 0);
    const float w = float(pixels.width), h = float(pixels.height);
    // Keeps the pivot on the same art pixel after the border is added. For a 16-pixel height and
    // thickness 1, a pivot at 0 becomes 1 / 18, one pixel up, where the old bottom edge now lies.
    Vec2 pivot{(source.pivot.x * w + t) / (w + 2 * t), (source.pivot.y * h + t) / (h + 2 * t)};
    return MakeSprite(name, Outlined(pixels, outline, t), source.pixelsPerUnit, pivot);
}

SpriteRef FindSprite(std::string_view name) {
    auto it = store().byName.find(std::string(name));
    return it == store().byName.end() ? nullptr : it->second;
}

// Counts names, not images: a strip of three frames adds four, one per frame and one for the bare
// name.
size_t SpriteCount() { return store().byName.size(); }

// Rebuilds every strip for this renderer, including those made before it existed. Passing the same
// renderer again rebuilds them too.
void CreateSpriteTextures(SDL_Renderer* renderer) {
    Store& s = store();
    if (s.renderer && s.renderer != renderer) ReleaseSpriteTextures(s.renderer);
    s.renderer = renderer;
    // Sweeping and build pacing start afresh, as a new renderer's frame numbers may begin again
    // from a low value.
    s.lastSweep = s.buildFrame = 0;
    for (auto& [name, e] : s.entries) Rebuild(*e);
}

// Call this before the renderer is destroyed: SDL destroys a renderer's textures along with it,
// which would leave the pointers kept here dangling.
void ReleaseSpriteTextures(SDL_Renderer* renderer) {
    Store& s = store();
    // A late release by an earlier renderer must not take down the textures made for the current
    // one.
    if (s.renderer != renderer) return;
    for (auto& [name, e] : s.entries) DropTextures(*e);
    s.renderer = nullptr;
}

}  // namespace engine
