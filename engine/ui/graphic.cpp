/*
 * Lets graphics paint directly into the frame's surface, and ties each enabled graphic to the
 * RectTransform on its object. The three drawing helpers share Straight, which handles flushing
 * and clipping around the actual blit.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite_runs.hpp"

namespace engine {


namespace {

// Runs the draw with the frame's clip set to the context's, then puts the renderer's own back (the
// renderer sets it only when its clip changes).
template <class Draw>
bool Straight(const UIDrawContext& ctx, Draw draw) {
    if (!ctx.target) return false;
    // SDL may still hold queued draws; landing later, they would cover what is painted here.
    SDL_RenderFlush(ctx.renderer);
    // A copy, because the next call overwrites the surface's clip_rect.
    const SDL_Rect kept = ctx.target->clip_rect;
    SDL_SetClipRect(ctx.target, ctx.clipped ? &ctx.clip : nullptr);
    draw();
    SDL_SetClipRect(ctx.target, &kept);
    return true;
}

}  // namespace

bool DrawRunsStraight(const UIDrawContext& ctx, const SpriteRuns& runs, int x, int y, const uint8_t mod[4]) {
    return Straight(ctx, [&] { BlitSpriteRuns(ctx.target, runs, x, y, mod, RunBlend::Blend); });
}

bool FillStraight(const UIDrawContext& ctx, const SDL_Rect& rect, SDL_Color c) {
    // Opaque orange (255, 128, 0) packs to 0xFFFF8000.
    const uint32_t argb = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    return Straight(ctx, [&] { BlendFillRect(ctx.target, rect, argb); });
}

bool DrawScaledStraight(const UIDrawContext& ctx, const uint32_t* pixels, int stride, const SDL_Rect& src,
                        const SDL_FRect& dst, const uint8_t mod[4]) {
    // Stays false without a target; otherwise it carries the blit's own result.
    bool drawn = false;
    Straight(ctx, [&] {
        drawn = BlitSpriteTurned(ctx.target, pixels, stride, src, dst, 0.0, {0.f, 0.f}, SDL_FLIP_NONE, mod, RunBlend::Blend);
    });
    return drawn;
}

void Graphic::OnEnable() {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) {
        log::Warning("UI graphic on '" + gameObject()->name() + "' has no RectTransform on its object; it is not drawn");
        return;
    }
    rect_ = rt;
    rt->AddGraphic(this);
}

void Graphic::OnDisable() {
    if (RectTransform* rt = rect_.Get()) rt->RemoveGraphic(this);
    // Clearing the reference lets OnDestroy call this again without a second removal.
    rect_ = nullptr;
}

void Graphic::OnDestroy() { OnDisable(); }

}  // namespace engine
