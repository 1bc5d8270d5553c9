/*
 * Scales, nine-slices and tints a sprite on the CPU, and keeps the result as a texture and as
 * pixel runs for repeated drawing. Get and GetRuns both go through Fetch, which returns a held
 * entry or clears space with MakeRoom, builds the look with Make and records it. Entries live in a
 * slot vector, the index maps a key to its slot, and evicted slots wait in a free list. A renderer
 * must be set before anything can be fetched, and the frame number passed in must grow, since
 * eviction order and the protection of looks in use rest on it.
 */
#include "engine/ui/scaled_image_cache.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/render/sprite_art.hpp"

namespace engine {

// The tint is packed with red in the top byte and alpha in the lowest, the order Compose unpacks:
// r 255, g 128, b 0, a 255 gives 0xff8000ff.
ScaledImageCache::Key ScaledImageCache::MakeKey(const SDL_Texture* source, const SDL_Rect& rect, int width, int height,
                                                SDL_Color tint) {
    Key k;
    k.source = source;
    k.rect = rect;
    k.width = width;
    k.height = height;
    k.tint = uint32_t(tint.r) << 24 | uint32_t(tint.g) << 16 | uint32_t(tint.b) << 8 | tint.a;
    return k;
}

ScaledImageCache::Key ScaledImageCache::MakeSlicedKey(const SDL_Texture* source, const SDL_Rect& rect, int width,
                                                      int height, SDL_Color tint, int border, const int (&cuts)[4]) {
    Key k = MakeKey(source, rect, width, height, tint);
    k.border = border;
    for (int i = 0; i < 4; ++i) k.cuts[i] = cuts[i];
    return k;
}

size_t ScaledImageCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.source);
    // Fields are cast to 32 bits unsigned before they are paired, so a negative value cannot
    // sign-extend over the other half of the word.
    auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(uint64_t(uint32_t(k.rect.x)) << 32 | uint32_t(k.rect.y));
    mix(uint64_t(uint32_t(k.rect.w)) << 32 | uint32_t(k.rect.h));
    mix(uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height));
    mix(k.tint);
    mix(uint64_t(uint32_t(k.border)) << 32 | uint32_t(k.cuts[0]));
    mix(uint64_t(uint32_t(k.cuts[1])) << 32 | uint32_t(k.cuts[2]));
    mix(uint32_t(k.cuts[3]));
    return h;
}

// Capacity is at least 1, because with 0 MakeRoom could never succeed. Reserving all the slots up
// front means entries_ never reallocates, so an Entry or runs pointer handed out stays valid until
// that slot is evicted or the renderer changes.
ScaledImageCache::ScaledImageCache(size_t capacity, size_t pixelBudget)
    : capacity_(std::max<size_t>(capacity, 1)), pixelBudget_(pixelBudget) {
    entries_.reserve(capacity_);
    index_.reserve(capacity_);
}

void ScaledImageCache::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    entries_.clear();
    freeSlots_.clear();
    index_.clear();
    pixels_ = 0;
    renderer_ = renderer;
}

SDL_Texture* ScaledImageCache::Get(const Key& key, const Sprite& sprite, SpriteVariant variant, uint64_t frame) {
    Entry* e = Fetch(key, sprite, variant, frame);
    return e ? e->texture : nullptr;
}

const SpriteRuns* ScaledImageCache::GetRuns(const Key& key, const Sprite& sprite, SpriteVariant variant, uint64_t frame) {
    Entry* e = Fetch(key, sprite, variant, frame);
    // The runs are built before the texture, so they can be filled in an entry whose texture
    // failed; testing the texture keeps this in step with Get.
    return e && e->texture ? &e->runs : nullptr;
}

// A hit looks at the key alone and ignores sprite and variant, so callers must pass the pair that
// the key's source and rect describe.
ScaledImageCache::Entry* ScaledImageCache::Fetch(const Key& key, const Sprite& sprite, SpriteVariant variant,
                                                 uint64_t frame) {
    if (!renderer_ || key.width <= 0 || key.height <= 0) return nullptr;
    if (auto it = index_.find(key); it != index_.end()) {
        Entry& e = entries_[it->second];
        e.lastUsed = frame;
        e.used = true;
        return &e;  // a null texture: this look could not be made; it is not tried again
    }
    const size_t pixels = size_t(key.width) * size_t(key.height);
    // A refusal here is not remembered, unlike a failed Make, so the same key is tried again on
    // the next call.
    if (!MakeRoom(pixels, frame)) return nullptr;
    SpriteRuns runs;
    SDL_Texture* texture = Make(key, sprite, variant, runs);
    size_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = entries_.size();
        entries_.push_back({});
    }
    entries_[slot] = {key, texture, frame, true, std::move(runs)};
    index_.emplace(key, slot);
    // A failed look takes up a slot but counts no pixels; Evict subtracts under the same
    // condition, which keeps the total exact.
    if (texture) pixels_ += pixels;
    return &entries_[slot];
}

bool ScaledImageCache::MakeRoom(size_t pixels, uint64_t frame) {
    // Checked before anything is evicted, so an oversized look does not empty the cache for
    // nothing.
    if (pixels > pixelBudget_) return false;
    while (index_.size() >= capacity_ || pixels_ + pixels > pixelBudget_) {
        // The slot count stands for "none found yet". Each eviction scans all slots, and looks
        // already evicted stay gone even if the call ends in false.
        size_t oldest = entries_.size();
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].used && entries_[i].lastUsed != frame &&
                (oldest == entries_.size() || entries_[i].lastUsed < entries_[oldest].lastUsed))
                oldest = i;
        if (oldest == entries_.size()) return false;  // everything held is drawn this frame
        Evict(oldest);
    }
    return true;
}

void ScaledImageCache::Evict(size_t slot) {
    Entry& e = entries_[slot];
    if (e.texture) {
        pixels_ -= size_t(e.key.width) * size_t(e.key.height);
        SDL_DestroyTexture(e.texture);
    }
    // The index entry must go before the slot is reset, since the reset wipes the key used to find
    // it.
    index_.erase(e.key);
    e = {};
    freeSlots_.push_back(slot);
}

bool ScaledImageCache::Compose(const Key& key, const Sprite& sprite, SpriteVariant variant, std::vector<uint32_t>& out) {
    if (key.width <= 0 || key.height <= 0) return false;
    // The strip in the look, as the bytes its texture holds (made once and kept by the sprite art).
    SpriteLookPixels strip;
    if (!SpriteLookArgb(sprite, variant, strip) || sprite.rect.w <= 0 || sprite.rect.h <= 0) return false;
    const int artW = sprite.rect.w, artH = sprite.rect.h;
    // Sampled and tinted as the renderer's scaled copy does: nearest source pixel stepped in 16.16
    // fixed point from half a step in, each channel times the tint / 255. A nine-sliced look is its
    // nine cells, each scaled on its own as it would be drawn.
    const uint32_t tr = key.tint >> 24, tg = (key.tint >> 16) & 0xff, tb = (key.tint >> 8) & 0xff, ta = key.tint & 0xff;
    // Cell edges in the art and in the drawn rect; cell i runs from edge i to edge i + 1. With art
    // 32 wide, border 8, width 100 and cuts 8 and 92, source columns of 8, 16 and 8 pixels fill 8,
    // 84 and 8.
    int sx[4] = {0, artW, artW, artW}, sy[4] = {0, artH, artH, artH};
    int dx[4] = {0, key.width, key.width, key.width}, dy[4] = {0, key.height, key.height, key.height};
    int cells = 1;
    if (key.border > 0) {
        const int b = key.border;
        sx[1] = b, sx[2] = artW - b;
        sy[1] = b, sy[2] = artH - b;
        dx[1] = key.cuts[0], dx[2] = key.cuts[1];
        dy[1] = key.cuts[2], dy[2] = key.cuts[3];
        cells = 3;
    }
    out.assign(size_t(key.width) * size_t(key.height), 0u);
    // A pixel outside the strip reads as transparent, as the sprite's own pixels do there.
    auto at = [&](int x, int y) -> uint32_t {
        const int px = sprite.rect.x + x, py = sprite.rect.y + y;
        if (px < 0 || py < 0 || px >= strip.width || py >= strip.height) return 0u;
        return strip.pixels[size_t(py) * size_t(strip.width) + size_t(px)];
    };
    for (int row = 0; row < cells; ++row)
        for (int col = 0; col < cells; ++col) {
            const int srcW = sx[col + 1] - sx[col], srcH = sy[row + 1] - sy[row];
            const int dstW = dx[col + 1] - dx[col], dstH = dy[row + 1] - dy[row];
            // Also guards the divisions below; a cell skipped here stays transparent from the fill
            // above.
            if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) continue;
            // Shrinking 4 pixels to 2 gives a step of 2.0 starting at 1.0, so source pixels 1 and
            // 3 are taken; growing 2 to 4 steps by 0.5 from 0.25 and takes 0, 0, 1, 1.
            const uint32_t incx = (uint32_t(srcW) << 16) / uint32_t(dstW);
            const uint32_t incy = (uint32_t(srcH) << 16) / uint32_t(dstH);
            uint32_t posy = incy / 2;
            for (int y = 0; y < dstH; ++y, posy += incy) {
                const int ty = dy[row] + y;
                if (ty < 0 || ty >= key.height) continue;
                const int srcY = sy[row] + std::min(int(posy >> 16), srcH - 1);
                uint32_t* line = out.data() + size_t(ty) * size_t(key.width);
                uint32_t posx = incx / 2;
                for (int x = 0; x < dstW; ++x, posx += incx) {
                    const int tx = dx[col] + x;
                    if (tx < 0 || tx >= key.width) continue;
                    const int srcX = sx[col] + std::min(int(posx >> 16), srcW - 1);
                    const uint32_t c = at(srcX, srcY);
                    // Division truncates: 200 with tint 128 becomes 100, while tint 255 leaves a
                    // channel unchanged. Colour is not multiplied by alpha, which suits the blend
                    // mode Make sets.
                    line[tx] = ((c >> 24) * ta / 255) << 24 | ((c >> 16 & 0xff) * tr / 255) << 16 |
                               ((c >> 8 & 0xff) * tg / 255) << 8 | ((c & 0xff) * tb / 255);
                }
            }
        }
    return true;
}

SDL_Texture* ScaledImageCache::Make(const Key& key, const Sprite& sprite, SpriteVariant variant, SpriteRuns& runs) {
    std::vector<uint32_t> pixels;
    if (!Compose(key, sprite, variant, pixels)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log::Warning(std::string("A scaled UI image could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_LockSurface(s);
    // Copied row by row because the surface's pitch may be wider than its pixels.
    for (int y = 0; y < key.height; ++y)
        std::copy_n(pixels.data() + size_t(y) * size_t(key.width), key.width,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch)));
    SDL_UnlockSurface(s);
    // Takes the pixel buffer over, so it has to follow the copy into the surface.
    runs.Build(key.width, key.height, std::move(pixels));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!t) {
        log::Warning(std::string("A scaled UI image texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++made_;
    return t;
}

}  // namespace engine
