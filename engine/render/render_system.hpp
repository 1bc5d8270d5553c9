#pragma once
#include <optional>
// The renderer module over SDL2: a window (desktop) or an offscreen software surface (headless tests
// and tools), the camera, every enabled SpriteRenderer and LineRenderer, bloom and screen flash, and
// draw hooks through which the UI draws its canvases. Any frame can be saved as a PNG.
//
// A frame: clear to the camera background; sprites and lines sorted by sorting layer, order in layer,
// then higher y first; World hooks; WorldUI hooks; bloom (additive sprites and a share of the scene,
// blurred by downscaling and added back, scaled by bloomIntensity); ScreenUI hooks; the flash colour;
// Overlay hooks.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/core/module.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"

namespace engine {

class SpriteRenderer;
class LineRenderer;
struct Sprite;

enum class DrawStage { World, WorldUI, ScreenUI, Overlay };

class RenderSystem : public EngineModule {
public:
    // A resizable window with the title; null (and an error logged) when there is no display. It draws
    // with SDL's accelerated renderer on a GPU; where OpenGL is rasterised on the CPU it draws through
    // the engine's software path instead, straight into the window's pixels as a headless frame does
    // (see window_renderer_choice.hpp). The choice and its reason are logged.
    static std::unique_ptr<RenderSystem> CreateWindowed(const std::string& title, int width, int height);
    // An offscreen target of the given size drawn by the software renderer.
    static std::unique_ptr<RenderSystem> CreateHeadless(int width, int height);
    static RenderSystem* Get();  // the module of the current World, or null
    ~RenderSystem() override;

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool headless() const { return surface_ != nullptr; }
    // A window drawn through the engine's software path (no GPU).
    bool softwareWindow() const { return softwareWindow_; }
    Vec2 ScreenSize() const;  // pixels
    Camera& camera() { return camera_; }

    // Sprites of one layer and order are drawn far to near along this axis: with (0, 1, 0) what stands
    // higher is drawn behind.
    Vec3 transparencySortAxis{0, 1, 0};
    // Scene-bound: both go back to none when a scene unloads, so an entrance's glow or flash never
    // carries into the next scene.
    float bloomIntensity = 0.f;        // 0 = off; the lobby gate's entrance raises it to 8
    Color flash = Color::Clear();      // a full-screen flash drawn over everything (alpha 0 = none)
    // Unrotated sprites are drawn by plain copies, mirrored ones from their strip's mirrored texture;
    // false draws every sprite through the general rotating copy, which looks the same and is slower
    // (tests compare the two).
    bool plainCopies = true;
    // Unrotated sprites are copied 1:1 from a copy of their strip made at the scale they are drawn at
    // (ScreenScaledSpriteCopy): the software renderer scales pixel by pixel, several times slower than
    // it copies. On by default for the software renderer only; a GPU scales for free. It looks the same
    // as scaling (nearest neighbour); tests compare the two.
    bool screenScaledCopies = false;
    // With the copies on, a software frame (headless, or a window on the software path) has them drawn
    // straight into its pixels as runs (opaque runs copied, translucent ones blended four pixels at a
    // time), which is faster again than the software renderer's per-pixel blending. Not while the world
    // goes into the bloom target.
    bool directFrameCopies = true;

    // The software frame's pixels while the UI may draw straight into them (the same conditions as the
    // sprites' runs, and the frame is the renderer's target); null otherwise. Valid inside draw hooks.
    SDL_Surface* directFrame() const { return hookTarget_; }

    // Sorting layers by name, for content; the value is what SpriteRenderer::sortingLayer holds.
    // Lower values are drawn first. Unknown names log a warning and give "Default" (0).
    static int SortingLayer(std::string_view name);

    using DrawHook = std::function<void(SDL_Renderer*)>;
    int AddDrawHook(DrawStage stage, DrawHook hook);
    void RemoveDrawHook(int id);

    void CameraFollow() override;
    void Render() override;  // draws the frame and shows it on the window
    void SceneUnloading() override;
    // Saves the last rendered frame (a window's frame is drawn again and read back).
    bool SavePng(const std::filesystem::path& path);
    // One pixel of the last rendered frame (tests); clear when out of range.
    Color ReadPixel(int x, int y);

    // The window's size and mode (installed as the platform's resolution setter by the program).
    void ApplyResolution(const platform::Resolution& resolution);
    // The size of the current mode of the display the window is on; nullopt without a window.
    std::optional<platform::PixelSize> DesktopSize() const;

    // Sprite and line renderers register themselves while enabled.
    void Register(SpriteRenderer* r);
    void Unregister(SpriteRenderer* r);
    void Register(LineRenderer* r);
    void Unregister(LineRenderer* r);
    size_t spriteCount() const { return sprites_.size(); }
    // Sprites the last frame drew into the world (those outside the view are left out before sorting).
    size_t spritesDrawn() const { return spritesDrawn_; }

private:
    RenderSystem() = default;
    bool Init();
    void DrawFrame();
    // The frame's pixels for the direct writers: the headless surface, or the window's surface on the
    // software path when it holds ARGB words; null otherwise.
    SDL_Surface* FramePixels();
    void DrawWorld(float scale, bool additiveOnly);
    struct DrawItem;
    void DrawSprite(const DrawItem& item, float scale, bool forceAdditive);
    void SetTextureState(SDL_Texture* tex, const Color& c, SDL_BlendMode blend);
    void DrawLine(const LineRenderer& r, float scale, bool forceAdditive);
    void RunHooks(DrawStage stage);
    void ApplyBloom();
    void BoxBlur(SDL_Texture* from, SDL_Texture* to);
    bool EnsureTargets(int w, int h);
    void ReleaseTargets();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    bool softwareWindow_ = false;
    bool warnedFramePixels_ = false;
    Camera camera_;
    struct Hook { int id; DrawStage stage; DrawHook fn; };
    std::vector<Hook> hooks_;
    int nextHook_ = 1;
    bool runningHooks_ = false;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<LineRenderer*> lines_;

    // The sorted draw list, reused every frame. A sprite's placement is worked out once, at scale 1,
    // while the list is built (the bloom pass draws the same list at a quarter of it).
    struct DrawItem {
        int layer, order;
        float depth;  // y on the sort axis: larger is drawn first
        uint32_t seq;
        const SpriteRenderer* sprite;
        const LineRenderer* line;
        SDL_FRect dst;       // sprites: the rect on screen before rotation
        SDL_FPoint centre;   // the pivot within it
        float angle;         // clockwise degrees on screen; 0 when unrotated
        uint8_t flip;        // SDL_RendererFlip
    };
    std::vector<DrawItem> items_;
    size_t spritesDrawn_ = 0;
    uint64_t frame_ = 0;  // frames drawn, for the screen-scaled copies' pacing
    SDL_Surface* directTarget_ = nullptr;  // the frame's pixels while sprites may be drawn into them
    SDL_Surface* hookTarget_ = nullptr;    // the same while the draw hooks run (directFrame)
    // The modulation and blend last given to a texture in this pass, so a run of sprites drawn alike
    // from one strip sets them once.
    SDL_Texture* stateTexture_ = nullptr;
    uint8_t stateMod_[4] = {};
    SDL_BlendMode stateBlend_ = SDL_BLENDMODE_NONE;

    SDL_Texture* white_ = nullptr;   // 1x1, for solid lines
    SDL_Texture* scene_ = nullptr;   // the world, when bloom is on
    SDL_Texture* glowA_ = nullptr;   // quarter size
    SDL_Texture* glowB_ = nullptr;   // sixteenth size
    SDL_Texture* glowC_ = nullptr;   // sixteenth size, the other half of the blur ping-pong
    int glowW_ = 1, glowH_ = 1;
    int targetW_ = 0, targetH_ = 0;
    bool targetsFailed_ = false;
};

}  // namespace engine
