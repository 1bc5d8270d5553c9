#include "engine/ui/label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_runs.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/text_cache.hpp"

namespace engine {

Label::Label() { raycastTarget = false; }

Label::~Label() { Release(); }

void Label::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (faded_) SDL_DestroyTexture(faded_);
    faded_ = nullptr;
    texture_ = nullptr;
    textureOwner_ = nullptr;
    fadedAlpha_ = -1;
    static_cast<SpriteRuns&>(runs_) = {};
    runsReady_ = false;
    texW_ = texH_ = 0;
}

void Label::DropTextures(SDL_Renderer* renderer) {
    if (textureOwner_ == renderer) {
        if (texture_) SDL_DestroyTexture(texture_);
        if (faded_) SDL_DestroyTexture(faded_);
    }
    texture_ = nullptr;
    faded_ = nullptr;
    fadedAlpha_ = -1;
    fadedFailed_ = false;
    textureOwner_ = renderer;
}

void Label::Draw(const UIDrawContext& ctx) {
    if (text_.empty() || !ctx.renderer || ctx.frame.scale.x == 0.f || ctx.frame.scale.y == 0.f) return;
    Color c = EffectiveColor();
    SDL_Color bytes = ToSdlColor(c);
    if (bytes.a == 0) return;
    // An object scale that holds still (the same on both axes and at the last draw) is rendered into the
    // text's pixels: a page fitted to the screen at 0.84 shows its text at that size, not as a shrunk copy
    // that drops rows and columns of every glyph. While the scale moves (a pop, a flip) the texture made
    // at the last still scale is kept and scaled, so an animation renders no text.
    // A still scale that would draw the texture at its own size anyway (0.99997 where a tween came to
    // rest) keeps it, and so does one beyond the largest font size (that text is scaled up instead).
    const float sx = std::fabs(ctx.frame.scale.x), sy = std::fabs(ctx.frame.scale.y);
    if (sx == sy && sx == lastScale_ && sx != textureScale_ &&
        fontSize_ * ctx.mapping.scale * sx <= static_cast<float>(FontLibrary::kMaxPixelSize)) {
        const float ratio = sx / textureScale_;
        if (texW_ == 0 || std::lround(texW_ * ratio) != texW_ || std::lround(texH_ * ratio) != texH_) textureScale_ = sx;
    }
    lastScale_ = sx == sy ? sx : -1.f;
    CacheKey key;
    key.pixelSize = std::clamp(static_cast<int>(std::lround(fontSize_ * ctx.mapping.scale * textureScale_)), 1,
                               FontLibrary::kMaxPixelSize);
    // Wrap at the rect's width at the texture's scale, so a popping label keeps its texture (the small
    // allowance keeps a width of 99.99997 pixels from wrapping at 99).
    key.wrapWidth =
        wordWrap ? std::max(1, static_cast<int>(std::floor(ctx.pixelRect.width / sx * textureScale_ + 1e-3f))) : 0;
    key.rgb = (Uint32(bytes.r) << 16) | (Uint32(bytes.g) << 8) | bytes.b;
    key.horizontal = static_cast<int>(alignment) % 3;
    key.rich = richText;
    if (outlineWidth > 0 && outlineColor.a > 0) {
        key.outline = std::max(1, static_cast<int>(std::lround(outlineWidth * ctx.mapping.scale * textureScale_)));
        const SDL_Color o = ToSdlColor(outlineColor);
        key.outlineRgb = (Uint32(o.r) << 16) | (Uint32(o.g) << 8) | o.b;
    }
    if (texW_ == 0 || !(key_.pixelSize == key.pixelSize && key_.wrapWidth == key.wrapWidth &&
                                                        key_.rgb == key.rgb && key_.horizontal == key.horizontal &&
                                                        key_.rich == key.rich && key_.outline == key.outline &&
                                                        key_.outlineRgb == key.outlineRgb && key_.text == text_)) {
        key.text = text_;
        Rebuild(ctx.renderer, key);
    }
    if (texW_ == 0) return;

    // Whole pixels, rounded to the nearest: the renderer would cut every value of a float rect to whole
    // pixels on its own, so a scale a hair under 1 at the end of a tween (0.99997) would draw the text a
    // pixel narrower (a column of glyphs dropped, the rest shifted), and the corner would land up to a
    // pixel before the rect.
    const Rect at = Placement(ctx);
    if (ctx.target && DrawStraight(ctx, at, bytes.a)) return;
    SDL_Texture* base = Texture(ctx.renderer);
    if (!base) return;
    SDL_Texture* shown = base;
    if (bytes.a < 255 && ctx.images && at.w == texW_ && at.h == texH_)
        if (SDL_Texture* faded = Faded(ctx.renderer, bytes.a)) shown = faded;
    SDL_SetTextureAlphaMod(shown, shown == base ? bytes.a : 255);
    const SDL_Rect dst{at.x, at.y, at.w, at.h};
    SDL_RenderCopy(ctx.renderer, shown, nullptr, &dst);
}

Label::Rect Label::Placement(const UIDrawContext& ctx) const {
    const float w = texW_ * std::fabs(ctx.frame.scale.x) / textureScale_,
                h = texH_ * std::fabs(ctx.frame.scale.y) / textureScale_;
    const UIRect& r = ctx.pixelRect;
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float x = r.x + (r.width - w) * (col * 0.5f);
    const float y = r.y + (r.height - h) * (row * 0.5f);
    // The size on its own, so a text at its own size is copied 1:1 wherever it stands.
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), std::max(1, static_cast<int>(std::lround(w))),
            std::max(1, static_cast<int>(std::lround(h)))};
}

bool Label::DrawStraight(const UIDrawContext& ctx, const Rect& at, Uint8 alpha) {
    if (texW_ == 0) return false;
    if (!runsReady_) {
        // Made on first use (a label drawn by a GPU never needs them), from the pixels where they lie:
        // Build takes them and gives them back, so the room of the pixels and the runs is reused. Room
        // for the runs goes with the room of the pixels (a glyph's row holds a few runs), so a text that
        // fits the pixels' room fits the runs' too.
        const size_t room = runs_.pixels.capacity();
        if (runs_.runs.capacity() < room / 3) runs_.runs.reserve(room / 3);
        if (runs_.rowRuns.capacity() < room / 8 + 1) runs_.rowRuns.reserve(room / 8 + 1);
        runs_.Build(texW_, texH_, std::move(runs_.pixels));
        runsReady_ = true;
    }
    const uint8_t mod[4] = {255, 255, 255, alpha};
    if (at.w == texW_ && at.h == texH_) return DrawRunsStraight(ctx, runs_, at.x, at.y, mod);
    // Mid-pop: scaled as the renderer scales a copy.
    return DrawScaledStraight(ctx, runs_.pixels.data(), texW_, {0, 0, texW_, texH_},
                              {float(at.x), float(at.y), float(at.w), float(at.h)}, mod);
}

SDL_Texture* Label::Texture(SDL_Renderer* renderer) {
    if (textureOwner_ != renderer) DropTextures(renderer);
    if (texture_) return texture_;
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texW_, texH_);
    if (!texture_) return nullptr;
    if (SDL_UpdateTexture(texture_, nullptr, runs_.pixels.data(), texW_ * 4) != 0) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

SDL_Texture* Label::Faded(SDL_Renderer* renderer, Uint8 alpha) {
    if (fadedFailed_) return nullptr;
    if (!faded_) {
        faded_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, texW_, texH_);
        if (!faded_) {
            fadedFailed_ = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(faded_, SDL_BLENDMODE_BLEND);
        fadedAlpha_ = -1;
    }
    if (fadedAlpha_ == alpha) return faded_;
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(faded_, nullptr, &out, &pitch) != 0) return nullptr;
    // Each pixel's alpha times the label's, as the renderer's own alpha modulation computes it.
    for (int y = 0; y < texH_; ++y) {
        const uint32_t* from = runs_.pixels.data() + size_t(y) * size_t(texW_.value);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + size_t(y) * size_t(pitch));
        for (int x = 0; x < texW_; ++x) {
            const Uint32 p = from[x];
            to[x] = (((p >> 24) * alpha / 255) << 24) | (p & 0x00ffffffu);
        }
    }
    SDL_UnlockTexture(faded_);
    fadedAlpha_ = alpha;
    return faded_;
}

void Label::Rebuild(SDL_Renderer* renderer, const CacheKey& key) {
    DropTextures(renderer);
    runsReady_ = false;
    texW_ = texH_ = 0;
    key_ = key;
    int w = 0, h = 0;
    const TextRequest request{key.text, key.pixelSize, key.rgb, key.wrapWidth, key.horizontal, key.rich,
                              key.outline, key.outlineRgb};
    // The room the copies' largest text took, at once (growing into it text by text would allocate
    // several times); the runs' room follows the pixels' in DrawStraight.
    std::vector<uint32_t>& pixels = runs_.pixels;
    if (pixels.capacity() < sharedRoom_->pixels) pixels.reserve(sharedRoom_->pixels);
    const bool shown = TextCache::Get().Render(request, pixels, w, h);
    sharedRoom_->pixels = std::max(sharedRoom_->pixels, pixels.capacity());
    if (!shown) return;
    texW_ = w;
    texH_ = h;
    ++renders_;
}

}  // namespace engine
