#pragma once
// The UI module: draws the canvases through the render module's draw hooks (world canvases at
// DrawStage::WorldUI, screen canvases at DrawStage::ScreenUI) and routes pointer events to UI elements
// at step 1 of the frame (so it works at time scale 0; nothing here reads scaled time).
//
// Pointer routing, per pointer id (the mouse and each touch are separate; a touch is never also a mouse):
//  - hit test: topmost raycast target first over active canvases (screen above world, higher sort order
//    first, later in the hierarchy first), inside any clipping viewport;
//  - a press captures the pointer to the element it pressed until release: drags go to it wherever the
//    pointer is, and the release goes to it (see pointer_handler.hpp for the callbacks);
//  - losing window focus releases every captured pointer (a cancelled up, no click) and ends hovers.
// Events come from the Input module when there is one (add Input before UISystem) and from
// InjectPointer (tests without Input). The mouse wheel comes from InjectScroll or HandleSdlEvent.
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/core/module.hpp"
#include "engine/core/object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/scaled_image_cache.hpp"

namespace engine {

class GameObject;

class UISystem : public EngineModule {
public:
    UISystem();
    ~UISystem() override;
    static UISystem* Get();  // the module of the current World, or null

    // Moves beyond this many pixels hand a press inside a dragging container over to the container.
    float dragThreshold = 10.f;

    void PlatformEvents() override;
    void SceneUnloading() override;

    // ---- feeding (tests, or a platform without the Input module)
    void InjectPointer(const PointerEvent& e) { injected_.push_back(e); }
    void InjectFocusLost() { injectedFocusLost_ = true; }
    // Mouse wheel at a window position: positive notches scroll up. Delivered at once.
    void InjectScroll(Vec2 position, float notches);
    // Takes SDL_MOUSEWHEEL events (at the current mouse position); false for other kinds.
    bool HandleSdlEvent(const SDL_Event& e);

    // ---- queries
    // True while the pointer is over a raycast target of an active canvas, or pressing a UI element.
    bool IsPointerOverUI(int pointerId = kMousePointer) const;
    // The topmost raycast target object at a window position, or null.
    GameObject* Raycast(Vec2 pixels);
    Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 pixels) const;
    CanvasMapping MappingOf(const Canvas& canvas) const;
    // Window size in pixels: the override, else the render module's, else 1920 x 1080.
    Vec2 ScreenSize() const;
    void SetScreenSizeOverride(std::optional<Vec2> pixels) { screenOverride_ = pixels; }

    // ---- drawing (the draw hooks call these; tests may too)
    void DrawCanvases(SDL_Renderer* r, CanvasMode mode);

    // Ready-made scaled looks of images, served for the render module's renderer when it draws in
    // software (see scaled_image_cache.hpp).
    ScaledImageCache& scaledImages() { return images_; }

    // Canvases register while enabled.
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Forget(Canvas* c);  // a canvas that was counted is destroyed

private:
    struct HitEntry {
        Ref<GameObject> object;
        UIRect pixelRect;
        SDL_Rect clip;
        bool clipped;
    };
    struct PointerState {
        int id = 0;
        Vec2 position{};
        Vec2 pressPosition{};
        bool known = false;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool overUI = false;
        Ref<GameObject> press, drag;
        std::vector<Ref<GameObject>> hoverChain;  // hovered object first, then its ancestors
    };
    struct VisitState {
        SDL_Renderer* renderer;
        CanvasMapping mapping;
        SDL_Rect clip;
        bool clipped;
        ScaledImageCache* images = nullptr;
        uint64_t frame = 0;
        SDL_Surface* pixels = nullptr;  // the headless frame to draw straight into, or null
    };
    struct ClipState {
        SDL_Rect clip;
        bool clipped;
    };

    void HookRenderer();
    bool Registered(const Canvas* c) const;
    void SortCanvases();
    void BuildHits();
    // Lays out, draws (with a renderer) and collects the hit targets of one canvas's hierarchy.
    void Walk(Canvas& canvas, const RectFrame& root, const VisitState& vs);
    static void CollectNodes(std::vector<Canvas::UINode>& out, GameObject* go, int parent);
    void Dispatch(const PointerEvent& e);
    void ReleaseAll();
    void Release(PointerState& s, bool cancelled, GameObject* hit);
    void UpdateHover(PointerState& s, GameObject* hit);
    PointerState& StateFor(int id);
    PointerData MakeData(const PointerState& s, GameObject* target, bool cancelled = false) const;
    static GameObject* HandlerObject(GameObject* hit);
    static GameObject* DragObject(GameObject* hit);
    void SendTo(GameObject* target, const PointerState& s, void (IPointerHandler::*fn)(const PointerData&),
                bool cancelled = false);

    static constexpr size_t kCanvasRoom = 256;
    size_t counted_ = 0;  // canvases that have been on and still exist: the most that can be on at once
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> order_;  // draw order, rebuilt when canvases change
    bool orderDirty_ = true;
    uint64_t nextSerial_ = 1;
    std::vector<HitEntry> hits_;  // draw order; hit tests walk it backwards
    bool hitsDirty_ = true;
    // The draw passes collect the hit list as they go; it serves the next frame's pointer events unless
    // the hierarchy, what is switched on, or the window size changed after the drawing.
    bool hitsFromDraw_ = false;
    uint64_t hitsHierarchy_ = 0, hitsActivity_ = 0;
    Vec2 hitsScreen_{};
    std::vector<RectFrame> frames_;  // per node of the canvas being walked (reused)
    std::vector<ClipState> clips_;   // the clip each node's children are drawn and hit in (reused)
    std::vector<PointerState> pointers_;
    std::vector<PointerEvent> injected_;
    bool injectedFocusLost_ = false;
    std::vector<GameObject*> chainScratch_;
    std::optional<Vec2> screenOverride_;
    ScaledImageCache images_;
    int worldHook_ = 0, screenHook_ = 0;
    bool hooked_ = false;
};

}  // namespace engine
