#pragma once
// The root of a tree of UI objects. Two modes:
//  - ScreenSpace: covers the window. Laid out against a reference resolution (1920 x 1080) and scaled
//    by s = min(width / 1920, height / 1080), so the whole reference area always fits; the canvas is
//    (width / s) x (height / s) units, which makes the longer side grow and keeps corner-anchored
//    elements in their corners.
//  - WorldSpace: placed by its object's transform (the pivot of its RectTransform sits at the object's
//    world position) and drawn through the game camera at DrawStage::WorldUI; one canvas unit is
//    worldUnitsPerCanvasUnit world units (times the object's scale). Floating combat texts use it.
// Canvases draw in this order: world canvases, then screen canvases, each by ascending sortOrder (ties
// in the order they were enabled). The pointer hits the reverse order. Within a canvas, draw order is
// hierarchy order, children after their parent. A Canvas under another Canvas draws as part of it.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Camera;
class UISystem;

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas : public ComponentT<Canvas> {
public:

    CanvasMode mode = CanvasMode::ScreenSpace;
    int sortOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    float worldUnitsPerCanvasUnit = 0.01f;

    static float ScaleFactor(Vec2 screenPixels, Vec2 referenceResolution);

    // The canvas's own rect (and the scale its content inherits) for a window of the given size.
    RectFrame RootFrame(Vec2 screenPixels) const;
    // Canvas units to pixels, for a window of the given size; world canvases go through the camera
    // (none: the canvas maps as if the camera were at the origin with a 5-unit half height).
    CanvasMapping Mapping(Vec2 screenPixels, const Camera* camera) const;

    // True when no ancestor has a Canvas (only root canvases are drawn on their own).
    bool isRoot() const { return isRoot_; }
    uint64_t serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UISystem;
    // The hierarchy under this canvas, depth first, with each object's RectTransform: rebuilt only when
    // the world's hierarchy changes, so drawing and hit tests do no component lookups.
    struct UINode {
        GameObject* object;
        RectTransform* rect;  // null only for the canvas's own object
        int parent;           // index in the list; -1 for the canvas's object
        int end;              // one past the last node of this one's subtree
    };
    // Made with room for a small canvas's hierarchy (the aura icons over an enemy's head), also in a
    // copy: a pooled enemy's canvas first drawn mid-fight lists its nodes without allocating.
    struct NodeList : std::vector<UINode> {
        NodeList() { reserve(16); }
    };
    RuntimeOnly<NodeList> nodes_;
    RuntimeOnly<uint64_t> nodesVersion_ = uint64_t(0);
    RuntimeOnly<bool> isRoot_ = true;
    RuntimeOnly<bool> registered_ = false;
    RuntimeOnly<uint64_t> serial_ = uint64_t(0);
    RuntimeOnly<size_t> slot_ = static_cast<size_t>(-1);  // index in the UI module's list while registered
    RuntimeOnly<UISystem*> countedIn_ = nullptr;  // the UI module that has room for it (see UISystem::Register)
};

}  // namespace engine
