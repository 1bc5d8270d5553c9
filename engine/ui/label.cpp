#include "engine/ui/label.hpp"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "engine/render/sprite_runs.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

Label::Label() { raycastTarget = false; }

Label::~Label() { Release(); }

void Label::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (faded_) SDL_DestroyTexture(faded_);
    if (pixels_) SDL_FreeSurface(pixels_);
    faded_ = nullptr;
    pixels_ = nullptr;
    static_cast<SpriteRuns&>(runs_) = {};
    fadedAlpha_ = -1;
    texture_ = nullptr;
    textureOwner_ = nullptr;
    texW_ = texH_ = 0;
}

void Label::Draw(const UIDrawContext& ctx) {
    if (text_.empty() || ctx.frame.scale.x == 0.f || ctx.frame.scale.y == 0.f) return;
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
        if (!texture_ || std::lround(texW_ * ratio) != texW_ || std::lround(texH_ * ratio) != texH_) textureScale_ = sx;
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
    if (!texture_ || textureOwner_ != ctx.renderer || !(key_.pixelSize == key.pixelSize && key_.wrapWidth == key.wrapWidth &&
                                                        key_.rgb == key.rgb && key_.horizontal == key.horizontal &&
                                                        key_.rich == key.rich && key_.outline == key.outline &&
                                                        key_.outlineRgb == key.outlineRgb && key_.text == text_)) {
        key.text = text_;
        Rebuild(ctx.renderer, key);
    }
    if (!texture_) return;

    // Whole pixels, rounded to the nearest: the renderer would cut every value of a float rect to whole
    // pixels on its own, so a scale a hair under 1 at the end of a tween (0.99997) would draw the text a
    // pixel narrower (a column of glyphs dropped, the rest shifted), and the corner would land up to a
    // pixel before the rect.
    const Rect at = Placement(ctx);
    if (ctx.target && DrawStraight(ctx, at, bytes.a)) return;
    SDL_Texture* shown = texture_;
    if (bytes.a < 255 && ctx.images && at.w == texW_ && at.h == texH_)
        if (SDL_Texture* faded = Faded(ctx.renderer, bytes.a)) shown = faded;
    SDL_SetTextureAlphaMod(shown, shown == texture_ ? bytes.a : 255);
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
    if (!pixels_) return false;
    if (runs_.width != texW_ || runs_.height != texH_) {
        // Made on first use: a label drawn by a GPU never needs them.
        const int w = texW_, h = texH_;
        const SDL_Surface& from = *pixels_.value;
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            std::copy_n(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from.pixels) + size_t(y) * size_t(from.pitch)), w,
                        px.data() + size_t(y) * size_t(w));
        runs_.Build(w, h, std::move(px));
    }
    const uint8_t mod[4] = {255, 255, 255, alpha};
    if (at.w == texW_ && at.h == texH_) return DrawRunsStraight(ctx, runs_, at.x, at.y, mod);
    // Mid-pop: scaled as the renderer scales a copy.
    return DrawScaledStraight(ctx, runs_.pixels.data(), texW_, {0, 0, texW_, texH_},
                              {float(at.x), float(at.y), float(at.w), float(at.h)}, mod);
}

SDL_Texture* Label::Faded(SDL_Renderer* renderer, Uint8 alpha) {
    if (!pixels_) return nullptr;
    if (!faded_) {
        faded_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, texW_, texH_);
        if (!faded_) {  // no second try: alpha modulation it is
            SDL_FreeSurface(pixels_);
            pixels_ = nullptr;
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
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels_.value->pixels) + size_t(y) * size_t(pixels_.value->pitch));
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
    // A texture made by another renderer went away with it; only ours is destroyed.
    if (textureOwner_ == renderer) Release();
    if (pixels_) SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    static_cast<SpriteRuns&>(runs_) = {};
    faded_ = nullptr;
    fadedAlpha_ = -1;
    texture_ = nullptr;
    texW_ = texH_ = 0;
    key_ = key;
    TTF_Font* font = FontLibrary::Get().Font(key.pixelSize);
    if (!font || !renderer) return;
    // The ring comes from the same font opened with an outline, drawn under each piece.
    const int ring = key.outline;
    TTF_Font* ringFont = ring > 0 ? FontLibrary::Get().OutlinedFont(key.pixelSize, ring) : nullptr;
    const int pad = ringFont ? ring : 0;

    std::vector<TextRun> runs = key.rich ? ParseRichText(key.text) : std::vector<TextRun>{{key.text, std::nullopt}};
    std::string scratch;
    auto measure = [&](std::string_view s) {
        scratch.assign(s);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, scratch.c_str(), &w, &h);
        return float(w);
    };
    std::vector<TextLine> lines = BreakLines(runs, float(key.wrapWidth), measure);
    int lineSkip = std::max(1, TTF_FontLineSkip(font));
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    int width = static_cast<int>(std::ceil(widest)) + 2 * pad;
    int height = lineSkip * static_cast<int>(lines.size()) + 2 * pad;
    if (width <= 0 || height <= 0) return;

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return;
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    SDL_Color base{Uint8(key.rgb >> 16), Uint8(key.rgb >> 8), Uint8(key.rgb), 255};
    const SDL_Color ringColor{Uint8(key.outlineRgb >> 16), Uint8(key.outlineRgb >> 8), Uint8(key.outlineRgb), 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        float x = pad + (width - 2 * pad - line.width) * (key.horizontal * 0.5f);
        for (const TextPiece& p : line.pieces) {
            const TextRun& run = runs[p.run];
            scratch.assign(run.text, p.begin, p.end - p.begin);
            SDL_Color col = base;
            if (run.color) col = ToSdlColor(run.color->WithAlpha(1.f));
            int advance = 0, h = 0;
            TTF_SizeUTF8(font, scratch.c_str(), &advance, &h);
            const int px = static_cast<int>(std::lround(x)), py = pad + static_cast<int>(li) * lineSkip;
            if (ringFont) {
                // The ring first, blended, so the rings of neighbouring pieces merge; the glyphs over it.
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(ringFont, scratch.c_str(), ringColor)) {
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                    SDL_Rect at{px - ring, py - ring, s->w, s->h};
                    SDL_BlitSurface(s, nullptr, canvas, &at);
                    SDL_FreeSurface(s);
                }
            }
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, scratch.c_str(), col)) {
                // Copy, not blend, onto the bare canvas: blending onto transparency would darken the glyph
                // edges. Over a ring the glyphs blend into it.
                SDL_SetSurfaceBlendMode(s, ringFont ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_Rect at{px, py, s->w, s->h};
                SDL_BlitSurface(s, nullptr, canvas, &at);
                SDL_FreeSurface(s);
            }
            x += float(advance);
        }
    }
    texture_ = SDL_CreateTextureFromSurface(renderer, canvas);
    if (!texture_) {
        SDL_FreeSurface(canvas);
        return;
    }
    pixels_ = canvas;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    textureOwner_ = renderer;
    texW_ = width;
    texH_ = height;
    ++renders_;
}

}  // namespace engine
