#pragma once
// The component base. A component lives on one GameObject and receives the engine's steps:
//   Awake (creation)  - once, when its object is first active in the hierarchy
//   OnEnable          - synchronously inside every activation (object switched on, or enabled set true)
//   Start (first frame) - once, on the next frame, before its first FixedUpdate or Update
//   FixedUpdate, Update - every physics step / every frame while active and enabled
//   OnTriggerEnter2D / OnTriggerExit2D - buffered contacts, delivered after the physics step
//   OnDisable         - synchronously when switched off; OnDestroy - when destroyed (only if it woke)
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.hpp"
#include "engine/core/operations.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Awake has run, the object is active in the hierarchy and the component is enabled.
    bool isActiveAndEnabled() const;

    // Engine steps (see the file comment for when each runs).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Timed routines owned by this component: they end when its object is switched off or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed call of a named operation of this component, on scaled game time.
    void Invoke(std::string_view operation, float delaySeconds);
    void CancelInvoke(std::string_view operation = {});
    bool IsInvoking(std::string_view operation) const;

    // Named operations of this component's class (and its bases).
    virtual const OperationTable& Operations() const;
    bool CallOperation(std::string_view name, const OperationArg& arg = {});

    // Deep copy for instantiate; implemented by ComponentT.
    virtual Component* Clone() const = 0;
    virtual bool HasUpdate() const { return true; }
    virtual bool HasFixedUpdate() const { return true; }

    bool CompareTag(std::string_view tag) const;
    std::string name() const;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    int updateSlot_ = -1;
    int fixedSlot_ = -1;
    uint32_t liveRoutines_ = 0;  // routines of this component not yet finished or stopped (the world keeps it)
};

// CRTP helper every concrete component derives from: gives it Clone, its operation table and the
// knowledge of which steps it overrides (so the engine only calls Update on those that have one).
//   class Chest : public ComponentT<Chest> { ... static void DeclareOperations(Operations<Chest>& ops); };
//   class RangedEnemy : public ComponentT<RangedEnemy, BasicEnemy> { ... };
template <class Self, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    Component* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
    const OperationTable& Operations() const override { return Table(); }
    static const OperationTable& Table() {
        static const OperationTable table = [] {
            OperationTable t(&BaseTable());
            if constexpr (requires(engine::Operations<Self>& o) { Self::DeclareOperations(o); }) {
                engine::Operations<Self> ops(t);
                Self::DeclareOperations(ops);
            }
            return t;
        }();
        return table;
    }
    bool HasUpdate() const override { return !std::is_same_v<decltype(&Self::Update), void (Component::*)()>; }
    bool HasFixedUpdate() const override {
        return !std::is_same_v<decltype(&Self::FixedUpdate), void (Component::*)()>;
    }

private:
    // A base may be a plain abstract component (no ComponentT of its own): it then declares no operations.
    static const OperationTable& BaseTable() {
        if constexpr (requires { Base::Table(); }) return Base::Table();
        else return OperationTable::Empty();
    }
};

}  // namespace engine
