#pragma once
// Objects, components and the weak handles that refer to them.
//
// Every GameObject and Component is an Object with a slot in the registry. A Ref<T> holds the slot index,
// the slot's generation and a cached pointer; it reads as none as soon as its target is destroyed (even
// though the memory is released only at the end of the frame) and never dangles.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Component;

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }  // identity is never copied
    virtual ~Object();

    ObjectId Id() const { return id_; }
    // False from the moment Destroy is called on it (or on an object that owns it).
    bool Alive() const;

private:
    friend class Registry;
    ObjectId id_;
};

// Slot table behind the handles.
class Registry {
public:
    // Constant-initialised (no first-use guard on every handle read) and destroyed after every other
    // static object, so an Object that outlives the game's statics still finds its table.
    static Registry& Get() { return instance_; }
    ObjectId Add(Object* o);
    void Remove(ObjectId id);
    void MarkDead(ObjectId id);
    // Told once of every object that dies, when it is marked destroyed or, never marked, when it is
    // freed: the tween module learns that a target is gone without looking each one up at every step.
    using DeathListener = void (*)(ObjectId);
    void SetDeathListener(DeathListener listener) { deathListener_ = listener; }
    Object* Resolve(ObjectId id) const {
        if (id.index >= slots_.size()) return nullptr;  // slot 0 is never handed out
        const Slot& s = slots_[id.index];
        return (s.generation == id.generation && !s.dead) ? s.object : nullptr;
    }
    size_t LiveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool dead = true;
    };
    // Slot 0 (made with the first object) is never used, so a default ObjectId is none.
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    DeathListener deathListener_ = nullptr;
    static Registry instance_;
};

inline bool Object::Alive() const { return Registry::Get().Resolve(id_) == this; }

class RefBase;

// While a template is being copied, every handle copied inside it is recorded so that handles pointing
// into the copied tree can be redirected to the copy's own objects.
class CloneContext {
public:
    static CloneContext* Active();
    CloneContext();
    ~CloneContext();
    void Map(const Object* from, Object* to) { map_[from] = to; }
    void Record(RefBase* r) { refs_.push_back(r); }
    void Fixup();

private:
    std::unordered_map<const Object*, Object*> map_;
    std::vector<RefBase*> refs_;
    CloneContext* previous_;
};

// The untyped part of a handle. It keeps the target's id and two views of it: as an Object (to find it in
// the clone map) and as the handle's own type (a cast fixed when the handle was made from a typed pointer),
// so that handles can be declared, copied and redirected while their class is still incomplete.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& o) : obj_(o.obj_), ptr_(o.ptr_), cast_(o.cast_), id_(o.id_) {
        if (auto* c = CloneContext::Active()) c->Record(this);
    }
    RefBase& operator=(const RefBase& o) {
        obj_ = o.obj_;
        ptr_ = o.ptr_;
        cast_ = o.cast_;
        id_ = o.id_;
        return *this;
    }
    Object* RawObject() const { return Registry::Get().Resolve(id_) ? obj_ : nullptr; }
    ObjectId Id() const { return id_; }

protected:
    friend class CloneContext;
    using Cast = void* (*)(Object*);
    RefBase(Object* o, void* typed, Cast cast) : obj_(o), ptr_(o ? typed : nullptr), cast_(cast), id_(o ? o->Id() : ObjectId{}) {}
    ~RefBase() = default;
    void Retarget(Object* o) {
        obj_ = o;
        ptr_ = (o && cast_) ? cast_(o) : nullptr;
        id_ = ptr_ ? o->Id() : ObjectId{};
    }
    void* Typed() const { return Registry::Get().Resolve(id_) ? ptr_ : nullptr; }

    Object* obj_ = nullptr;
    void* ptr_ = nullptr;
    Cast cast_ = nullptr;
    ObjectId id_;
};

// Weak, generation-checked handle. T may be a GameObject, a component class or an interface that
// components implement; it needs to be complete only where a handle is made from a pointer or read.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(AsObject(p), const_cast<void*>(static_cast<const void*>(p)), &CastTo) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}
    Ref(const Ref& o) = default;
    Ref& operator=(const Ref& o) = default;
    Ref& operator=(T* p) { return *this = Ref(p); }

    T* Get() const { return static_cast<T*>(Typed()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Typed() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    static Object* AsObject(T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return const_cast<std::remove_cv_t<T>*>(p);
        else return dynamic_cast<Object*>(p);
    }
    static void* CastTo(Object* o) { return const_cast<void*>(static_cast<const void*>(dynamic_cast<T*>(o))); }
};

}  // namespace engine
