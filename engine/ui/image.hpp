#pragma once
// A UI image: a sprite, or a plain rectangle of its colour when it has none. The fill amount (0..1,
// NaN reads as 0, values outside are clamped) shows part of it: Horizontal fills from the left edge
// to the right, Radial360 sweeps a full turn around the centre starting at the top (clockwise unless
// fillClockwise is false). FillMethod::None always draws the whole image.
#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class FillMethod { None, Horizontal, Radial360 };

class Image : public ComponentT<Image, Graphic> {
public:
    SpriteRef sprite;
    FillMethod fillMethod = FillMethod::None;
    bool fillClockwise = true;
    // Fits the sprite inside the rect keeping its width-to-height ratio (centred).
    bool preserveAspect = false;

    float fillAmount() const { return fill_; }
    void SetFillAmount(float amount) { fill_ = mathf::Clamp01(amount); }

    void Draw(const UIDrawContext& ctx) override;

    // The pixel rect the image covers after preserveAspect (exposed for tests).
    UIRect DrawRect(const UIRect& pixelRect) const;

private:
    void DrawRadial(const UIDrawContext& ctx, const UIRect& dst, SDL_Color c);
    float fill_ = 1.f;
};

}  // namespace engine
