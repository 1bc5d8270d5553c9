#pragma once
// Base of everything a canvas draws (Image, Label). A graphic has a colour (with alpha), a tint that
// buttons drive for their hover and press looks (multiplied in, so the authored colour is kept), and
// a raycastTarget flag: only raycast targets are hit by the pointer.
#include <SDL.h>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class ScaledImageCache;

struct UIDrawContext {
    SDL_Renderer* renderer = nullptr;
    CanvasMapping mapping;
    RectFrame frame;      // canvas units
    UIRect pixelRect;     // frame.rect in window pixels (top-left origin)
    ScaledImageCache* images = nullptr;  // ready-made scaled looks for this renderer, or null
    uint64_t frameNumber = 0;
    // The headless frame to draw straight into (RenderSystem::directFrame), or null; and the clip the
    // renderer holds now (clipped false: none).
    SDL_Surface* target = nullptr;
    SDL_Rect clip{0, 0, 0, 0};
    bool clipped = false;
};

struct SpriteRuns;
// Straight into ctx.target within ctx.clip, after whatever the renderer still holds has landed: runs
// at (x, y) (BlitSpriteRuns, blended), a rect of one colour (BlendFillRect). False when the context
// has no frame.
bool DrawRunsStraight(const UIDrawContext& ctx, const SpriteRuns& runs, int x, int y, const uint8_t mod[4]);
bool FillStraight(const UIDrawContext& ctx, const SDL_Rect& rect, SDL_Color color);
// The same for a part of straight-alpha ARGB pixels scaled to `dst` (BlitSpriteTurned, unturned).
bool DrawScaledStraight(const UIDrawContext& ctx, const uint32_t* pixels, int stride, const SDL_Rect& src,
                        const SDL_FRect& dst, const uint8_t mod[4]);

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Graphic : public Component {
public:

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // The colour actually drawn.
    Color EffectiveColor() const { return color_ * tint_; }

    bool raycastTarget = true;

    RectTransform* rectTransform() const { return rect_.Get(); }
    virtual void Draw(const UIDrawContext& ctx) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Color color_ = Color::White();
    Color tint_ = Color::White();

private:
    RuntimeOnly<Ref<RectTransform>> rect_;  // the rect this graphic is registered with while enabled
};

// Byte colour for SDL (clamped, NaN-safe).
inline SDL_Color ToSdlColor(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(mathf::Clamp01(v) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace engine
