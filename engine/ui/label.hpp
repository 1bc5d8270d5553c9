#pragma once
// A text label drawn with SDL2_ttf. Font size is in canvas units (it scales with the canvas); the
// text is laid out inside the rect by the alignment, wrapped at the rect's width when wordWrap is on
// (CJK text per character), and may carry <color=#RRGGBB> spans (see rich_text.hpp).
// The rendered pixels are kept until text, pixel size, colour (not alpha), wrap width or alignment
// change, so a label that stays the same is not re-rendered; alpha fades and scale pops reuse them. A
// scale that holds still is rendered at its own size once it has held for one frame. The pixels come
// from TextCache (numbers composed from glyphs, recent texts kept) into room the label reuses, and a
// texture is made from them only for a frame the renderer draws itself. Copies of one label (a pool's
// damage numbers or reaction labels, made from one template) share how much room the largest text any
// of them rendered took, and each copy takes that much with its first text.
#include <memory>
#include <string>

#include "engine/render/sprite_runs.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Label : public ComponentT<Label, Graphic> {
public:
    Label();
    Label(const Label&) = default;  // the copy renders its own texture
    ~Label() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }

    TextAlignment alignment = TextAlignment::Center;
    bool wordWrap = true;
    bool richText = true;
    // A dark ring round every glyph keeps a text readable on any ground (the floating combat texts over
    // grass, sand and white bursts). Width in canvas units, 0 for none; the ring fades with the text.
    float outlineWidth = 0;
    Color outlineColor{0.05f, 0.05f, 0.08f, 1};

    void Draw(const UIDrawContext& ctx) override;

    // Size of the last rendered text in pixels (0 x 0 when nothing was drawn), and how many times
    // the label has rendered its text (for tests of the cache).
    int textureWidth() const { return texW_; }
    int textureHeight() const { return texH_; }
    int renderCount() const { return renders_; }

private:
    struct CacheKey {
        std::string text;
        int pixelSize = 0;
        Uint32 rgb = 0;
        int wrapWidth = 0;
        int horizontal = 0;
        bool rich = true;
        int outline = 0;  // pixels
        Uint32 outlineRgb = 0;
        bool operator==(const CacheKey&) const = default;
    };
    struct Rect {
        int x, y, w, h;
    };
    // Where the text's pixels go on screen, in whole pixels.
    Rect Placement(const UIDrawContext& ctx) const;
    // Into a headless frame the text is drawn straight from its pixels' runs; false when it cannot be.
    bool DrawStraight(const UIDrawContext& ctx, const Rect& at, Uint8 alpha);
    void Rebuild(SDL_Renderer* r, const CacheKey& key);
    // The texture of the pixels for this renderer, made on first use: a frame drawn straight into its
    // pixels never needs one.
    SDL_Texture* Texture(SDL_Renderer* r);
    // Textures made by this renderer are destroyed; those of another went away with it.
    void DropTextures(SDL_Renderer* r);
    void Release();
    // The software renderer blends a texture with an alpha of its own several times slower than a
    // plain one, so a fading label drawn at its own size there copies a faded copy of its pixels,
    // refreshed in place when the alpha changes. Null when it cannot be made (then alpha modulates).
    SDL_Texture* Faded(SDL_Renderer* r, Uint8 alpha);

    std::string text_;
    float fontSize_ = 32.f;
    RuntimeOnly<CacheKey> key_;
    // The rendered text: texW_ x texH_ pixels in runs_.pixels, and their runs once drawn straight into a
    // headless frame. The next text reuses the room of both.
    RuntimeOnly<SpriteRuns> runs_;
    RuntimeOnly<bool> runsReady_ = false;
    RuntimeOnly<SDL_Texture*> texture_ = nullptr;
    RuntimeOnly<SDL_Renderer*> textureOwner_ = nullptr;
    RuntimeOnly<SDL_Texture*> faded_ = nullptr;
    RuntimeOnly<bool> fadedFailed_ = false;  // no second try: alpha modulation it is
    RuntimeOnly<int> fadedAlpha_ = -1;
    RuntimeOnly<int> texW_ = 0, texH_ = 0;
    RuntimeOnly<int> renders_ = 0;
    // The object scale the texture is drawn 1:1 at (the last one that held still), and the scale of the
    // last draw (-1 when it differed between the axes).
    RuntimeOnly<float> textureScale_ = 1.f;
    RuntimeOnly<float> lastScale_ = -1.f;
    // The room (pixels) the largest text of this label or of any copy of it took, shared with the copies
    // (copied, not runtime-only): a pool's copy meets the longer texts the others met before (a longer
    // reaction name, a critical's larger number) without growing at each, since the pool hands its copies
    // out in turn and each would otherwise grow on its own, text by text, through a whole fight.
    struct SharedRoom {
        size_t pixels = 0;
    };
    std::shared_ptr<SharedRoom> sharedRoom_ = std::make_shared<SharedRoom>();
};

}  // namespace engine
