#pragma once
// A small UI fixture: a World with the UI module, a screen canvas at the reference size (1920 x 1080,
// so one canvas unit is one pixel, y flipped), helpers to build boxes and to drive a pointer in
// canvas units, and a handler that records what it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_system.hpp"

namespace uitest {

using engine::Vec2;

struct Recorder : engine::ComponentT<Recorder>, engine::IPointerHandler {
    std::vector<std::string> calls;
    std::vector<engine::PointerData> data;
    bool drags = false;
    void Note(const char* what, const engine::PointerData& d) {
        calls.push_back(what);
        data.push_back(d);
    }
    void OnPointerDown(const engine::PointerData& d) override { Note("down", d); }
    void OnDrag(const engine::PointerData& d) override { Note("drag", d); }
    void OnPointerUp(const engine::PointerData& d) override { Note(d.cancelled ? "cancel" : "up", d); }
    void OnPointerClick(const engine::PointerData& d) override { Note("click", d); }
    void OnPointerEnter(const engine::PointerData& d) override { Note("enter", d); }
    void OnPointerExit(const engine::PointerData& d) override { Note("exit", d); }
    bool ReceivesDrag() const override { return drags; }
    int Count(const std::string& what) const { return int(std::count(calls.begin(), calls.end(), what)); }
};

struct UIScene {
    engine::World world;
    engine::UISystem* ui = nullptr;
    engine::Canvas* canvas = nullptr;

    explicit UIScene(Vec2 screen = {1920, 1080}) {
        ui = world.AddModule(std::make_unique<engine::UISystem>());
        ui->SetScreenSizeOverride(screen);
        canvas = MakeCanvas("Canvas");
    }
    engine::Canvas* MakeCanvas(const std::string& name, engine::CanvasMode mode = engine::CanvasMode::ScreenSpace, int sortOrder = 0) {
        engine::GameObject* go = world.CreateObject(name);
        go->AddComponent<engine::RectTransform>();
        auto* c = go->AddComponent<engine::Canvas>();
        c->mode = mode;
        c->sortOrder = sortOrder;
        return c;
    }
    engine::GameObject* root() const { return canvas->gameObject(); }

    // A box anchored and pivoted at its centre point `at` (canvas units from the parent's bottom-left).
    engine::RectTransform* Box(const std::string& name, engine::GameObject* parent, Vec2 at, Vec2 size) {
        auto* rt = engine::RectTransform::CreateObject(name, parent);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->SetAnchoredPosition(at);
        rt->sizeDelta = size;
        return rt;
    }
    // A box with a raycast-target image.
    engine::GameObject* Target(const std::string& name, engine::GameObject* parent, Vec2 at, Vec2 size) {
        auto* rt = Box(name, parent, at, size);
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject();
    }

    Vec2 Px(Vec2 canvasUnits) const { return ui->MappingOf(*canvas).ToPixels(canvasUnits); }
    void Event(int id, engine::PointerPhase phase, Vec2 canvasUnits) { ui->InjectPointer({id, phase, Px(canvasUnits)}); }
    void Frame() { world.Frame(1.f / 60.f); }
    void Down(Vec2 at, int id = engine::kMousePointer) { Event(id, engine::PointerPhase::Down, at); Frame(); }
    void Move(Vec2 at, int id = engine::kMousePointer) { Event(id, engine::PointerPhase::Move, at); Frame(); }
    void Up(Vec2 at, int id = engine::kMousePointer) { Event(id, engine::PointerPhase::Up, at); Frame(); }
    void Tap(Vec2 at, int id = engine::kMousePointer) { Down(at, id); Up(at, id); }
};

// Makes the object a scroll view: a viewport over its whole rect and a top-anchored content of the
// given height. Returns the content, where the scrolled items go.
inline engine::RectTransform* MakeScrollView(engine::GameObject* viewObject, float contentHeight) {
    auto* view = viewObject->AddComponent<engine::ScrollView>();
    auto* viewport = engine::RectTransform::CreateObject("Viewport", viewObject);
    viewport->Stretch();
    auto* content = engine::RectTransform::CreateObject("Content", viewport->gameObject());
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->sizeDelta = {0, 0};
    view->viewport = viewport;
    view->content = content;
    view->Awake();  // takes the viewport and content set after it was added
    view->SetContentHeight(contentHeight);
    return content;
}

}  // namespace uitest
