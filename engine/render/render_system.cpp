#include "engine/render/render_system.hpp"

#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/sprite_runs.hpp"
#include "engine/render/window_renderer_choice.hpp"

namespace engine {
namespace {

// The newest render system; there is one per World and tests make them one after another.

// GL_RENDERER of the OpenGL context SDL's renderer has just made current; empty when the renderer is
// not OpenGL-based (it then has no current context).
std::string CurrentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

uint8_t ToByte(float v) { return uint8_t(mathf::Clamp01(v) * 255.f + 0.5f); }

struct NamedLayer {
    std::string_view name;
    int value;
};
// Layers are compared as plain integers, higher ones drawn later and so on top.
constexpr NamedLayer kSortingLayers[] = {
    {"Background", -100}, {"Ground", -50}, {"Default", 0}, {"Foreground", 50}, {"Effects", 100}, {"WorldUI", 200},
};

// The affine of a transform as a rotation, two scales and a horizontal mirror (what SDL can draw).
struct Placement {
    float angleDeg;  // counter-clockwise, world
    float sx, sy;
    bool mirror;
};
// A negative determinant means the axes are mirrored. The mirror is taken out of the x axis before
// the angle is read: a scale of (-2, 1) gives a = -2, which negated yields angle 0, sx 2 and
// mirror true, where the raw value would read as a turn of 180 degrees. Shear has no place in the
// result and is dropped.
Placement Decompose(const Affine& m) {
    bool mirror = m.a * m.d - m.b * m.c < 0.f;
    float a = mirror ? -m.a : m.a, b = mirror ? -m.b : m.b;
    return {std::atan2(b, a) * mathf::kRad2Deg, std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d),
            mirror};
}

}  // namespace

std::unique_ptr<RenderSystem> RenderSystem::CreateWindowed(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::Error(std::string("No display: the video system could not start (") + SDL_GetError() + ").");
        return nullptr;
    }
    // Without a display SDL quietly falls back to a driver that draws nowhere; a desktop window there
    // would be an invisible game. Only an explicit request (SDL_VIDEODRIVER) may choose one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        log::Error(std::string("No display: SDL found no screen to open a window on (only the \"") + driver +
                   "\" driver); set DISPLAY or WAYLAND_DISPLAY.");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<RenderSystem> rs(new RenderSystem());
    rs->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!rs->window_) {
        log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        return nullptr;
    }
    rs->renderer_ = SDL_CreateRenderer(rs->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    WindowRendererChoice choice;
    if (!rs->renderer_) {
        choice = {true, std::string("no accelerated renderer: ") + SDL_GetError()};
    } else {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(rs->renderer_, &info);
        choice = ChooseWindowRenderer(info.name ? info.name : "", CurrentGlRenderer());
        if (choice.software && !(info.flags & SDL_RENDERER_SOFTWARE)) {
            SDL_DestroyRenderer(rs->renderer_);
            rs->renderer_ = nullptr;
        }
    }
    if (!rs->renderer_) {
        // The window's own pixels are the frame. Unasked, SDL may keep them in an OpenGL texture, which
        // is the very rasteriser being avoided (an explicit SDL_FRAMEBUFFER_ACCELERATION still wins).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        rs->renderer_ = SDL_CreateRenderer(rs->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!rs->renderer_) {
        log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    rs->softwareWindow_ = choice.software;
    log::Info(std::string("Renderer: ") +
              (choice.software ? "the engine's software path, straight into the window's pixels" : "accelerated") +
              " (" + choice.reason + ").");
    if (!rs->Init()) return nullptr;
    return rs;
}

std::unique_ptr<RenderSystem> RenderSystem::CreateHeadless(int width, int height) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem());
    // At least one pixel each way, so a zero or negative size still gives a surface. ReadPixel
    // relies on this format's four bytes per pixel.
    rs->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
    if (!rs->surface_) {
        log::Error(std::string("The offscreen surface could not be made: ") + SDL_GetError());
        return nullptr;
    }
    rs->renderer_ = SDL_CreateSoftwareRenderer(rs->surface_);
    if (!rs->renderer_) {
        log::Error(std::string("The software renderer could not start: ") + SDL_GetError());
        return nullptr;
    }
    if (!rs->Init()) return nullptr;
    return rs;
}

bool RenderSystem::Init() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // One white pixel, stretched and tinted for lines without a sprite texture. Failing to make it
    // is not fatal: DrawLine skips a line that has no texture to draw.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const uint32_t px = 0xffffffffu;
        SDL_UpdateTexture(white_, nullptr, &px, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    items_.reserve(1024);
    sprites_.reserve(1024);
    lines_.reserve(64);
    // Set now so that world and screen conversions are right before the first frame.
    camera_.viewport = ScreenSize();
    SDL_RendererInfo info;
    // Copies prepared at screen scale are switched on for the software renderer alone; a failed
    // query leaves them off.
    screenScaledCopies = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Sprites made before the renderer existed get their textures now.
    CreateSpriteTextures(renderer_);
    return true;
}

RenderSystem::~RenderSystem() {
    // Components may outlive the system. Clearing their link makes their later OnDisable or
    // OnDestroy skip Unregister instead of calling into a freed object.
    for (SpriteRenderer* s : sprites_) s->system_ = nullptr, s->slot_ = -1;
    for (LineRenderer* l : lines_) l->system_ = nullptr, l->slot_ = -1;
    if (renderer_) {
        // Textures go before the renderer that owns them, and the renderer before the window or
        // surface it draws to.
        ReleaseSpriteTextures(renderer_);
        ReleaseTargets();
        if (white_) SDL_DestroyTexture(white_);
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
}

RenderSystem* RenderSystem::Get() { return CurrentModule<RenderSystem>(); }

void RenderSystem::SceneUnloading() {
    // An effect cut short by the unload would otherwise stay on in the next scene.
    bloomIntensity = 0.f;
    flash = Color::Clear();
}

Vec2 RenderSystem::ScreenSize() const {
    int w = 0, h = 0;
    // The surface's size is exact. A window is asked for its renderer's output size, and if that
    // fails or is empty the last viewport stands.
    if (surface_) return {float(surface_->w), float(surface_->h)};
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) return {float(w), float(h)};
    return camera_.viewport;
}

int RenderSystem::SortingLayer(std::string_view name) {
    for (const auto& l : kSortingLayers)
        if (l.name == name) return l.value;
    log::Warning("Unknown sorting layer \"" + std::string(name) + "\"; Default is used.");
    return 0;
}

// ---------------------------------------------------------------- registration

void RenderSystem::Register(SpriteRenderer* r) {
    // Registering twice would put the sprite in the array twice with one slot between them, so a
    // repeat call does nothing.
    if (r->system_ == this) return;
    // A renderer belongs to one system at a time, so it leaves the old one first.
    if (r->system_) r->system_->Unregister(r);
    r->system_ = this;
    r->slot_ = int(sprites_.size());
    sprites_.push_back(r);
}

void RenderSystem::Unregister(SpriteRenderer* r) {
    if (r->system_ != this || r->slot_ < 0) return;
    size_t i = size_t(r->slot_);
    // The last entry fills the gap, which avoids shifting the array: removing slot 1 of five moves
    // slot 4 to 1. Array order therefore changes, and with it the order in which full ties are
    // drawn.
    sprites_[i] = sprites_.back();
    sprites_[i]->slot_ = int(i);
    sprites_.pop_back();
    // Cleared after the move, because when r is itself the last entry the line above has just
    // written its slot again.
    r->slot_ = -1;
    r->system_ = nullptr;
}

void RenderSystem::Register(LineRenderer* r) {
    if (r->system_ == this) return;
    if (r->system_) r->system_->Unregister(r);
    r->system_ = this;
    r->slot_ = int(lines_.size());
    lines_.push_back(r);
}

void RenderSystem::Unregister(LineRenderer* r) {
    if (r->system_ != this || r->slot_ < 0) return;
    size_t i = size_t(r->slot_);
    // Same fill from the end as for sprites; the moved line's slot must follow it, or its own
    // removal would take out another line.
    lines_[i] = lines_.back();
    lines_[i]->slot_ = int(i);
    lines_.pop_back();
    r->slot_ = -1;
    r->system_ = nullptr;
}

int RenderSystem::AddDrawHook(DrawStage stage, DrawHook hook) {
    // Zero marks a removed hook, so a live id must never be 0.
    int id = nextHook_++;
    hooks_.push_back({id, stage, std::move(hook)});
    return id;
}

void RenderSystem::RemoveDrawHook(int id) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it)
        if (it->id == id) {
            // A hook may remove itself (or another) while the hooks run: blank it and sweep later.
            if (runningHooks_) it->id = 0;
            else hooks_.erase(it);
            return;
        }
}

void RenderSystem::RunHooks(DrawStage stage) {
    runningHooks_ = true;
    // Index loop: a hook may add hooks while running.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].id != 0 && hooks_[i].stage == stage && hooks_[i].fn) {
            // Set before each hook, since the one before it may have left another blend mode
            // behind.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            hooks_[i].fn(renderer_);
        }
    runningHooks_ = false;
    // Blanked entries go once the loop is over, so indices stay steady while it runs.
    std::erase_if(hooks_, [](const Hook& h) { return h.id == 0; });
}

// ---------------------------------------------------------------- frame

void RenderSystem::CameraFollow() { camera_.Follow(); }

void RenderSystem::Render() {
    DrawFrame();
    // A headless frame needs no present: the renderer's target is the surface itself.
    if (window_) SDL_RenderPresent(renderer_);
}

void RenderSystem::DrawFrame() {
    if (!renderer_) return;
    Vec2 size = ScreenSize();
    camera_.viewport = size;
    ++frame_;
    bool bloom = bloomIntensity > 0.f && EnsureTargets(int(size.x), int(size.y));

    SDL_SetRenderTarget(renderer_, bloom ? scene_ : nullptr);
    const Color& bg = camera_.background;
    SDL_SetRenderDrawColor(renderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(renderer_);

    // Build the draw list: layer, order, then the sort axis (0, 1, 0), higher first. Sprites that
    // cannot show (no texture, no size, fully outside the view) never enter it.
    items_.clear();
    uint32_t seq = 0;
    const float ppu = camera_.PixelsPerUnit();
    for (const SpriteRenderer* s : sprites_) {
        if (!s->sprite) continue;
        const Sprite& sp = *s->sprite;
        if (!sp.texture || sp.rect.w <= 0 || sp.rect.h <= 0) continue;
        const Affine m = s->transform().WorldMatrix();
        const Placement pl = Decompose(m);
        const float w = sp.rect.w / sp.pixelsPerUnit * pl.sx * ppu;
        const float h = sp.rect.h / sp.pixelsPerUnit * pl.sy * ppu;
        if (!(w > 0.f && h > 0.f)) continue;
        const Vec2 at = camera_.WorldToScreen({m.tx, m.ty, m.tz});
        // A circle around the pivot that holds the whole sprite, whatever its rotation.
        const float reach = w + h;
        if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > size.x || at.y - reach > size.y) continue;
        const bool flipH = s->flipX != pl.mirror;
        // Mirroring happens about the pivot, so the pivot moves to the other side of the rect.
        const float px = flipH ? 1.f - sp.pivot.x : sp.pivot.x;
        const float py = s->flipY ? 1.f - sp.pivot.y : sp.pivot.y;
        DrawItem item{s->sortingLayer, s->sortingOrder, 0.f, seq++, s, nullptr};
        item.depth = m.tx * transparencySortAxis.x + m.ty * transparencySortAxis.y + m.tz * transparencySortAxis.z;
        item.dst = {at.x - px * w, at.y - (1.f - py) * h, w, h};
        item.centre = {px * w, (1.f - py) * h};
        // Far below what a pixel shows at any sprite size; such a sprite is drawn unrotated.
        item.angle = std::fabs(pl.angleDeg) < 1e-3f ? 0.f : -pl.angleDeg;
        item.flip = uint8_t((flipH ? SDL_FLIP_HORIZONTAL : 0) | (s->flipY ? SDL_FLIP_VERTICAL : 0));
        items_.push_back(item);
    }
    for (const LineRenderer* l : lines_) {
        Vec3 m = (l->WorldStart() + l->WorldEnd()) * 0.5f;
        float mid = m.x * transparencySortAxis.x + m.y * transparencySortAxis.y + m.z * transparencySortAxis.z;
        items_.push_back({l->sortingLayer, l->sortingOrder, mid, seq++, nullptr, l, {}, {}, 0.f, 0});
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    SDL_Surface* const direct = (screenScaledCopies && directFrameCopies) ? FramePixels() : nullptr;
    directTarget_ = bloom ? nullptr : direct;
    DrawWorld(1.f, false);
    directTarget_ = nullptr;
    // While bloom is on the world's layers go into its target, not the frame.
    hookTarget_ = bloom ? nullptr : direct;
    RunHooks(DrawStage::World);
    RunHooks(DrawStage::WorldUI);

    if (bloom) ApplyBloom();

    hookTarget_ = direct;
    RunHooks(DrawStage::ScreenUI);
    if (flash.a > 0.f) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ToByte(flash.r), ToByte(flash.g), ToByte(flash.b), ToByte(flash.a));
        SDL_RenderFillRect(renderer_, nullptr);
    }
    RunHooks(DrawStage::Overlay);
    hookTarget_ = nullptr;
}

SDL_Surface* RenderSystem::FramePixels() {
    if (surface_) return surface_;
    if (!softwareWindow_) return nullptr;
    // The window's surface is made again after a resize; SDL hands out the current one.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    // The writers work in ARGB words; a 24-bit display's XRGB has the same layout with the top byte unused.
    const bool argbWords = s && s->pixels && s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00ff0000u &&
                           s->format->Gmask == 0x0000ff00u && s->format->Bmask == 0x000000ffu;
    if (!argbWords) {
        if (!warnedFramePixels_)
            log::Warning(std::string("The window's pixels are not 32-bit RGB (") +
                         (s ? SDL_GetPixelFormatName(s->format->format) : SDL_GetError()) +
                         "); drawing through SDL's software renderer instead.");
        warnedFramePixels_ = true;
        return nullptr;
    }
    return s;
}

void RenderSystem::DrawWorld(float scale, bool additiveOnly) {
    // Other drawing (the UI, bloom) sets texture state between passes.
    stateTexture_ = nullptr;
    // The bloom pass draws some sprites a second time; the count covers the main pass alone.
    if (!additiveOnly) spritesDrawn_ = 0;
    for (const DrawItem& it : items_) {
        if (it.sprite) {
            if (additiveOnly && !it.sprite->material.additive) continue;
            DrawSprite(it, scale, additiveOnly);
            if (!additiveOnly) ++spritesDrawn_;
        } else if (!additiveOnly || it.line->material.additive) {
            DrawLine(*it.line, scale, additiveOnly);
            stateTexture_ = nullptr;  // a line may share a sprite's texture
        }
    }
}

// Skips the SDL calls when the texture, blend and colour match the last ones set, comparing
// colours after rounding to bytes. One texture is remembered, so coming back to an earlier one
// sets its state again. Code that changes texture state directly must clear stateTexture_ before
// the next sprite.
void RenderSystem::SetTextureState(SDL_Texture* tex, const Color& c, SDL_BlendMode blend) {
    const uint8_t mod[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    if (tex == stateTexture_ && blend == stateBlend_ && std::equal(mod, mod + 4, stateMod_)) return;
    SDL_SetTextureColorMod(tex, mod[0], mod[1], mod[2]);
    SDL_SetTextureAlphaMod(tex, mod[3]);
    SDL_SetTextureBlendMode(tex, blend);
    stateTexture_ = tex;
    std::copy(mod, mod + 4, stateMod_);
    stateBlend_ = blend;
}

// Tries the cheapest way first and returns at the first that works: prepared runs written into the
// frame, a texture prepared at screen scale, a direct scaled write, a plain renderer copy, and
// last the turned or flipped copy. Each must give the same placement, tint and blend, so a change
// to one applies to all.
void RenderSystem::DrawSprite(const DrawItem& it, float scale, bool forceAdditive) {
    const SpriteRenderer& r = *it.sprite;
    const Sprite& sp = *r.sprite;
    const SpriteMaterial& mat = r.material;
    // The scale is 1 for the frame and 0.25 for the glow pass. The turning centre below has to
    // shrink with the rect; the angle does not change.
    const SDL_FRect dst{it.dst.x * scale, it.dst.y * scale, it.dst.w * scale, it.dst.h * scale};
    const Color c{r.color.r * mat.tint.r, r.color.g * mat.tint.g, r.color.b * mat.tint.b, r.color.a * mat.tint.a};
    const bool additive = mat.additive || forceAdditive;
    // An opaque sprite at full alpha covers what lies beneath, so blending is left out. A tint
    // does not prevent this, but a fade does.
    const bool solid = sp.opaque && !additive && c.a >= 1.f;
    const SDL_BlendMode blend = additive ? SDL_BLENDMODE_ADD : (solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);

    // Unrotated sprites take the plain copy, the mirrored ones from the strip's mirrored texture: the
    // software renderer draws a rotated or flipped copy through two scratch surfaces, several times slower.
    if (plainCopies && it.angle == 0.f && !(it.flip & SDL_FLIP_VERTICAL)) {
        const bool mirrored = it.flip & SDL_FLIP_HORIZONTAL;
        ScreenScaledSprite copy;
        // Screen pixels per texture pixel: a 32 pixel wide rect drawn 96 wide gives 3.
        const float sx = dst.w / float(sp.rect.w), sy = dst.h / float(sp.rect.h);
        if (directTarget_ &&
            ScreenScaledSpriteCopy(sp, mat.variant, mirrored, sx, sy, ScreenScaleUse::Runs, frame_, copy) && copy.runs) {
            // Whatever the renderer still holds must land first (it draws at once unless it batches).
            SDL_RenderFlush(renderer_);
            const uint8_t mod[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            // Placed as the renderer places a copy: the corner's coordinates cut to whole pixels.
            BlitSpriteRuns(directTarget_, *copy.runs, int(dst.x), int(dst.y), mod,
                           additive ? RunBlend::Add : (solid ? RunBlend::None : RunBlend::Blend));
            return;
        }
        // Taken when nothing is written straight to the frame, as in the bloom passes or a
        // software-drawn window.
        if (screenScaledCopies && !directTarget_ &&
            ScreenScaledSpriteCopy(sp, mat.variant, mirrored, sx, sy, ScreenScaleUse::Texture, frame_, copy)) {
            SetTextureState(copy.texture, c, blend);
            // Drawn at the copy's own size, not dst's, so the renderer has no scaling left to do.
            const SDL_FRect at{dst.x, dst.y, float(copy.rect.w), float(copy.rect.h)};
            SDL_RenderCopyF(renderer_, copy.texture, &copy.rect, &at);
            return;
        }
        SDL_Texture* tex = mirrored ? MirroredSpriteTexture(sp, mat.variant)
                                    : (mat.variant == SpriteVariant::Normal ? sp.texture : SpriteTexture(sp, mat.variant));
        // Into a software frame a scale without its copy is drawn straight, mirrored as the mirrored strip is.
        SpriteLookPixels look;
        if (directTarget_ && SpriteLookArgb(sp, mat.variant, look)) {
            SDL_RenderFlush(renderer_);
            const uint8_t mod[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            if (BlitSpriteTurned(directTarget_, look.pixels, look.width, sp.rect, dst, 0.0, {0.f, 0.f}, SDL_FLIP_NONE, mod,
                                 additive ? RunBlend::Add : (solid ? RunBlend::None : RunBlend::Blend), mirrored))
                return;
        }
        // Without a texture, a mirrored one for instance, the sprite falls through to the general
        // path, which can flip it while copying.
        if (tex) {
            SetTextureState(tex, c, blend);
            SDL_RenderCopyF(renderer_, tex, mirrored ? &sp.mirroredRect : &sp.rect, &dst);
            return;
        }
    }
    const SDL_FPoint centre{it.centre.x * scale, it.centre.y * scale};
    SpriteLookPixels look;
    if (directTarget_ && SpriteLookArgb(sp, mat.variant, look)) {
        // Turned (arrows, slashes, the beam), flipped upside down, or a scale with no copy yet: drawn
        // straight into the frame, pixel for pixel as the renderer's turned copy, in one pass instead
        // of its scale, turn and blend through scratch surfaces.
        SDL_RenderFlush(renderer_);
        const uint8_t mod[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        if (BlitSpriteTurned(directTarget_, look.pixels, look.width, sp.rect, dst, it.angle, centre, it.flip, mod,
                             additive ? RunBlend::Add : (solid ? RunBlend::None : RunBlend::Blend)))
            return;
    }
    SDL_Texture* tex = mat.variant == SpriteVariant::Normal ? sp.texture : SpriteTexture(sp, mat.variant);
    SetTextureState(tex, c, blend);
    SDL_RenderCopyExF(renderer_, tex, &sp.rect, &dst, it.angle, &centre, SDL_RendererFlip(it.flip));
}

// Lays the line out as a level rect around its midpoint, then turns it into place. From (100, 100)
// to (100, 300) at 8 pixels thick, the rect is 200 x 8 at (0, 196), turned 90 degrees about (100,
// 200).
void RenderSystem::DrawLine(const LineRenderer& l, float scale, bool forceAdditive) {
    Vec3 a3 = l.WorldStart(), b3 = l.WorldEnd();
    float ppu = camera_.PixelsPerUnit() * scale;
    Vec2 a = camera_.WorldToScreen(a3) * scale, b = camera_.WorldToScreen(b3) * scale;
    float len = Vec2::Distance(a, b);
    float thick = l.width * l.widthMultiplier * ppu;
    // Under half a pixel there is nothing to see and the direction means little; a zero or
    // negative width draws nothing.
    if (len < 0.5f || thick <= 0.f) return;
    const LineMaterial& mat = l.material;
    // A sprite whose texture is missing falls back to the solid band, like no sprite at all.
    SDL_Texture* tex = (mat.sprite && mat.sprite->texture) ? mat.sprite->texture : white_;
    if (!tex) return;
    const SDL_Rect* src = (tex == white_) ? nullptr : &mat.sprite->rect;
    Color c{mat.color.r * l.color.r, mat.color.g * l.color.g, mat.color.b * l.color.b, mat.color.a * l.color.a};
    // Set directly, past the cache in SetTextureState, which is why DrawWorld forgets its texture
    // after each line.
    SDL_SetTextureColorMod(tex, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(tex, ToByte(c.a));
    SDL_SetTextureBlendMode(tex, (mat.additive || forceAdditive) ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    Vec2 mid = (a + b) * 0.5f;
    SDL_FRect dst{mid.x - len * 0.5f, mid.y - thick * 0.5f, len, thick};
    double angle = std::atan2(b.y - a.y, b.x - a.x) * mathf::kRad2Deg;  // screen space: already clockwise
    SDL_RenderCopyExF(renderer_, tex, src, &dst, angle, nullptr, SDL_FLIP_NONE);
}

// ---------------------------------------------------------------- bloom

bool RenderSystem::EnsureTargets(int w, int h) {
    // A failure is remembered, so the allocation is not retried, nor the warning repeated, every
    // frame.
    if (targetsFailed_) return false;
    // Testing scene_ is enough, as the four targets are kept together or released together.
    if (scene_ && w == targetW_ && h == targetH_) return true;
    ReleaseTargets();
    auto make = [&](int tw, int th) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           std::max(tw, 1), std::max(th, 1));
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    };
    scene_ = make(w, h);
    // For 1280 x 720 the scene is full size, glowA_ is 320 x 180 and the blur pair is 80 x 45.
    glowA_ = make(w / 4, h / 4);
    glowW_ = std::max(w / 16, 1), glowH_ = std::max(h / 16, 1);
    glowB_ = make(glowW_, glowH_);
    glowC_ = make(glowW_, glowH_);
    if (!scene_ || !glowA_ || !glowB_ || !glowC_) {
        // Once is enough: the game runs on without bloom.
        log::Warning(std::string("Bloom is off: render targets are not available (") + SDL_GetError() + ").");
        // Frees the targets that did succeed, so no partial set remains.
        ReleaseTargets();
        targetsFailed_ = true;
        return false;
    }
    targetW_ = w, targetH_ = h;
    return true;
}

void RenderSystem::ReleaseTargets() {
    for (SDL_Texture** t : {&scene_, &glowA_, &glowB_, &glowC_})
        if (*t) SDL_DestroyTexture(*t), *t = nullptr;
    // A zero size makes the next EnsureTargets build the set anew.
    targetW_ = targetH_ = 0;
}

// Works in the order the textures depend on each other: scene_ into glowA_, glowA_ into glowB_,
// the blur between glowB_ and glowC_, then everything onto the frame. Modulation and blend mode
// stay with a texture after use, so each one changed here is set back or set again before its next
// copy.
void RenderSystem::ApplyBloom() {
    // The bright parts: the additive sprites at full strength over a dimmed copy of the whole scene.
    SDL_SetRenderTarget(renderer_, glowA_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Intensity 1 lets 12 percent of the scene glow; the cap of 60 percent is reached at intensity
    // 5.
    float share = std::min(0.12f * bloomIntensity, 0.6f);
    SDL_SetTextureBlendMode(scene_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(scene_, ToByte(share), ToByte(share), ToByte(share));
    SDL_RenderCopy(renderer_, scene_, nullptr, nullptr);
    // Back to full colour, or the final copy to the frame would be as dim as this one.
    SDL_SetTextureColorMod(scene_, 255, 255, 255);
    // The quarter scale matches glowA_, a quarter of the frame each way.
    DrawWorld(0.25f, true);

    // Blur: downscale with linear filtering, then two rounds of a small box blur at that size (each
    // pixel there spans sixteen on screen, so a one-pixel spread is a wide halo for little work).
    SDL_SetRenderTarget(renderer_, glowB_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(glowA_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, glowA_, nullptr, nullptr);
    BoxBlur(glowB_, glowC_);
    // The second round brings the result back into glowB_, the texture added to the frame below.
    BoxBlur(glowC_, glowB_);

    // Back to the screen: the scene, then both glow levels added on top, scaled by the intensity.
    SDL_SetRenderTarget(renderer_, nullptr);
    // scene_ still has blending off from above, so this replaces the frame rather than mixing with
    // it.
    SDL_RenderCopy(renderer_, scene_, nullptr, nullptr);
    SDL_SetTextureBlendMode(glowA_, SDL_BLENDMODE_ADD);
    SDL_SetTextureBlendMode(glowB_, SDL_BLENDMODE_ADD);
    // Colour modulation stops at 1, so strong bloom adds the glow more than once.
    float remaining = std::min(bloomIntensity, 8.f) * 0.5f;
    // Each pass adds up to one full share. Intensity 3 starts at 1.5 and runs twice, at 1 and 0.5,
    // so glowB_ adds 1.5 times its brightness and glowA_ half of that. The limit of 8 means at
    // most four passes.
    for (; remaining > 0.f; remaining -= 1.f) {
        uint8_t k = ToByte(std::min(remaining, 1.f));
        uint8_t tight = ToByte(std::min(remaining, 1.f) * 0.5f);
        SDL_SetTextureColorMod(glowB_, k, k, k);
        SDL_SetTextureColorMod(glowA_, tight, tight, tight);
        SDL_RenderCopy(renderer_, glowB_, nullptr, nullptr);
        SDL_RenderCopy(renderer_, glowA_, nullptr, nullptr);
    }
    SDL_SetTextureColorMod(glowA_, 255, 255, 255);
    SDL_SetTextureColorMod(glowB_, 255, 255, 255);
}

void RenderSystem::BoxBlur(SDL_Texture* from, SDL_Texture* to) {
    SDL_SetRenderTarget(renderer_, to);
    // The taps are added together, so the target has to start out black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_ADD);
    // 51 / 255 is 0.2, so five taps sum to 1 and the blur keeps the overall brightness.
    SDL_SetTextureColorMod(from, 51, 51, 51);  // five taps of a fifth each
    const SDL_Point taps[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (SDL_Point t : taps) {
        // The whole picture is shifted by one pixel per tap. Border pixels miss the taps shifted
        // away from them and come out slightly darker.
        SDL_Rect dst{t.x, t.y, glowW_, glowH_};
        SDL_RenderCopy(renderer_, from, nullptr, &dst);
    }
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
}

// ---------------------------------------------------------------- read back

bool RenderSystem::SavePng(const std::filesystem::path& path) {
    if (!renderer_) return false;
    std::error_code ec;
    // An error here is not reported by itself; saving into a missing folder fails below and is
    // logged there.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Headless, the surface is the frame, so it is saved as it stands, without drawing again.
    SDL_Surface* shot = surface_;
    if (!shot) {
        // A window's back buffer is undefined after it was shown: draw the same frame again, read it back.
        DrawFrame();
        // DrawFrame is used rather than Render because presenting would make the back buffer
        // undefined again before the read. The draw hooks run once more for it.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
            log::Error(std::string("The frame could not be read back: ") + SDL_GetError());
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
    }
    bool ok = IMG_SavePNG(shot, path.string().c_str()) == 0;
    if (!ok) log::Error("The screenshot could not be saved to " + path.string() + ": " + IMG_GetError());
    // The system's own surface is borrowed here; just the copy made for a window is freed.
    if (shot != surface_) SDL_FreeSurface(shot);
    return ok;
}

Color RenderSystem::ReadPixel(int x, int y) {
    if (!renderer_) return Color::Clear();
    uint32_t px = 0;
    if (surface_) {
        // Points outside the surface read as clear instead of touching memory beyond it.
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
        // The pitch is the row length in bytes and may include padding, so rows are stepped by it
        // and not by width times four.
        px = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch +
                                                size_t(x) * 4);
    } else {
        SDL_Rect r{x, y, 1, 1};
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return Color::Clear();
    }
    // Alpha sits in the top byte, then red, green and blue: 0xff804020 reads as about 0.50, 0.25,
    // 0.13 with alpha 1.
    return {((px >> 16) & 0xff) / 255.f, ((px >> 8) & 0xff) / 255.f, (px & 0xff) / 255.f, ((px >> 24) & 0xff) / 255.f};
}

// Does nothing without a window, so a headless system accepts the call. The order of steps
// matters: full screen or the maximized state is left before the border and size are set, since
// those describe the ordinary window.
void RenderSystem::ApplyResolution(const platform::Resolution& r) {
    if (!window_) return;
    using platform::WindowMode;
    switch (r.mode) {
        case WindowMode::FullScreenWindow:
            SDL_SetWindowSize(window_, r.width, r.height);
            // This mode covers the display at its current resolution, whatever size was set just
            // before.
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
        case WindowMode::MaximizedWindow:
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, r.width, r.height);
            SDL_MaximizeWindow(window_);
            break;
        case WindowMode::Windowed:
            SDL_SetWindowFullscreen(window_, 0);
            SDL_RestoreWindow(window_);
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, r.width, r.height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            break;
    }
}

// Measures the display the window is on now, so the answer can change when the window is moved to
// another screen.
std::optional<platform::PixelSize> RenderSystem::DesktopSize() const {
    if (!window_) return std::nullopt;
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return std::nullopt;
    return platform::PixelSize{mode.w, mode.h};
}

}  // namespace engine
