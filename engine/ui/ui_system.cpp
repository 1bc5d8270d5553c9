#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/scroll_view.hpp"

namespace engine {
namespace {

SDL_Rect ToClip(const UIRect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

bool InPixelRect(const UIRect& r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height; }

bool HasHandler(const GameObject* g) {
    for (auto& c : g->components())
        if (c->Alive() && c->isActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c.get())) return true;
    return false;
}

bool HasDragHandler(const GameObject* g) {
    for (auto& c : g->components())
        if (auto* h = dynamic_cast<IPointerHandler*>(c.get()); h && c->Alive() && c->isActiveAndEnabled() && h->ReceivesDrag())
            return true;
    return false;
}

}  // namespace

UISystem::UISystem() {
    canvases_.reserve(kCanvasRoom);
    order_.reserve(kCanvasRoom);
    hits_.reserve(256);
    // Room for the largest canvas a run shows (the pause menu's pages), so no walk grows them mid-fight.
    frames_.reserve(1024);
    clips_.reserve(1024);
    pointers_.reserve(8);
}

// The render module may already be gone (modules are destroyed in reverse order), so hooks are not
// removed here; the render module never outlives the World that owns both.
UISystem::~UISystem() = default;

UISystem* UISystem::Get() { return CurrentModule<UISystem>(); }

Vec2 UISystem::ScreenSize() const {
    if (screenOverride_) return *screenOverride_;
    if (World::Exists())
        if (auto* rs = World::Current().Module<RenderSystem>()) return rs->ScreenSize();
    return {1920, 1080};
}

CanvasMapping UISystem::MappingOf(const Canvas& canvas) const {
    const Camera* cam = nullptr;
    if (World::Exists())
        if (auto* rs = World::Current().Module<RenderSystem>()) cam = &rs->camera();
    return canvas.Mapping(ScreenSize(), cam);
}

Vec2 UISystem::ScreenToCanvas(const Canvas& canvas, Vec2 pixels) const { return MappingOf(canvas).ToCanvas(pixels); }

// Each canvas knows its slot in the list, so switching one on or off costs the same with thousands of
// floating texts about. The list's order means nothing (the draw order is sorted by mode, sort order
// and serial), so a leaving canvas takes the last one's slot; the draw order is rebuilt before its use.
bool UISystem::Registered(const Canvas* c) const {
    return c->slot_ < canvases_.size() && canvases_[c->slot_] == c;
}

void UISystem::Register(Canvas* c) {
    if (Registered(c)) return;
    // Room for every canvas that has been on and still exists, taken when one is first switched on:
    // a pool's members are, as the pool is made, so a fight switching hundreds of damage numbers and
    // aura icons on at once (each a canvas of its own) finds the room there. The draw order has the same.
    if (c->countedIn_.value != this) {
        c->countedIn_ = this;
        if (++counted_ > canvases_.capacity()) {
            canvases_.reserve(std::max(counted_, canvases_.capacity() * 2));
            order_.reserve(canvases_.capacity());
        }
    }
    c->serial_ = nextSerial_++;
    c->slot_ = canvases_.size();
    canvases_.push_back(c);
    orderDirty_ = hitsDirty_ = true;
}

void UISystem::Forget(Canvas* c) {
    if (c->countedIn_.value == this && counted_ > 0) --counted_;
}

void UISystem::Unregister(Canvas* c) {
    if (!Registered(c)) return;
    Canvas* last = canvases_.back();
    canvases_[c->slot_] = last;
    last->slot_ = c->slot_;
    canvases_.pop_back();
    c->slot_ = static_cast<size_t>(-1);
    orderDirty_ = hitsDirty_ = true;
}

void UISystem::SceneUnloading() { ReleaseAll(); }

void UISystem::HookRenderer() {
    auto* rs = World::Current().Module<RenderSystem>();
    if (!rs || hooked_) return;
    worldHook_ = rs->AddDrawHook(DrawStage::WorldUI, [this](SDL_Renderer* r) { DrawCanvases(r, CanvasMode::WorldSpace); });
    screenHook_ = rs->AddDrawHook(DrawStage::ScreenUI, [this](SDL_Renderer* r) { DrawCanvases(r, CanvasMode::ScreenSpace); });
    hooked_ = true;
    // Scaled and tinted copies are what the software renderer is slow at; other renderers scale for free.
    SDL_RendererInfo info;
    if (rs->sdl() && SDL_GetRendererInfo(rs->sdl(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        images_.SetRenderer(rs->sdl());
}

// Draw order: world canvases, then screen canvases; by sort order, then by when they were enabled.
// Sort order may change at any time, so the order is re-checked every pass (a sorted list stays sorted
// for free; std::sort does not allocate).
void UISystem::SortCanvases() {
    if (orderDirty_) {
        order_.clear();
        for (Canvas* c : canvases_)
            if (c->isRoot()) order_.push_back(c);
        orderDirty_ = false;
    }
    auto before = [](const Canvas* a, const Canvas* b) {
        int ma = a->mode == CanvasMode::ScreenSpace, mb = b->mode == CanvasMode::ScreenSpace;
        if (ma != mb) return ma < mb;
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->serial() < b->serial();
    };
    if (!std::is_sorted(order_.begin(), order_.end(), before)) std::sort(order_.begin(), order_.end(), before);
}

void UISystem::CollectNodes(std::vector<Canvas::UINode>& out, GameObject* go, int parent) {
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt && parent >= 0) return;  // not a UI object: neither it nor its subtree is laid out
    const int index = static_cast<int>(out.size());
    out.push_back({go, rt, parent, 0});
    const auto& children = go->transform().children();
    for (size_t i = 0; i < children.size(); ++i) CollectNodes(out, children[i], index);
    out[static_cast<size_t>(index)].end = static_cast<int>(out.size());
}

void UISystem::Walk(Canvas& canvas, const RectFrame& root, const VisitState& vs) {
    const uint64_t version = World::Current().hierarchyVersion();
    if (canvas.nodesVersion_ != version) {
        canvas.nodes_.clear();
        CollectNodes(canvas.nodes_, canvas.gameObject(), -1);
        canvas.nodesVersion_ = version;
    }
    const auto& nodes = canvas.nodes_;
    if (frames_.size() < nodes.size()) frames_.resize(nodes.size()), clips_.resize(nodes.size());
    ClipState current{vs.clip, vs.clipped};  // what the renderer clips to now
    for (size_t i = 0; i < nodes.size();) {
        const Canvas::UINode& n = nodes[i];
        GameObject* go = n.object;
        if (!go->activeInHierarchy() || !go->Alive()) {
            i = static_cast<size_t>(n.end);
            continue;
        }
        const bool isRoot = n.parent < 0;
        const ClipState own = isRoot ? ClipState{vs.clip, vs.clipped} : clips_[static_cast<size_t>(n.parent)];
        const RectFrame& parentFrame = isRoot ? root : frames_[static_cast<size_t>(n.parent)];
        const RectFrame frame = isRoot || !n.rect ? parentFrame : RectTransform::Layout(parentFrame, *n.rect);
        frames_[i] = frame;
        const UIRect pixels = vs.mapping.ToPixels(frame.rect);
        if (RectTransform* rt = n.rect) {
            bool hit = false;
            for (Graphic* g : rt->graphics()) {
                if (!g->isActiveAndEnabled()) continue;
                if (vs.renderer) {
                    if (own.clipped != current.clipped ||
                        (own.clipped && std::memcmp(&own.clip, &current.clip, sizeof(SDL_Rect)) != 0)) {
                        SDL_RenderSetClipRect(vs.renderer, own.clipped ? &own.clip : nullptr);
                        current = own;
                    }
                    UIDrawContext ctx{vs.renderer, vs.mapping, frame, pixels, vs.images, vs.frame,
                                      vs.pixels, current.clip, current.clipped};
                    g->Draw(ctx);
                }
                hit = hit || g->raycastTarget;
            }
            if (hit) hits_.push_back({Ref<GameObject>(go), pixels, own.clip, own.clipped});
        }
        ClipState inner = own;
        if (n.rect && n.rect->clipChildren) {
            SDL_Rect mine = ToClip(pixels);
            inner.clip = own.clipped ? Intersect(own.clip, mine) : mine;
            inner.clipped = true;
        }
        clips_[i] = inner;
        ++i;
    }
}

void UISystem::DrawCanvases(SDL_Renderer* r, CanvasMode mode) {
    if (!r) return;
    SortCanvases();
    Vec2 screen = ScreenSize();
    // Ready-made looks only for the renderer they were made with (a test may draw with its own).
    ScaledImageCache* images = images_.renderer() == r ? &images_ : nullptr;
    // Straight into the frame only with the render module's own renderer, whose frame it is.
    SDL_Surface* pixels = nullptr;
    if (auto* rs = World::Current().Module<RenderSystem>(); rs && rs->sdl() == r) pixels = rs->directFrame();
    const uint64_t frame = World::Current().frame();
    // The world pass comes first each frame: it starts the hit list the screen pass completes.
    if (mode == CanvasMode::WorldSpace || !hitsFromDraw_) {
        hits_.clear();
        hitsFromDraw_ = true;
        hitsScreen_ = screen;
    }
    for (size_t i = 0; i < order_.size(); ++i) {
        Canvas* c = order_[i];
        if (c->mode != mode || !c->isActiveAndEnabled()) continue;
        VisitState vs{r, MappingOf(*c), {0, 0, 0, 0}, false, images, frame, pixels};
        Walk(*c, c->RootFrame(screen), vs);
    }
    SDL_RenderSetClipRect(r, nullptr);
    hitsHierarchy_ = World::Current().hierarchyVersion();
    hitsActivity_ = World::Current().activityVersion();
}

void UISystem::BuildHits() {
    hits_.clear();
    SortCanvases();
    Vec2 screen = ScreenSize();
    for (size_t i = 0; i < order_.size(); ++i) {
        Canvas* c = order_[i];
        if (!c->isActiveAndEnabled()) continue;
        VisitState vs{nullptr, MappingOf(*c), {0, 0, 0, 0}, false};
        Walk(*c, c->RootFrame(screen), vs);
    }
    hitsDirty_ = false;
    hitsFromDraw_ = false;
}

GameObject* UISystem::Raycast(Vec2 p) {
    if (hitsDirty_) BuildHits();
    for (size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& h = hits_[i];
        GameObject* g = h.object.Get();
        if (!g || !g->activeInHierarchy()) continue;
        if (!InPixelRect(h.pixelRect, p)) continue;
        if (h.clipped && !InPixelRect({float(h.clip.x), float(h.clip.y), float(h.clip.w), float(h.clip.h)}, p)) continue;
        return g;
    }
    return nullptr;
}

GameObject* UISystem::HandlerObject(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        if (HasHandler(g)) return g;
    return nullptr;
}

GameObject* UISystem::DragObject(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        if (HasDragHandler(g)) return g;
    return nullptr;
}

UISystem::PointerState& UISystem::StateFor(int id) {
    for (auto& s : pointers_)
        if (s.id == id) return s;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

PointerData UISystem::MakeData(const PointerState& s, GameObject* target, bool cancelled) const {
    PointerData d;
    d.pointerId = s.id;
    d.position = s.position;
    d.pressPosition = s.pressPosition;
    d.cancelled = cancelled;
    if (auto* rt = target->GetComponent<RectTransform>()) {
        d.rect = rt->rect();
        if (Canvas* c = rt->rootCanvas()) d.canvasPosition = ScreenToCanvas(*c, s.position);
    } else if (Canvas* c = target->GetComponentInParent<Canvas>()) {
        d.canvasPosition = ScreenToCanvas(*c, s.position);
    }
    return d;
}

void UISystem::SendTo(GameObject* target, const PointerState& s, void (IPointerHandler::*fn)(const PointerData&), bool cancelled) {
    if (!target || !target->Alive()) return;
    PointerData d = MakeData(s, target, cancelled);
    // A widget switched off while hovered still hears that the pointer has left it, so it never keeps a
    // hover look into its next showing; every other notification needs a live, enabled handler.
    bool exit = fn == &IPointerHandler::OnPointerExit;
    // By index: a handler may add components (or switch the object off, which the check below sees).
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        auto* h = dynamic_cast<IPointerHandler*>(c);
        if (h && c->Alive() && (c->isActiveAndEnabled() || (exit && c->enabled()))) (h->*fn)(d);
    }
    hitsDirty_ = true;
}

void UISystem::UpdateHover(PointerState& s, GameObject* hit) {
    GameObject* current = s.hoverChain.empty() ? nullptr : s.hoverChain.front().Get();
    if (current == hit && (hit || s.hoverChain.empty())) return;
    chainScratch_.clear();
    for (GameObject* g = hit; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        chainScratch_.push_back(g);
    auto inNew = [&](GameObject* g) { return std::find(chainScratch_.begin(), chainScratch_.end(), g) != chainScratch_.end(); };
    // Exits first, from the old hovered object upwards, for every object the pointer has left.
    for (size_t i = 0; i < s.hoverChain.size(); ++i) {
        GameObject* g = s.hoverChain[i].Get();
        if (g && !inNew(g)) SendTo(g, s, &IPointerHandler::OnPointerExit);
    }
    // Then enters, from the new hovered object upwards, for every object newly entered.
    for (GameObject* g : chainScratch_) {
        bool wasIn = false;
        for (auto& r : s.hoverChain) wasIn = wasIn || r.Get() == g;
        if (!wasIn) SendTo(g, s, &IPointerHandler::OnPointerEnter);
    }
    s.hoverChain.clear();
    for (GameObject* g : chainScratch_) s.hoverChain.push_back(Ref<GameObject>(g));
}

void UISystem::Release(PointerState& s, bool cancelled, GameObject* hit) {
    GameObject* press = s.press.Get();
    GameObject* drag = s.drag.Get();
    s.down = false;
    if (press) SendTo(press, s, &IPointerHandler::OnPointerUp, cancelled);
    if (s.dragging && drag && drag != press) SendTo(drag, s, &IPointerHandler::OnPointerUp, cancelled);
    if (!cancelled && s.eligibleForClick && press && press->activeInHierarchy() && HandlerObject(hit) == press)
        SendTo(press, s, &IPointerHandler::OnPointerClick);
    s.press = nullptr;
    s.drag = nullptr;
    s.dragging = s.eligibleForClick = false;
}

void UISystem::Dispatch(const PointerEvent& e) {
    PointerState& s = StateFor(e.id);
    s.position = e.position;
    s.known = true;
    bool touch = e.id != kMousePointer;
    GameObject* hit = Raycast(e.position);
    switch (e.phase) {
        case PointerPhase::Down: {
            if (s.down) break;  // a repeated press of a pointer already down is the same press
            s.down = true;
            s.pressPosition = e.position;
            UpdateHover(s, hit);
            GameObject* press = HandlerObject(hit);
            GameObject* drag = DragObject(hit);
            s.press = press;
            s.drag = drag ? drag : press;
            s.dragging = s.drag == s.press;
            s.eligibleForClick = press != nullptr;
            if (press) SendTo(press, s, &IPointerHandler::OnPointerDown);
            break;
        }
        case PointerPhase::Move: {
            if (!touch) UpdateHover(s, hit);
            if (!s.down) break;
            GameObject* drag = s.drag.Get();
            if (!s.dragging && drag && Vec2::Distance(e.position, s.pressPosition) > dragThreshold) {
                // The container takes over the press: it starts from where the press began.
                s.dragging = true;
                s.eligibleForClick = false;
                Vec2 now = s.position;
                s.position = s.pressPosition;
                SendTo(drag, s, &IPointerHandler::OnPointerDown);
                s.position = now;
            }
            if (s.dragging && drag) SendTo(drag, s, &IPointerHandler::OnDrag);
            break;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            if (!s.down) break;
            Release(s, e.phase == PointerPhase::Cancel, hit);
            // The click may have hidden what was under the pointer: hover follows what is there now.
            if (!touch) hit = Raycast(e.position);
            UpdateHover(s, touch ? nullptr : hit);
            break;
        }
    }
    s.overUI = s.down ? static_cast<bool>(s.press) || hit != nullptr : hit != nullptr;
    if (touch && !s.down) s.overUI = false;
}

void UISystem::ReleaseAll() {
    for (auto& s : pointers_) {
        if (s.down) Release(s, true, nullptr);
        UpdateHover(s, nullptr);
        s.overUI = false;
    }
}

void UISystem::PlatformEvents() {
    if (!hooked_) HookRenderer();
    // The list the last frame drew still holds unless something changed after the drawing; without
    // drawing (headless without a renderer) it is built again when a pointer needs it.
    const World& w = World::Current();
    hitsDirty_ = !(hitsFromDraw_ && hitsHierarchy_ == w.hierarchyVersion() && hitsActivity_ == w.activityVersion() &&
                   hitsScreen_ == ScreenSize());
    hitsFromDraw_ = false;
    bool focusLost = injectedFocusLost_;
    if (auto* input = World::Current().Module<Input>()) {
        for (const PointerEvent& e : input->PointerEvents()) Dispatch(e);
        focusLost = focusLost || input->FocusLostThisFrame();
    }
    for (size_t i = 0; i < injected_.size(); ++i) Dispatch(injected_[i]);
    injected_.clear();
    injectedFocusLost_ = false;
    if (focusLost) ReleaseAll();
    // The UI may move under a resting mouse: its hover follows what is under it now.
    for (auto& s : pointers_)
        if (s.id == kMousePointer && s.known && !focusLost) {
            GameObject* hit = Raycast(s.position);
            UpdateHover(s, hit);
            s.overUI = hit != nullptr || (s.down && s.press);
        }
}

void UISystem::InjectScroll(Vec2 position, float notches) {
    GameObject* hit = Raycast(position);
    if (!hit) return;
    if (auto* view = hit->GetComponentInParent<ScrollView>(); view && view->isActiveAndEnabled()) {
        view->Scroll(notches);
        hitsDirty_ = true;
    }
}

bool UISystem::HandleSdlEvent(const SDL_Event& e) {
    if (e.type != SDL_MOUSEWHEEL) return false;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    float notches = e.wheel.preciseY != 0.f ? e.wheel.preciseY : float(e.wheel.y);
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    InjectScroll({float(x), float(y)}, notches);
    return true;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    for (auto& s : pointers_)
        if (s.id == pointerId) return s.overUI;
    return false;
}

}  // namespace engine
