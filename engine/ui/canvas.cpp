/*
 * Works out how canvas units land on the window, and keeps an enabled canvas listed with the UI
 * module. RootFrame gives the canvas's own rect and the scale its content inherits; Mapping gives
 * the pixel origin and pixels per unit. Both take the screen-space factor from ScaleFactor, so
 * they agree for one window size.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// The smaller ratio wins: 1280 x 1024 against 1920 x 1080 gives min(0.667, 0.948) = 0.667, and
// RootFrame then spans 1920 x 1536 units. A zero or negative size yields 1, so RootFrame never
// divides by zero here.
float Canvas::ScaleFactor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

RectFrame Canvas::RootFrame(Vec2 screen) const {
    if (mode == CanvasMode::ScreenSpace) {
        float s = ScaleFactor(screen, referenceResolution);
        return {{0, 0, screen.x / s, screen.y / s}, {1, 1}};
    }
    // World canvases: canvas coordinates have their origin at the object's position (the rect's pivot).
    Vec2 size = referenceResolution;
    Vec2 pivot{0.5f, 0.5f};
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
        size = rt->sizeDelta;
        pivot = rt->pivot;
    }
    // Size 200 x 100, a centred pivot and scale 2 give the rect (-200, -100, 400, 200).
    Vec3 s = transform().lossyScale();
    return {{-pivot.x * size.x * s.x, -pivot.y * size.y * s.y, size.x * s.x, size.y * s.y}, {s.x, s.y}};
}

CanvasMapping Canvas::Mapping(Vec2 screen, const Camera* camera) const {
    if (mode == CanvasMode::ScreenSpace) return {{0.f, screen.y}, ScaleFactor(screen, referenceResolution)};
    // The object's scale is part of the root frame (so a popping text reuses its rendered texture).
    if (!camera) {
        Camera fallback;
        fallback.viewport = screen;
        Vec3 p = transform().position();
        float ppu = fallback.PixelsPerUnit();
        return {{screen.x * 0.5f + p.x * ppu, screen.y * 0.5f - p.y * ppu}, worldUnitsPerCanvasUnit * ppu};
    }
    return {camera->WorldToScreen(transform().position()), worldUnitsPerCanvasUnit * camera->PixelsPerUnit()};
}

void Canvas::OnEnable() {
    // The search starts at the parent, so the canvas does not find itself.
    isRoot_ = !(transform().parent() && transform().parent()->gameObject()->GetComponentInParent<Canvas>());
    if (UISystem* ui = UISystem::Get()) {
        serial_ = 0;
        ui->Register(this);
        registered_ = true;
    } else {
        static bool warned = false;
        if (!warned) log::Warning("Canvas '" + gameObject()->name() + "' is enabled without a UISystem module; it is not drawn");
        warned = true;
    }
}

void Canvas::OnDisable() {
    // Nothing to undo when OnEnable found no UI module.
    if (!registered_) return;
    registered_ = false;
    if (UISystem* ui = UISystem::Get()) ui->Unregister(this);
}

void Canvas::OnDestroy() {
    if (UISystem* ui = UISystem::Get()) ui->Forget(this);  // only the module that counted it forgets it
    countedIn_ = nullptr;
}

}  // namespace engine
