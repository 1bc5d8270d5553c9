#pragma once
// A UI image: a sprite, or a plain rectangle of its colour when it has none. The fill amount (0..1,
// NaN reads as 0, values outside are clamped) shows part of it: Horizontal fills from the left edge
// to the right, Radial360 sweeps a full turn around the centre starting at the top (clockwise unless
// fillClockwise is false). FillMethod::None always draws the whole image.
#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/scaled_image_cache.hpp"

namespace engine {

enum class FillMethod { None, Horizontal, Radial360 };

class Image : public ComponentT<Image, Graphic> {
public:
    SpriteRef sprite;
    FillMethod fillMethod = FillMethod::None;
    bool fillClockwise = true;
    // Fits the sprite inside the rect keeping its width-to-height ratio (centred).
    bool preserveAspect = false;
    // Nine-slice drawing: this many sprite pixels at each edge keep their size (one sprite pixel per
    // canvas unit) while the middle stretches, so rounded panels keep round corners at any size.
    // 0 stretches the whole sprite.
    int sliceBorder = 0;
    // The sprite's look (a greyed-out card draws SpriteVariant::Greyscale).
    SpriteVariant variant = SpriteVariant::Normal;

    float fillAmount() const { return fill_; }
    void SetFillAmount(float amount) { fill_ = mathf::Clamp01(amount); }

    void Draw(const UIDrawContext& ctx) override;

    // The pixel rect the image covers after preserveAspect (exposed for tests).
    UIRect DrawRect(const UIRect& pixelRect) const;

private:
    void DrawRadial(const UIDrawContext& ctx, const UIRect& dst, SDL_Color c);
    // `fullWidth`: the rect's width before a horizontal fill narrows it to dst.w.
    void DrawSliced(const UIDrawContext& ctx, const SDL_FRect& dst, float fullWidth, SDL_Texture* tex, SDL_Color c);
    // Draws the look from the UI's ready-made copies, at (x, y) in whole pixels, when it held since the
    // last draw (an image in a tween draws directly); false when it was not drawn.
    bool DrawReadyMade(const UIDrawContext& ctx, const ScaledImageCache::Key& look, float x, float y, SDL_Texture* tex);
    // Draws a nine-sliced look in motion straight into a software frame from the image's own copy,
    // remade in its own room (kept) when the look changes; false when it was not drawn. `roomWidth`: the
    // widest the look gets (the bar filled), in pixels.
    bool DrawOwnLook(const UIDrawContext& ctx, const ScaledImageCache::Key& look, float x, float y, int roomWidth,
                     SDL_Texture* tex);
    float fill_ = 1.f;
    RuntimeOnly<ScaledImageCache::Key> lastLook_;
    // The nine-sliced look last drawn by DrawOwnLook, and in which variant.
    RuntimeOnly<ScaledImageCache::Key> ownLook_;
    RuntimeOnly<SpriteVariant> ownVariant_ = SpriteVariant::Normal;
    RuntimeOnly<bool> ownReady_ = false;
    // The frame its nine-sliced look last changed from an earlier one, and how long after that it is
    // still drawn from its own copy.
    RuntimeOnly<uint64_t> movedFrame_ = uint64_t(0);
    RuntimeOnly<bool> moved_ = false;
    static constexpr uint64_t kOwnLookFrames = 60;
    RuntimeOnly<SpriteRuns> ownRuns_;
};

}  // namespace engine
