#pragma once
// A GameObject: name, one tag, one layer, its own active flag, a transform and ordered components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;
class World;

class GameObject : public Object {
public:
    ~GameObject() override;
    // Components point back to their owner and transform_ is built with this, so a member-wise
    // copy would refer to the wrong object.
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    // Changing the layer of an object refilters its colliders (see the physics module).
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // The object's own switch; it stays true while a parent is off.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Synchronous: enable or disable steps of the whole subtree run before this returns.
    void SetActive(bool on);

    Scene* scene() const { return scene_; }
    bool IsTemplate() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // On an active object Attach may wake the component before this returns, so values its
        // first steps need should go in through the constructor arguments, not be set on the
        // returned pointer.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // First component of the class (derived classes and interfaces match too).
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive()) out.push_back(t);
        return out;
    }
    // Depth first, parent before children, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object hides its whole subtree, itself included: nothing below it can be
        // active in the hierarchy.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* c : transform_.children())
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to out without clearing it. The recursion relies on this to gather the subtree into
    // one list, parents before children.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive()) out.push_back(t);
        for (GameObject* c : transform_.children()) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object, not at its parent, and looks at inactive objects too.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_.parent_)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child by name (direct children).
    GameObject* FindChild(std::string_view childName) const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name);
    void Attach(std::unique_ptr<Component> c);
    void SetParentObject(GameObject* parent, bool worldPositionStays);
    // Takes this object out of its parent's children, or its scene's roots, keeping their order. Searched
    // from the end: what leaves is mostly what came last (a scene unloading from its last root on).
    void LeaveSiblings();
    void RefreshActive(bool parentActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // A new object is switched on but not yet active in the hierarchy. That difference lets the
    // first RefreshActive inside a scene see a change and run the wake steps.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    size_t objectIndex_ = 0;  // slot in the world's object list
    // While this is null, RefreshActive keeps the object inactive.
    Scene* scene_ = nullptr;
    // Declared before components_ because members are destroyed in reverse order: the transform
    // still exists while the components are being destroyed.
    Transform transform_{this};
    // Held by pointer so that a component's address stays valid when the vector grows;
    // AddComponent hands that address out.
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
