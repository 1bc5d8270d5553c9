/*
 * Runs the engine's object world: creates, copies, wakes and destroys objects, swaps scenes, and
 * drives routines, delayed calls and modules once per frame. Frame sets the clocks and calls the
 * other steps in a fixed order. Components reach the update lists through WakeTree,
 * EnableComponent and, on first use, RunStarts. Destruction has two stages: Destroy marks the
 * target dead and queues it, and FlushDestroys frees it later, so raw pointers held by a running
 * step stay valid. Callbacks may add to the lists being walked, so walks go by index, and slots in
 * the update lists are nulled first and compacted afterwards.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/log.hpp"

namespace engine {
namespace {
World* g_world = nullptr;
// LayerToName returns a reference, so the answer for an unknown layer needs a string that outlives
// the call.
const std::string kUnknownLayer;
}  // namespace

World::World() {
    if (g_world) log::Warning("A second World was created; the newest one is current.");
    g_world = this;
    // Captured by value, so wallClock counts seconds from this world's construction. The steady
    // clock does not jump when the system time is changed.
    auto start = std::chrono::steady_clock::now();
    clock_.wallClock = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    active_ = std::make_unique<Scene>();
    active_->name_ = "Untitled";
    // Marked loaded so that IsLive accepts objects made before any scene has been activated.
    active_->loaded_ = true;
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
    templates_ = std::make_unique<Scene>();
    templates_->name_ = "Templates";
    // Layer 0 is the engine's; the game registers its own names (AddLayer) when it is put together.
    layers_ = {"Default"};
    updates_.reserve(1024);
    fixedUpdates_.reserve(1024);
    routines_.reserve(512);
}

// The loop ends because DestroyNow takes each root out of roots_ through LeaveSiblings. Modules
// are popped from the back, so one added later goes before those it may depend on.
World::~World() {
    // Scene objects first (their destruction steps may still talk to modules), then templates, then modules.
    for (Scene* s : {active_.get(), persistent_.get(), templates_.get()}) {
        while (!s->roots_.empty()) {
            GameObject* root = s->roots_.back();
            MarkDeadTree(root);
            DestroyNow(root);
        }
    }
    // Destroying the handle frees the coroutine frame and the locals suspended in it. This happens
    // while the modules still exist.
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    while (!modules_.empty()) modules_.pop_back();
    if (g_world == this) g_world = nullptr;
}

// Dereferences without a check, so a World must exist. Code that may run without one asks Exists()
// first, as CurrentModule does.
World& World::Current() { return *g_world; }

// The first stamp is 1, so the zero stamp of a fresh cache in Module<M>() can't match any world
// and forces a lookup.
uint64_t World::NextModuleStamp() {
    static uint64_t next = 0;
    return ++next;
}
bool World::Exists() { return g_world != nullptr; }

bool World::IsLive(const GameObject* go) const {
    return go->scene_ && go->scene_ != templates_.get() && go->scene_->loaded_;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, Scene* scene) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = obj.get();
    raw->scene_ = scene;
    // Read before the push, so it equals the slot the object is about to take. DeleteTree relies
    // on it to find the object without a search.
    raw->objectIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    return raw;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    MarkHierarchyChanged();
    // A child joins its parent's scene, which need not be the active one: a child of a persistent
    // object is persistent, and a child of a template is not live.
    GameObject* go = NewObject(std::move(name), parent ? parent->scene_ : active_.get());
    if (parent) {
        go->transform_.parent_ = parent;
        parent->transform_.children_.push_back(go);
    } else {
        go->scene_->roots_.push_back(go);
    }
    // Comes last, when the scene and parent links are in place. A root has nothing above it, so it
    // counts as having an active parent.
    go->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return go;
}

GameObject* World::CreateTemplate(std::string name) {
    GameObject* go = NewObject(std::move(name), templates_.get());
    templates_->roots_.push_back(go);
    return go;
}

// Copies depth first and records each source and its copy in ctx, so that references can be fixed
// up once the whole tree exists. No step of a copied component is run here.
GameObject* World::CloneTree(const GameObject* src, CloneContext& ctx) {
    // The scene stays null until SetSceneRecursive, so IsLive is false for a half-built copy.
    GameObject* copy = NewObject(src->name_, nullptr);
    ctx.Map(src, copy);
    copy->tag_ = src->tag_;
    copy->layer_ = src->layer_;
    copy->activeSelf_ = src->activeSelf_;
    copy->transform_.localPosition_ = src->transform_.localPosition_;
    copy->transform_.localRotation_ = src->transform_.localRotation_;
    copy->transform_.localScale_ = src->transform_.localScale_;
    for (auto& c : src->components_) {
        // Components and children already marked dead but not yet flushed are left out of the
        // copy.
        if (!c->Alive()) continue;
        Component* cc = c->Clone();
        ctx.Map(c.get(), cc);
        cc->owner_ = copy;
        copy->components_.emplace_back(cc);
    }
    for (GameObject* child : src->transform_.children_) {
        if (!child->Alive()) continue;
        GameObject* cc = CloneTree(child, ctx);
        cc->transform_.parent_ = copy;
        copy->transform_.children_.push_back(cc);
    }
    return copy;
}

GameObject* World::CopyIntoScene(const GameObject* original, GameObject* parent) {
    GameObject* copy;
    {
        CloneContext ctx;
        copy = CloneTree(original, ctx);
        // Must follow the complete CloneTree: an object early in the tree may refer to one that is
        // copied last.
        ctx.Fixup();
    }
    MarkHierarchyChanged();
    // Only the root is renamed. A copy of "Orc" is "Orc(Clone)", and a copy of that copy is
    // "Orc(Clone)(Clone)"; children keep their names.
    copy->name_ = original->name_ + "(Clone)";
    Scene* scene = parent ? parent->scene_ : active_.get();
    // Set over the whole tree before the caller's RefreshActive, since IsLive decides by scene_.
    SetSceneRecursive(copy, scene);
    if (parent) {
        copy->transform_.parent_ = parent;
        parent->transform_.children_.push_back(copy);
    } else {
        scene->roots_.push_back(copy);
    }
    return copy;
}

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) {
        log::Error("Instantiate: the template is missing.");
        return nullptr;
    }
    GameObject* copy = CopyIntoScene(original, parent);
    // CopyIntoScene leaves the copy asleep; it is switched on only here, after it is linked to its
    // scene and parent.
    copy->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return copy;
}

GameObject* World::Instantiate(const GameObject* original, Vec3 position, Rotation rotation, GameObject* parent) {
    if (!original) {
        log::Error("Instantiate: the template is missing.");
        return nullptr;
    }
    GameObject* copy = CopyIntoScene(original, parent);
    // Placed before it wakes, so its creation step sees its real position.
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    copy->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return copy;
}

void World::SetSceneRecursive(GameObject* go, Scene* s) {
    go->scene_ = s;
    for (GameObject* c : go->transform_.children_) SetSceneRecursive(c, s);
}

// Scenes hold roots, so a call on any descendant moves its entire tree. ActivateScene unloads only
// the active scene, which is why the tree then survives. Null, or a tree that is already
// persistent, changes nothing.
void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    while (go->transform_.parent_) go = go->transform_.parent_;
    if (go->scene_ == persistent_.get()) return;
    go->LeaveSiblings();
    persistent_->roots_.push_back(go);
    SetSceneRecursive(go, persistent_.get());
}

// Marks objects and components dead without freeing them. The memory stays until DestroyNow, so
// code already on the stack can still use its own pointer and ask Alive().
void World::MarkDeadTree(GameObject* go) {
    Registry& r = Registry::Get();
    r.MarkDead(go->Id());
    for (auto& c : go->components_) r.MarkDead(c->Id());
    for (GameObject* ch : go->transform_.children_) MarkDeadTree(ch);
}

void World::Destroy(Object* target, float delaySeconds) {
    if (!target || !target->Alive()) return;
    if (delaySeconds > 0.f) {
        // Due on the scaled clock: at time 10 a delay of 2.5 gives 12.5, and a time scale of 0
        // holds it off. RunInvokes checks it. Holding a Ref rather than a raw pointer allows the
        // target to go earlier by another path.
        delayedDestroys_.push_back({Ref<Object>(target), clock_.time + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
        // Done at once, so lookups and updates later in this frame already skip the tree, although
        // its destruction steps wait for FlushDestroys.
        MarkDeadTree(go);
        destroyQueue_.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        Registry::Get().MarkDead(c->Id());
        componentDestroyQueue_.push_back(c);
    }
}

// The order matters: disable first, then end the routines and delayed calls, then OnDestroy, and
// free the component last. Routine entries and the start queue hold raw pointers to it, so they
// must let go before the erase.
void World::DestroyComponentNow(Component* c) {
    MarkHierarchyChanged();
    GameObject* go = c->owner_;
    if (go->activeInHierarchy_ && IsLive(go)) DisableComponent(c);
    StopAllRoutines(c);
    CancelInvoke(c, {});
    // A component that never woke gets no OnDestroy, which keeps Awake and OnDestroy paired.
    if (c->awoken_) c->OnDestroy();
    if (c->startQueued_) std::erase(startQueue_, c);
    auto& comps = go->components_;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == c) {
            comps.erase(comps.begin() + static_cast<long>(i));
            break;
        }
}

void World::DestroyNow(GameObject* go) {
    MarkHierarchyChanged();
    // Switched off while the tree is still whole, ahead of any destruction step.
    if (go->activeInHierarchy_ && IsLive(go)) go->RefreshActive(false);
    RunDestructionSteps(go);
    go->LeaveSiblings();
    go->transform_.parent_ = nullptr;
    DeleteTree(go);
}

// Walks the whole tree before DeleteTree frees any of it, so an OnDestroy can still reach its
// parent, siblings and children.
void World::RunDestructionSteps(GameObject* go) {
    // Parent first, then its children in order.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        StopAllRoutines(c);
        CancelInvoke(c, {});
        if (c->awoken_) {
            // Cleared before the call, so a second pass over the same component can't run
            // OnDestroy again.
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
    for (size_t i = 0; i < go->transform_.children_.size(); ++i) RunDestructionSteps(go->transform_.children_[i]);
}

// Frees the tree bottom up and removes every raw pointer the world's queues and update lists hold
// to it. go is dangling on return.
void World::DeleteTree(GameObject* go) {
    for (GameObject* c : go->transform_.children_) {
        c->transform_.parent_ = nullptr;
        DeleteTree(c);
    }
    go->transform_.children_.clear();
    for (auto& c : go->components_) {
        Component* raw = c.get();
        // Only queued components are searched for: unloading a big scene stays linear.
        if (raw->startQueued_) std::erase(startQueue_, raw);
        if (!componentDestroyQueue_.empty()) std::erase(componentDestroyQueue_, raw);  // going with its object now
        // Nulled, not erased: RunUpdates may be walking the list, and the other components' stored
        // slots must stay right. Compact closes the gap.
        if (raw->updateSlot_ >= 0) updates_[static_cast<size_t>(raw->updateSlot_)] = nullptr;
        if (raw->fixedSlot_ >= 0) fixedUpdates_[static_cast<size_t>(raw->fixedSlot_)] = nullptr;
    }
    // A child may have been queued on its own before its parent was; without this the queue would
    // keep a pointer to freed memory.
    if (go->destroyQueued_) std::erase(destroyQueue_, go);
    // Each object knows its slot in objects_, so removing one is a swap with the last.
    size_t slot = go->objectIndex_;
    // With A, B, C and B going, C moves to slot 1, its index becomes 1, and B is popped from the
    // back. If the object is already last, the swap changes nothing. The order of objects_ is
    // therefore not stable.
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->objectIndex_ = slot;
    objects_.pop_back();
}

// Loops until both queues are empty, because an OnDestroy may destroy more. Single components go
// first, the newest first; objects go in the order they were queued.
void World::FlushDestroys() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        if (!componentDestroyQueue_.empty()) {
            Component* c = componentDestroyQueue_.back();
            componentDestroyQueue_.pop_back();
            DestroyComponentNow(c);
            continue;
        }
        GameObject* go = destroyQueue_.front();
        // Removed before DestroyNow, which may itself add to or erase from this queue.
        destroyQueue_.erase(destroyQueue_.begin());
        DestroyNow(go);
    }
}

// ---------------------------------------------------------------- lifecycle

void World::WakeComponent(Component* c) {
    // An earlier component's creation step may have switched the object off or destroyed it.
    if (!c->Alive() || !c->owner_->activeInHierarchy_) return;
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here, for example by switching its
        // object off and on, does not run twice.
        c->awoken_ = true;
        c->Awake();
    }
    // Everything is checked again, since Awake may have disabled the component, switched off its
    // object or destroyed it.
    if (c->Alive() && c->enabled_ && c->owner_->activeInHierarchy_) EnableComponent(c);
}

void World::WakeTree(GameObject* go) {
    if (!go->activeInHierarchy_) return;
    // By index, because a creation step may add components or children and reallocate these
    // vectors. Those added at the end are reached by the same loop.
    for (size_t i = 0; i < go->components_.size(); ++i) WakeComponent(go->components_[i].get());
    for (size_t i = 0; i < go->transform_.children_.size(); ++i) WakeTree(go->transform_.children_[i]);
}

// enabledCalled_ keeps OnEnable and OnDisable paired: a second enable without a disable between
// them does nothing.
void World::EnableComponent(Component* c) {
    if (c->enabledCalled_ || !c->awoken_) return;
    c->enabledCalled_ = true;
    c->OnEnable();
    // OnEnable may have disabled or destroyed its own component, which then must not be queued or
    // registered.
    if (!c->enabledCalled_ || !c->Alive()) return;
    if (!c->started_) {
        // The flag prevents a double entry when a component is switched off and on again before
        // its Start has run.
        if (!c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
        return;
    }
    RegisterSteps(c);
}

// A slot of -1 means not listed, so repeated calls add nothing. A component enabled again after a
// disable goes to the end of the list and so runs later than before.
void World::RegisterSteps(Component* c) {
    if (c->HasUpdate() && c->updateSlot_ < 0) {
        c->updateSlot_ = static_cast<int>(updates_.size());
        updates_.push_back(c);
    }
    if (c->HasFixedUpdate() && c->fixedSlot_ < 0) {
        c->fixedSlot_ = static_cast<int>(fixedUpdates_.size());
        fixedUpdates_.push_back(c);
    }
}

void World::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    // The slot is only emptied, since this may be called from within RunUpdates. Resetting the
    // index to -1 below lets RegisterSteps list the component again.
    if (c->updateSlot_ >= 0) updates_[static_cast<size_t>(c->updateSlot_)] = nullptr;
    if (c->fixedSlot_ >= 0) fixedUpdates_[static_cast<size_t>(c->fixedSlot_)] = nullptr;
    c->updateSlot_ = c->fixedSlot_ = -1;
    c->OnDisable();
}

void World::RunStarts() {
    // Components queued while these Start steps run wait for the next frame.
    size_t n = startQueue_.size();
    for (size_t i = 0; i < n && i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        // Cleared even if Start is skipped below: a component that is off at this moment is queued
        // again by its next EnableComponent.
        c->startQueued_ = false;
        // Emptied in place so the indices of this walk hold; the erase after the loop removes the
        // gaps and keeps newcomers in order.
        startQueue_[i] = nullptr;
        if (c->started_ || !c->isActiveAndEnabled() || !c->enabledCalled_) continue;
        c->started_ = true;
        c->Start();
        // Now that the first frame has run, the component takes part in the per-frame steps.
        if (c->enabledCalled_ && c->Alive()) RegisterSteps(c);
    }
    std::erase(startQueue_, nullptr);
}

// Shifts live entries down in order and renumbers them: [A, null, B] becomes [A, B], with B's slot
// going from 2 to 1. Call it only when no walk over the list is under way.
void World::Compact(std::vector<Component*>& list, bool fixed) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        (fixed ? list[w]->fixedSlot_ : list[w]->updateSlot_) = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
}

void World::RunUpdates(bool fixed) {
    auto& list = fixed ? fixedUpdates_ : updates_;
    // The length is fixed up front, so a component registered during this pass first runs in the
    // next one.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // A destroyed component keeps its slot until it is disabled or freed, so being listed does
        // not mean being alive.
        if (!c || !c->Alive()) continue;
        if (fixed) c->FixedUpdate();
        else c->Update();
    }
    Compact(list, fixed);
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    // Activating within a frame would free objects whose steps are still on the stack. Of several
    // requests in one frame, the last one wins.
    if (inFrame_) requestedLoad_ = buildIndex;
    else ActivateScene(buildIndex);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::Error("LoadSceneAsync: no scene at build index " + std::to_string(buildIndex));
        return nullptr;
    }
    if (pendingLoad_) {
        log::Warning("LoadSceneAsync: a scene load is already under way; request ignored.");
        return nullptr;
    }
    pendingLoad_ = std::make_shared<AsyncOperation>();
    pendingLoad_->buildIndex_ = buildIndex;
    return pendingLoad_;
}

void World::ProcessSceneLoads() {
    if (requestedLoad_) {
        int idx = *requestedLoad_;
        // Cleared before activation, so a load requested while the new scene builds or wakes is
        // kept for the next frame.
        requestedLoad_.reset();
        ActivateScene(idx);
    }
    if (!pendingLoad_) return;
    auto op = pendingLoad_;
    if (op->progress_ < 0.9f) {
        // From a progress of 0 with the default step of 0.3, three frames reach 0.9 and the fourth
        // activates the scene, if allowed. Until allowSceneActivation is set, the load stays
        // pending and blocks other async loads.
        op->progress_ = std::min(0.9f, op->progress_ + loadProgressPerFrame);
        return;
    }
    if (!op->allowSceneActivation) return;
    // Released first, so the new scene may begin an async load of its own while waking. The local
    // op keeps the operation alive for its final progress and done_.
    pendingLoad_.reset();
    ActivateScene(op->buildIndex_);
    op->progress_ = 1.f;
    op->done_ = true;
}

void World::UnloadScene(Scene& s) {
    // Modules hear of the unload while the scene's objects still exist.
    EachModule([&](EngineModule& m) { m.SceneUnloading(); });
    while (!s.roots_.empty()) {
        GameObject* root = s.roots_.back();
        MarkDeadTree(root);
        DestroyNow(root);
    }
}

void World::ActivateScene(int buildIndex) {
    // A reference into buildList_, still used after the builder has thrown, so a builder must not
    // replace the list through SetBuildList.
    const SceneEntry& entry = buildList_[static_cast<size_t>(buildIndex)];
    UnloadScene(*active_);
    auto scene = std::make_unique<Scene>();
    scene->name_ = entry.name;
    scene->buildIndex_ = buildIndex;
    scene->loaded_ = false;  // objects made by the builder wake together once it has finished
    active_ = std::move(scene);
    bool wasBuilding = building_;
    building_ = true;
    try {
        if (entry.build) entry.build(*this);
    } catch (const std::exception& e) {
        log::Error("Scene '" + entry.name + "' failed to build: " + e.what());
        if (onContentError) onContentError(entry.name, e.what());
    }
    building_ = wasBuilding;
    // Must come before waking, as IsLive is false for objects of a scene that is not loaded.
    active_->loaded_ = true;
    // A creation step may move its root to the persistent scene (a single instance that survives loads),
    // which shifts roots_: wake a snapshot so the root after it is not skipped.
    std::vector<GameObject*> roots = active_->roots_;
    // The pointers in the snapshot stay valid because Destroy only queues; nothing is freed until
    // the flush.
    for (GameObject* root : roots) WakeTree(root);
    log::Info("Scene \"" + active_->name_ + "\" loaded.");
    // Listeners run after the Awake and OnEnable steps but before any Start of the new scene,
    // which waits for RunStarts.
    sceneLoaded.Raise(*active_, LoadSceneMode::Single);
}

// ---------------------------------------------------------------- lookups

bool World::ForEachObject(GameObject* g, bool includeInactive, const std::function<bool(GameObject&)>& f) const {
    // Returning true means go on; false ends the entire walk. A dead or skipped inactive object
    // takes its subtree with it, since everything below shares that state.
    if (!g->Alive()) return true;
    if (!includeInactive && !g->activeInHierarchy_) return true;
    if (!f(*g)) return false;
    for (size_t i = 0; i < g->transform_.children_.size(); ++i)
        if (!ForEachObject(g->transform_.children_[i], includeInactive, f)) return false;
    return true;
}

// Parents before children, the active scene before the persistent one. The single-result lookups
// return the first match in this order.
void World::ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject&)>& f) const {
    for (Scene* s : {active_.get(), persistent_.get()})
        for (size_t i = 0; i < s->roots_.size(); ++i)
            if (!ForEachObject(s->roots_[i], includeInactive, f)) return;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachSceneObject(false, [&](GameObject& g) {
        if (g.tag_ == tag) found = &g;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachSceneObject(false, [&](GameObject& g) {
        if (g.tag_ == tag) out.push_back(&g);
        return true;
    });
    return out;
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachSceneObject(false, [&](GameObject& g) {
        if (g.name_ == name) found = &g;
        return found == nullptr;
    });
    return found;
}

int World::NameToLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    return -1;
}

// The reference points into layers_ and can dangle once AddLayer grows the vector, so copy the
// name if it must last.
const std::string& World::LayerToName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return kUnknownLayer;
    return layers_[static_cast<size_t>(layer)];
}

int World::AddLayer(std::string name) {
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    if (layers_.size() >= 32) {
        log::Error("AddLayer: no room for layer '" + name + "'");
        // A full table yields 0, the index of "Default", so the result is a valid layer even on
        // failure.
        return 0;
    }
    layers_.push_back(std::move(name));
    return static_cast<int>(layers_.size() - 1);
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Ids start at 1, which leaves 0 free to mean no child and no current routine.
    uint64_t id = nextRoutineId_++;
    routines_.push_back({id, owner, h});
    ++owner->liveRoutines_;
    // Runs the routine up to its first wait right away; it may already be finished when this
    // returns.
    ResumeEntry(routines_.size() - 1);
    return {id};
}

void World::StartChild(Routine::Handle parent, Routine child) {
    // The parent is the routine running now; the child shares its owner and runs to its first wait.
    const uint64_t parentId = currentId_;
    Component* owner = routines_[FindRoutine(parentId)].owner;
    // The wait is set before the child runs. A child that finishes without waiting is then simply
    // found not running, and the parent resumes on a later frame.
    parent.promise().wait = {WaitKind::Child, 0, {}, clock_.frameCount};
    RoutineHandle ch = StartRoutine(owner, std::move(child));
    // Looked up again, because starting the child may have moved routines_. The parent's entry is
    // still there: compaction is put off while a routine is being resumed.
    routines_[FindRoutine(parentId)].childId = ch.id;
}

// until arrives as a duration and becomes a point in time on the chosen clock: a scaled wait of 2
// at time 5 is met at 7. WaitSatisfied must read the same clock for each kind.
void World::SuspendCurrent(Routine::Handle h, WaitState state) {
    state.frame = clock_.frameCount;
    switch (state.kind) {
        case WaitKind::Scaled: state.until += clock_.time; break;
        case WaitKind::Unscaled: state.until += clock_.unscaledTime; break;
        case WaitKind::Realtime: state.until += clock_.wallClock(); break;
        default: break;
    }
    h.promise().wait = std::move(state);
}

void World::ResumeEntry(size_t index) {
    // Handle and id are copied out because the resumed code may start routines and reallocate
    // routines_. Afterwards the entry is found again by id.
    Routine::Handle h = routines_[index].handle;
    uint64_t id = routines_[index].id;
    uint64_t previous = currentId_;
    currentId_ = id;
    routines_[index].running = true;
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
    currentId_ = previous;
    const size_t at = FindRoutine(id);
    if (at == kNoRoutine) return;
    RoutineEntry& e = routines_[at];
    e.running = false;
    if (h.done() || e.dead) {
        // StopRoutine has already lowered the count for an entry it marked dead, so only a routine
        // that ran to its end is counted off here.
        if (!e.dead) --e.owner->liveRoutines_;
        e.dead = true;
        if (e.handle) e.handle.destroy();
        e.handle = {};
    }
}

// Ids are handed out in increasing order and entries are appended and compacted in place, so the
// list stays sorted by id: a binary search finds an entry without an index to keep (and allocate for).
size_t World::FindRoutine(uint64_t id) const {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const RoutineEntry& e, uint64_t wanted) { return e.id < wanted; });
    return it != routines_.end() && it->id == id ? static_cast<size_t>(it - routines_.begin()) : kNoRoutine;
}

bool World::RoutineRunning(uint64_t id) const {
    const size_t at = FindRoutine(id);
    return at != kNoRoutine && !routines_[at].dead;
}

// Stopping a parent stops its child too, and so on down the chain. Stopping a child leaves the
// parent, whose wait then counts as met.
void World::StopRoutine(uint64_t id) {
    const size_t at = FindRoutine(id);
    if (at == kNoRoutine) return;
    RoutineEntry& e = routines_[at];
    if (e.dead) return;
    e.dead = true;
    --e.owner->liveRoutines_;
    uint64_t child = e.childId;
    // A routine that is running (it stops itself, switches its object off, or started the routine that
    // does) is destroyed once it suspends; any other is destroyed now.
    if (!e.running && e.handle) {
        // Emptied in the entry before the destroy: destructors of the routine's locals may call
        // back into the world, and must not find a handle to a frame that is going.
        Routine::Handle h = e.handle;
        e.handle = {};
        h.destroy();
    }
    if (child) StopRoutine(child);
}

void World::StopAllRoutines(const Component* owner) {
    // Every component of an object switched off comes here, and most never started a routine: the
    // count spares them a walk over every routine of the world (a crowd keeps hundreds).
    if (!owner || owner->liveRoutines_ == 0) return;
    for (size_t i = 0; i < routines_.size() && owner->liveRoutines_ > 0; ++i)
        if (routines_[i].owner == owner && !routines_[i].dead) StopRoutine(routines_[i].id);
}

bool World::WaitSatisfied(const RoutineEntry& e, bool endOfFrame) const {
    const WaitState& w = e.handle.promise().wait;
    // The pass after rendering serves only EndOfFrame waits and ignores the frame test below, so
    // such a wait can be met in the frame it began.
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    if (w.kind == WaitKind::EndOfFrame) return false;
    if (clock_.frameCount <= w.frame) return false;  // every wait yields at least one frame
    switch (w.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Scaled: return clock_.time >= w.until;
        case WaitKind::Unscaled: return clock_.unscaledTime >= w.until;
        case WaitKind::Realtime: return clock_.wallClock() >= w.until;
        case WaitKind::Until: return !w.condition || w.condition();
        case WaitKind::Child: return !RoutineRunning(e.childId);
        default: return true;
    }
}

void World::RunRoutines(bool endOfFrame) {
    // Routines started during the pass have already run to their first wait, so they are left out
    // of it.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].dead || !routines_[i].handle) continue;
        // The owner was destroyed earlier in this frame: its routines end now, not at the flush.
        if (!routines_[i].owner->Alive()) {
            StopRoutine(routines_[i].id);
            continue;
        }
        if (!WaitSatisfied(routines_[i], endOfFrame)) continue;
        ResumeEntry(i);
    }
    if (resumeDepth_ != 0) return;
    // Compact finished and stopped routines.
    size_t w = 0;
    for (size_t r = 0; r < routines_.size(); ++r) {
        if (routines_[r].dead) {
            if (routines_[r].handle) routines_[r].handle.destroy();
            continue;
        }
        // Order is kept, because FindRoutine's binary search needs ascending ids.
        if (w != r) routines_[w] = routines_[r];
        ++w;
    }
    routines_.resize(w);
}

void World::ScheduleInvoke(Component* c, std::string name, OperationTable::Fn fn, float delay) {
    // A negative delay counts as zero. The time is scaled, so delayed calls stop while the time
    // scale is 0.
    invokes_.push_back({Ref<Component>(c), std::move(name), fn, clock_.time + std::max(0.f, delay)});
}

// An empty name cancels every call of the component. Entries are only disarmed, since RunInvokes
// may be walking the list; it erases them at its end.
void World::CancelInvoke(const Component* c, std::string_view name) {
    for (auto& e : invokes_)
        if (e.target.Get() == c && (name.empty() || e.name == name)) e.fn = nullptr;
}

bool World::IsInvoking(const Component* c, std::string_view name) const {
    for (auto& e : invokes_)
        if (e.fn && e.target.Get() == c && e.name == name) return true;
    return false;
}

void World::RunInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!invokes_[i].fn || clock_.time < invokes_[i].due) continue;
        auto fn = invokes_[i].fn;
        // Disarmed before the call, so the function can schedule itself again under the same name
        // and IsInvoking does not count the call in progress.
        invokes_[i].fn = nullptr;
        Component* c = invokes_[i].target.Get();
        // A call that falls due while its object is switched off is dropped, not postponed.
        if (c && c->gameObject()->activeInHierarchy()) fn(*c, {});
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.fn == nullptr; });
    for (auto& d : delayedDestroys_) {
        if (clock_.time < d.due) continue;
        // With no delay, Destroy goes straight to the flush queues and does not add to the list
        // being walked here.
        if (Object* o = d.target.Get()) Destroy(o);
        d.due = -1;
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.due < 0; });
}

// ---------------------------------------------------------------- the frame

void World::Frame(float unscaledDt) {
    inFrame_ = true;
    Clock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = unscaledDt;
    c.unscaledTime += unscaledDt;
    // With a maximum of 0.1 and a time scale of 0.5, a stall of 0.4 s moves time on by 0.05 but
    // unscaledTime by the full 0.4.
    float clamped = std::min(unscaledDt, c.maximumDeltaTime);
    c.deltaTime = clamped * c.timeScale;
    c.time += c.deltaTime;
    float frameDelta = c.deltaTime;

    // 1.
    EachModule([&](EngineModule& m) { m.PlatformEvents(); });
    ProcessSceneLoads();
    // 2.
    RunStarts();
    // 3.
    c.fixedAccumulator += frameDelta;
    while (c.timeScale > 0.f && c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime) {
        c.fixedAccumulator -= c.fixedDeltaTime;
        c.inFixedStep = true;
        // Code reading deltaTime in a fixed step gets the step length; the frame's own value is
        // put back after the loop.
        c.deltaTime = c.fixedDeltaTime;
        RunUpdates(true);
        EachModule([&](EngineModule& m) { m.PhysicsStep(c.fixedDeltaTime); });
        EachModule([&](EngineModule& m) { m.DispatchTriggers(); });
        c.inFixedStep = false;
    }
    // A paused world drops the remainder, so resuming does not begin with time saved from before
    // the pause.
    if (c.timeScale <= 0.f) c.fixedAccumulator = 0;
    c.deltaTime = frameDelta;
    // 4.
    RunUpdates(false);
    // 5.
    RunRoutines(false);
    // Before the flush, so objects whose delayed destroy falls due now are gone before this frame
    // is rendered.
    RunInvokes();
    // 6. 7. 8.
    EachModule([&](EngineModule& m) { m.UpdateTweens(); });
    EachModule([&](EngineModule& m) { m.UpdateAnimators(); });
    EachModule([&](EngineModule& m) { m.CameraFollow(); });
    // 9.
    FlushDestroys();
    // 10.
    EachModule([&](EngineModule& m) { m.Render(); });
    RunRoutines(true);
    // End-of-frame routines may destroy objects after the first flush; this frees them before the
    // frame closes.
    FlushDestroys();
    inFrame_ = false;
}

// ---------------------------------------------------------------- shorthands

GameObject* Instantiate(const GameObject* original, Vec3 position, Rotation rotation, GameObject* parent) {
    // The shorthands go through Current(), so they need an existing World.
    return World::Current().Instantiate(original, position, rotation, parent);
}
GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    return World::Current().Instantiate(original, parent);
}
void Destroy(Object* target, float delaySeconds) { World::Current().Destroy(target, delaySeconds); }

}  // namespace engine
