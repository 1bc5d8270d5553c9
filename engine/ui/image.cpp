#include "engine/ui/image.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/sprite_art.hpp"

namespace engine {

UIRect Image::DrawRect(const UIRect& r) const {
    if (!preserveAspect || !sprite || sprite->rect.w <= 0 || sprite->rect.h <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = float(sprite->rect.w) / float(sprite->rect.h);
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void Image::Draw(const UIDrawContext& ctx) {
    if (fillMethod != FillMethod::None && fill_ <= 0.f) return;
    UIRect dst = DrawRect(ctx.pixelRect);
    if (dst.width <= 0.f || dst.height <= 0.f) return;
    SDL_Color c = ToSdlColor(EffectiveColor());
    if (c.a == 0) return;
    if (fillMethod == FillMethod::Radial360 && fill_ < 1.f) return DrawRadial(ctx, dst, c);

    float fill = fillMethod == FillMethod::Horizontal ? fill_ : 1.f;
    SDL_FRect d{dst.x, dst.y, dst.width * fill, dst.height};
    SDL_Texture* tex = sprite ? SpriteTexture(*sprite, variant) : nullptr;
    if (tex) {
        SDL_Rect src = sprite->rect;
        src.w = std::max(1, static_cast<int>(std::lround(src.w * fill)));
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        if (sliceBorder > 0) return DrawSliced(ctx, d, dst.width, tex, c);
        if (fill >= 1.f && ctx.images) {
            // The software renderer truncates a destination to whole pixels; the look is made at that size.
            const int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
            const bool plain = w == src.w && h == src.h && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
            if (!plain && DrawReadyMade(ctx, ScaledImageCache::MakeKey(tex, src, w, h, c), d.x, d.y, tex)) return;
        }
        SDL_RenderCopyF(ctx.renderer, tex, &src, &d);
        return;
    }
    if (ctx.target) {
        // The rect the renderer fills: corner and size each cut to whole pixels.
        const SDL_Rect rect{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
        if (FillStraight(ctx, rect, c)) return;
    }
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ctx.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(ctx.renderer, &d);
}

bool Image::DrawReadyMade(const UIDrawContext& ctx, const ScaledImageCache::Key& look, float x, float y, SDL_Texture* tex) {
    if (!ctx.images || look.width <= 0 || look.height <= 0) return false;
    const bool settled = look == lastLook_;
    lastLook_ = look;
    if (!settled) return false;
    // A variant that could not be made draws the normal look, and so does its ready-made copy.
    const SpriteVariant shown = tex == sprite->texture ? SpriteVariant::Normal : variant;
    if (ctx.target) {
        // Placed as the renderer places a copy: the corner cut to whole pixels.
        static constexpr uint8_t kPlain[4] = {255, 255, 255, 255};
        if (const SpriteRuns* runs = ctx.images->GetRuns(look, *sprite, shown, ctx.frameNumber))
            return DrawRunsStraight(ctx, *runs, static_cast<int>(x), static_cast<int>(y), kPlain);
        return false;
    }
    SDL_Texture* ready = ctx.images->Get(look, *sprite, shown, ctx.frameNumber);
    if (!ready) return false;
    SDL_FRect at{x, y, float(look.width), float(look.height)};
    SDL_RenderCopyF(ctx.renderer, ready, nullptr, &at);
    return true;
}

bool Image::DrawOwnLook(const UIDrawContext& ctx, const ScaledImageCache::Key& look, float x, float y, int roomWidth,
                        SDL_Texture* tex) {
    if (look.width <= 0 || look.height <= 0) return false;
    // A variant that could not be made draws the normal look.
    const SpriteVariant shown = tex == sprite->texture ? SpriteVariant::Normal : variant;
    if (!ownReady_ || !(look == ownLook_) || shown != ownVariant_) {
        ownReady_ = false;
        std::vector<uint32_t> pixels = std::move(ownRuns_.pixels);  // Build hands them back
        // When the room must grow, it grows for the bar filled and a pixel more each way: a bar in motion
        // is cut a pixel wider or taller whenever its corner crosses a pixel edge, and grew at each.
        if (pixels.capacity() < size_t(look.width) * size_t(look.height))
            pixels.reserve(size_t(std::max(roomWidth, look.width) + 1) * size_t(look.height + 1));
        const bool made = ScaledImageCache::Compose(look, *sprite, shown, pixels);
        if (!made) {
            ownRuns_.pixels = std::move(pixels);
            return false;
        }
        ownRuns_.Build(look.width, look.height, std::move(pixels), /*slackRows=*/1);
        ownLook_ = look;
        ownVariant_ = shown;
        ownReady_ = true;
    }
    // Placed as the renderer places a copy: the corner cut to whole pixels.
    static constexpr uint8_t kPlain[4] = {255, 255, 255, 255};
    return DrawRunsStraight(ctx, ownRuns_, static_cast<int>(x), static_cast<int>(y), kPlain);
}

// Three columns and three rows of the sprite: the border cells keep their size, the middle ones stretch.
// A horizontal fill narrows the whole slice, so a bar's rounded end travels with its fill.
void Image::DrawSliced(const UIDrawContext& ctx, const SDL_FRect& d, float fullWidth, SDL_Texture* tex, SDL_Color c) {
    const SDL_Rect& s = sprite->rect;
    // Leave at least one sprite pixel in the middle row and column to stretch.
    int b = std::min(sliceBorder, (std::min(s.w, s.h) - 1) / 2);
    float bd = static_cast<float>(b) * ctx.mapping.scale;
    float bx = std::min(bd, d.w * 0.5f), by = std::min(bd, d.h * 0.5f);
    const int sx[4] = {s.x, s.x + b, s.x + s.w - b, s.x + s.w};
    const int sy[4] = {s.y, s.y + b, s.y + s.h - b, s.y + s.h};
    // Whole pixels, so neighbouring cells meet exactly: an overlap of translucent cells would show as a seam.
    const float dx[4] = {std::round(d.x), std::round(d.x + bx), std::round(d.x + d.w - bx), std::round(d.x + d.w)};
    const float dy[4] = {std::round(d.y), std::round(d.y + by), std::round(d.y + d.h - by), std::round(d.y + d.h)};
    if (ctx.images) {
        const int cuts[4] = {int(dx[1] - dx[0]), int(dx[2] - dx[0]), int(dy[1] - dy[0]), int(dy[2] - dy[0])};
        const auto look = ScaledImageCache::MakeSlicedKey(tex, s, int(dx[3] - dx[0]), int(dy[3] - dy[0]), c, b, cuts);
        // A look in motion (a bar sliding or filling, a panel's pop: changed from an earlier look within
        // the last kOwnLookFrames) goes into a software frame from the image's own copy, remade in its
        // own room. The renderer's nine scaled copies allocated inside the renderer every frame, and a
        // slow slide holds each pixel step for a frame or two, which made a shared copy per step. Once
        // the look has held that long its own copy still shows it: a bar coming to rest at a width it
        // never held made a shared copy mid-fight. A look never in motion (from its first draw) is the
        // shared copy, which images of one look share.
        const bool changed = !(look == lastLook_);
        if (changed && lastLook_.width > 0) movedFrame_ = ctx.frameNumber, moved_ = true;
        const bool moving = changed || (moved_ && ctx.frameNumber - movedFrame_ < kOwnLookFrames);
        const bool ownHoldsIt = moved_ && ownReady_ && look == ownLook_;
        if (ctx.target && (moving || ownHoldsIt)) {
            lastLook_ = look;
            const int roomWidth = int(std::round(d.x + fullWidth) - dx[0]);
            if (DrawOwnLook(ctx, look, dx[0], dy[0], roomWidth, tex)) return;
        } else if (DrawReadyMade(ctx, look, dx[0], dy[0], tex)) {
            return;
        }
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_FRect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0.f || dst.h <= 0.f) continue;
            SDL_RenderCopyF(ctx.renderer, tex, &src, &dst);
        }
}

// A fan of triangles from the centre to the rect's outline, from the top around by fill * 360 degrees.
// The outline is straight between corners, so the corners crossed plus the two ends describe it exactly.
void Image::DrawRadial(const UIDrawContext& ctx, const UIRect& dst, SDL_Color c) {
    float hw = dst.width * 0.5f, hh = dst.height * 0.5f;
    float cx = dst.x + hw, cy = dst.y + hh;
    float corner = std::atan2(hw, hh);  // angle of the top-right corner from straight up
    const float turn = 2.f * mathf::kPi;
    std::array<float, 6> angles{};
    int n = 0;
    float end = fill_ * turn;
    angles[n++] = 0.f;
    for (float a : {corner, mathf::kPi - corner, mathf::kPi + corner, turn - corner})
        if (a < end) angles[n++] = a;
    angles[n++] = end;

    SDL_Texture* tex = sprite ? SpriteTexture(*sprite, variant) : nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (tex) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0) {
            u0 = float(sprite->rect.x) / tw;
            v0 = float(sprite->rect.y) / th;
            u1 = float(sprite->rect.x + sprite->rect.w) / tw;
            v1 = float(sprite->rect.y + sprite->rect.h) / th;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    auto vertex = [&](float px, float py) {
        SDL_Vertex v;
        v.position = {px, py};
        v.color = c;
        float tx = (px - dst.x) / dst.width, ty = (py - dst.y) / dst.height;
        v.tex_coord = {u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty};
        return v;
    };
    auto outline = [&](float a) {
        // Screen y points down; clockwise from the top means x = sin, y = -cos.
        float sx = fillClockwise ? std::sin(a) : -std::sin(a), sy = -std::cos(a);
        float k = std::min(std::fabs(sx) > 1e-6f ? hw / std::fabs(sx) : 1e30f, std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e30f);
        return vertex(cx + sx * k, cy + sy * k);
    };
    std::array<SDL_Vertex, 15> verts{};
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        verts[count++] = vertex(cx, cy);
        verts[count++] = outline(angles[i]);
        verts[count++] = outline(angles[i + 1]);
    }
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ctx.renderer, tex, verts.data(), count, nullptr, 0);
}

}  // namespace engine
