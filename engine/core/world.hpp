#pragma once
// The World is the running engine: it owns the scenes and their objects, the templates, the clocks, the
// routines and delayed calls, and the modules; World::Frame runs one frame in this order:
//   1. platform events and UI pointer dispatch; a requested scene activation
//   2. pending first-frame (Start) steps
//   3. fixed steps while the scaled accumulator allows: FixedUpdate, the physics step, trigger dispatch
//   4. Update   5. routines, delayed calls, delayed destroys   6. tweens   7. animators
//   8. camera follow   9. deferred destroys   10. render   (then end-of-frame routine waits)
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/module.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    static World& Current();
    static bool Exists();

    // ---- frame loop and clocks
    void Frame(float unscaledDeltaSeconds);
    Clock& clock() { return clock_; }
    uint64_t frame() const { return clock_.frameCount; }

    // ---- modules
    template <class M>
    M* AddModule(std::unique_ptr<M> m) {
        M* raw = m.get();
        moduleIndex_[std::type_index(typeid(M))] = raw;
        modules_.push_back(std::move(m));
        moduleStamp_ = NextModuleStamp();
        return raw;
    }
    // Safe at any time, also inside a module's step (the walk over the modules goes by index).
    // The one way to find a module (every module's static Get() comes here through CurrentModule):
    // one lookup per module type, remembered until a module is added or another world is asked.
    template <class M>
    M* Module() const {
        struct Cache {
            uint64_t stamp = 0;
            M* module = nullptr;
        };
        static Cache cache;
        if (cache.stamp != moduleStamp_) {
            auto it = moduleIndex_.find(std::type_index(typeid(M)));
            cache = {moduleStamp_, it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second)};
        }
        return cache.module;
    }

    // ---- scenes
    void SetBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    // Activates at once when called outside a frame, else at step 1 of the next frame.
    void LoadScene(int buildIndex);
    // One pending load at a time: a second request while one is under way returns null with a warning.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    bool IsLoading() const { return pendingLoad_ != nullptr; }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    Event<Scene&, LoadSceneMode> sceneLoaded;
    // A scene builder that throws (a content error: an unknown operation, a broken template) is logged
    // and the half-built scene runs, as the program does; the tests' harness sets this to fail the test.
    std::function<void(const std::string& scene, const std::string& error)> onContentError;
    // How far the simulated load advances per frame until it reaches 0.9.
    float loadProgressPerFrame = 0.3f;

    // ---- objects
    // A new empty object in the active scene (or under parent); live at once outside scene building.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A template root: never live, never in a scene; instantiate copies it.
    GameObject* CreateTemplate(std::string name);
    GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, Vec3 position, Rotation rotation, GameObject* parent = nullptr);
    void Destroy(Object* target, float delaySeconds = 0.f);
    void DontDestroyOnLoad(GameObject* go);
    size_t objectCount() const { return objects_.size(); }
    // Raised when an object's layer changes (physics refilters its colliders).
    Event<GameObject&> layerChanged;
    // Moves on whenever an object gains or loses a parent, a child or a component (creation, copies,
    // reparenting, sibling order, destruction), so a module may cache what it found in a hierarchy.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void MarkHierarchyChanged() { ++hierarchyVersion_; }
    // Moves on whenever an object is switched on or off, or a component enabled or disabled.
    uint64_t activityVersion() const { return activityVersion_; }
    void MarkActivityChanged() { ++activityVersion_; }
    // Objects in a loaded scene run their steps; templates and scenes under construction do not.
    bool IsLive(const GameObject* go) const;

    // ---- lookups (active objects of the loaded scenes)
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachSceneObject(includeInactive, [&](GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachSceneObject(includeInactive, [&](GameObject& g) {
            for (auto& c : g.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive()) out.push_back(t);
            return true;
        });
        return out;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;

    // ---- layers: "Default" is layer 0; the game adds its own names in order (at most 32 in all).
    int NameToLayer(std::string_view name) const;  // -1 for an unknown name
    const std::string& LayerToName(int layer) const;
    int AddLayer(std::string name);  // a name already known returns its index

    // ---- routines (used through Component)
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopAllRoutines(const Component* owner);
    bool RoutineRunning(uint64_t id) const;
    size_t routineCount() const { return routines_.size(); }
    void ScheduleInvoke(Component* c, std::string name, OperationTable::Fn fn, float delay);
    void CancelInvoke(const Component* c, std::string_view name);
    bool IsInvoking(const Component* c, std::string_view name) const;

    // Called by the coroutine machinery.
    void SuspendCurrent(Routine::Handle h, WaitState state);
    void StartChild(Routine::Handle parent, Routine child);

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        uint64_t childId = 0;
        bool dead = false;
        bool running = false;  // on the resume stack: destroyed only once it suspends
    };
    struct InvokeEntry {
        Ref<Component> target;
        std::string name;
        OperationTable::Fn fn;
        double due;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    GameObject* NewObject(std::string name, Scene* scene);
    void ActivateScene(int buildIndex);
    void ProcessSceneLoads();
    void UnloadScene(Scene& s);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void MarkDeadTree(GameObject* go);
    void RunDestructionSteps(GameObject* go);
    void DeleteTree(GameObject* go);
    void DisableTree(GameObject* go);
    void WakeTree(GameObject* go);
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    // Into the frame and fixed-step lists, for the steps the component's class overrides.
    void RegisterSteps(Component* c);
    void RunStarts();
    void RunUpdates(bool fixed);
    void RunRoutines(bool endOfFrame);
    void RunInvokes();
    void FlushDestroys();
    void Compact(std::vector<Component*>& list, bool fixed);
    bool WaitSatisfied(const RoutineEntry& e, bool endOfFrame) const;
    void ResumeEntry(size_t index);
    static constexpr size_t kNoRoutine = static_cast<size_t>(-1);
    size_t FindRoutine(uint64_t id) const;  // index in routines_, or kNoRoutine
    void SetSceneRecursive(GameObject* go, Scene* s);
    bool ForEachObject(GameObject* g, bool includeInactive, const std::function<bool(GameObject&)>& f) const;
    void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject&)>& f) const;
    GameObject* CloneTree(const GameObject* src, class CloneContext& ctx);
    // A deep copy named "<name>(Clone)" placed in the scene (or under parent), not yet woken.
    GameObject* CopyIntoScene(const GameObject* original, GameObject* parent);

    Clock clock_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    // Calls a step on every module in order, by index: a module added during a step (the game's data,
    // added to a bare world on its first ask) does not invalidate the walk and joins it at once.
    template <class Step>
    void EachModule(Step&& step) {
        for (size_t i = 0; i < modules_.size(); ++i) step(*modules_[i]);
    }
    std::unordered_map<std::type_index, EngineModule*> moduleIndex_;
    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> active_, persistent_, templates_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // owns every object; index kept in each
    std::shared_ptr<AsyncOperation> pendingLoad_;
    std::optional<int> requestedLoad_;
    bool inFrame_ = false;
    bool building_ = false;
    std::vector<std::string> layers_;
    uint64_t hierarchyVersion_ = 1;
    // Unique to this world and its set of modules (a world made later at the same address differs).
    static uint64_t NextModuleStamp();
    uint64_t moduleStamp_ = NextModuleStamp();
    uint64_t activityVersion_ = 1;

    std::vector<Component*> startQueue_;
    std::vector<Component*> updates_, fixedUpdates_;
    bool iteratingUpdates_ = false;
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;
    uint64_t currentId_ = 0;
    int resumeDepth_ = 0;
    std::vector<InvokeEntry> invokes_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
};

// Shorthands for game code.
inline World& world() { return World::Current(); }
GameObject* Instantiate(const GameObject* original, Vec3 position, Rotation rotation = {}, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
void Destroy(Object* target, float delaySeconds = 0.f);

// Single instances kept in a static handle of the class.
// Keep-first: the first one becomes the instance; a later one destroys its own object and returns false.
template <class T>
bool ClaimKeepFirst(Ref<T>& instance, T* self, bool surviveSceneLoads) {
    if (!instance || instance.Get() == self) {
        instance = self;
        if (surviveSceneLoads) World::Current().DontDestroyOnLoad(self->gameObject());
        return true;
    }
    World::Current().Destroy(self->gameObject());
    return false;
}
// Last-wins: every new one overwrites the handle.
template <class T>
void ClaimLastWins(Ref<T>& instance, T* self) { instance = self; }

// The module of the current world, or null (no world, or no such module).
template <class M>
M* CurrentModule() {
    return World::Exists() ? World::Current().Module<M>() : nullptr;
}

}  // namespace engine
