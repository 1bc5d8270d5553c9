/*
 * Turns anchors, pivot, size and object scale into rectangles. Layout places one child inside a
 * parent's frame, and Frame repeats that step from the canvas's root frame down to this object;
 * PixelRect then maps the result to window pixels. No result is kept here, so each call walks the
 * parents again and sees their current values.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

Vec2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Only x and y belong to the anchored position, so the present z is read back and kept.
    Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets (10, 20) and (30, 40) give sizeDelta (-40, -60) and position (-10, -10): in a parent
    // 800 wide the rect is 760 wide and runs from 10 to 770.
    sizeDelta = {-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    SetAnchoredPosition({(insetMin.x - insetMax.x) * 0.5f, (insetMin.y - insetMax.y) * 0.5f});
}

RectFrame RectTransform::Layout(const RectFrame& parent, const RectTransform& child) {
    // The parent's own (unscaled) size: its rect already carries the scale accumulated so far.
    auto unscale = [](float v, float s) { return s != 0.f ? v / s : 0.f; };
    // A parent scaled to zero counts as size 0 here, which avoids dividing by zero.
    Vec2 parentSize{unscale(parent.rect.width, parent.scale.x), unscale(parent.rect.height, parent.scale.y)};
    Vec2 boxMin{child.anchorMin.x * parentSize.x, child.anchorMin.y * parentSize.y};
    Vec2 boxMax{child.anchorMax.x * parentSize.x, child.anchorMax.y * parentSize.y};
    Vec2 box = boxMax - boxMin;
    Vec2 size = box + child.sizeDelta;
    Vec2 anchored = child.anchoredPosition();
    Vec2 pivotLocal{boxMin.x + box.x * child.pivot.x + anchored.x, boxMin.y + box.y * child.pivot.y + anchored.y};
    // Offsets are in the parent's unscaled units, so they are multiplied by its scale. With parent
    // x 100, width 400 and scale 2, a centred child at anchored x 10 has its pivot at 100 + 110 *
    // 2 = 320.
    Vec2 pivotCanvas{parent.rect.x + pivotLocal.x * parent.scale.x, parent.rect.y + pivotLocal.y * parent.scale.y};
    Vec3 ls = child.transform().localScale();
    RectFrame out;
    out.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    Vec2 scaled{size.x * out.scale.x, size.y * out.scale.y};
    out.rect = {pivotCanvas.x - child.pivot.x * scaled.x, pivotCanvas.y - child.pivot.y * scaled.y, scaled.x, scaled.y};
    return out;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on to the top, so with nested canvases the outermost one wins.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

RectFrame RectTransform::Frame() const {
    Canvas* canvas = rootCanvas();
    if (!canvas) return {{0, 0, sizeDelta.x, sizeDelta.y}, {1, 1}};
    // The chain below the canvas object, this object first (a short walk; the draw pass does not use it).
    const RectTransform* chain[64];
    int n = 0;
    // Objects without a RectTransform add no link, so their children are laid out in the next rect
    // above.
    for (Transform* t = &transform(); t && t->gameObject() != canvas->gameObject() && n < 64; t = t->parent())
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) chain[n++] = rt;
    UISystem* ui = UISystem::Get();
    RectFrame f = canvas->RootFrame(ui ? ui->ScreenSize() : Vec2{1920, 1080});
    // The chain starts with this object, so it is read backwards: each Layout needs its parent's
    // finished frame.
    for (int i = n - 1; i >= 0; --i) f = Layout(f, *chain[i]);
    return f;
}

UIRect RectTransform::PixelRect() const {
    Canvas* c = rootCanvas();
    UISystem* ui = UISystem::Get();
    if (!c || !ui) return {};
    return ui->MappingOf(*c).ToPixels(Frame().rect);
}

void RectTransform::AddGraphic(Graphic* g) {
    // Adding a graphic twice keeps one entry, so a single RemoveGraphic is enough.
    if (std::find(graphics_.begin(), graphics_.end(), g) == graphics_.end()) graphics_.push_back(g);
}

void RectTransform::RemoveGraphic(Graphic* g) { std::erase(graphics_, g); }

RectTransform* RectTransform::CreateObject(std::string name, GameObject* parent) {
    GameObject* go = World::Current().CreateObject(std::move(name), parent);
    return go->AddComponent<RectTransform>();
}

}  // namespace engine
