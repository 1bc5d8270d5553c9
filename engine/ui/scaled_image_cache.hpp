#pragma once
// Ready-made looks of UI images for the software renderer, which copies a texture at its own size with
// plain row blending but scales or tints it pixel by pixel through a much slower path. An image drawn
// at a size other than its sprite's, or tinted, gets a texture of exactly that size with the tint
// multiplied in, made once from the sprite's pixels and then copied 1:1 (an aura icon over every
// enemy, the touch controls, the HUD's icons). The same look is shared by every image that draws it.
//
// Entries are keyed by (source texture, sprite rect, pixel size, tint); the least recently used ones
// go once the cache holds kDefaultCapacity looks or kDefaultPixelBudget pixels. The UI module owns one
// and serves it only for its render module's renderer when that draws in software. Textures belong to
// the renderer: when the renderer goes first they go with it, so the cache never frees them after.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/sprite.hpp"
#include "engine/render/sprite_runs.hpp"

namespace engine {

class ScaledImageCache {
public:
    struct Key {
        const SDL_Texture* source = nullptr;  // the sprite's texture in the look drawn
        SDL_Rect rect{0, 0, 0, 0};            // the sprite within it
        int width = 0, height = 0;            // pixels drawn
        uint32_t tint = 0;                    // RGBA bytes multiplied in
        // Nine-slice drawing: the border in sprite pixels (0: the whole sprite stretched) and where the
        // inner column and row edges fall, in pixels from the left and top of the drawn rect.
        int border = 0;
        int cuts[4] = {0, 0, 0, 0};  // x1, x2, y1, y2
        bool operator==(const Key& o) const {
            return source == o.source && rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w &&
                   rect.h == o.rect.h && width == o.width && height == o.height && tint == o.tint &&
                   border == o.border && cuts[0] == o.cuts[0] && cuts[1] == o.cuts[1] && cuts[2] == o.cuts[2] &&
                   cuts[3] == o.cuts[3];
        }
    };
    static Key MakeKey(const SDL_Texture* source, const SDL_Rect& rect, int width, int height, SDL_Color tint);
    // A nine-sliced look: `cuts` as in Key.
    static Key MakeSlicedKey(const SDL_Texture* source, const SDL_Rect& rect, int width, int height, SDL_Color tint,
                             int border, const int (&cuts)[4]);

    static constexpr size_t kDefaultCapacity = 512;
    static constexpr size_t kDefaultPixelBudget = 2 * 1024 * 1024;  // 8 MB of texture

    explicit ScaledImageCache(size_t capacity = kDefaultCapacity, size_t pixelBudget = kDefaultPixelBudget);
    ~ScaledImageCache() = default;  // textures are left to their renderer (see the file comment)
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    // The renderer whose textures are cached (null: none). Another renderer drops the old entries
    // without freeing them (they belong to the old renderer).
    void SetRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }

    // The texture of the key's look, made now if it is new; `frame` marks it used (the current frame's
    // looks are never evicted). Null when the sprite has no pixels to make it from (a hand-made
    // sprite), the look is too large for the budget, or no texture could be made: draw directly then.
    SDL_Texture* Get(const Key& key, const Sprite& sprite, SpriteVariant variant, uint64_t frame);
    // The same look as runs of pixels to draw straight into a headless frame (sprite_runs.hpp), made
    // with its texture; null when Get would give null.
    const SpriteRuns* GetRuns(const Key& key, const Sprite& sprite, SpriteVariant variant, uint64_t frame);

    // The pixels of the key's look (ARGB, width x height, row-major) into `out`, reusing its room; the
    // same that Get's texture holds. False when the sprite has no pixels to make it from.
    static bool Compose(const Key& key, const Sprite& sprite, SpriteVariant variant, std::vector<uint32_t>& out);

    size_t size() const { return index_.size(); }
    size_t pixels() const { return pixels_; }
    int madeCount() const { return made_; }  // textures made so far (for tests)

private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        bool used = false;
        SpriteRuns runs;
    };
    Entry* Fetch(const Key& key, const Sprite& sprite, SpriteVariant variant, uint64_t frame);
    SDL_Texture* Make(const Key& key, const Sprite& sprite, SpriteVariant variant, SpriteRuns& runs);
    // Frees least recently used looks (not of this frame) until one of `pixels` more fits.
    bool MakeRoom(size_t pixels, uint64_t frame);
    void Evict(size_t slot);

    size_t capacity_, pixelBudget_;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<size_t> freeSlots_;
    std::unordered_map<Key, size_t, KeyHash> index_;
    size_t pixels_ = 0;
    int made_ = 0;
};

}  // namespace engine
