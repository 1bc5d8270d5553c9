/*
 * Keeps an object's place in the tree and its cached active flag in step with the components that
 * run on it. SetActive and SetParentObject each change one input of that flag and then call
 * RefreshActive, which recomputes it and goes down the subtree only where it flipped. Components
 * are woken and disabled through the world, and only while the world counts the object as live.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::IsTemplate() const { return scene_ == world_.templates_.get(); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32) {
        // An unknown layer name reads as -1; physics would shift by it.
        log::Error("SetLayer: layer " + std::to_string(layer) + " is out of range on '" + name_ + "'; it stays on " +
                   std::to_string(layer_) + ".");
        return;
    }
    // The event is raised only for a real change, once layer_ holds the new value, so handlers
    // read the new layer.
    if (layer_ == layer) return;
    layer_ = layer;
    world_.layerChanged.Raise(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    world_.MarkHierarchyChanged();
    components_.push_back(std::move(c));
    // On an inactive object the component waits; RefreshActive wakes it when the object turns
    // active.
    if (activeInHierarchy_ && world_.IsLive(this)) world_.WakeComponent(raw);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_.MarkActivityChanged();
    // A root counts as having an active parent.
    bool parentActive = transform_.parent_ ? transform_.parent_->activeInHierarchy_ : true;
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !IsTemplate() && scene_ != nullptr;
    // Stops the walk: a child with activeSelf_ false stays inactive when its parent turns on, so
    // nothing below it changes either.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    bool live = world_.IsLive(this);
    if (now) {
        if (live)
            for (size_t i = 0; i < components_.size(); ++i) world_.WakeComponent(components_[i].get());
        // Passes the flag as it stands now, not the earlier result, in case a wake step switched
        // this object off again.
        for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->RefreshActive(activeInHierarchy_);
    } else {
        if (live) {
            for (size_t i = 0; i < components_.size(); ++i) world_.DisableComponent(components_[i].get());
            for (size_t i = 0; i < components_.size(); ++i) world_.StopAllRoutines(components_[i].get());
            for (size_t i = 0; i < components_.size(); ++i) world_.CancelInvoke(components_[i].get(), {});
        }
        for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->RefreshActive(false);
    }
}

void GameObject::LeaveSiblings() {
    std::vector<GameObject*>* list = transform_.parent_ ? &transform_.parent_->transform_.children_
                                     : scene_           ? &scene_->roots_
                                                        : nullptr;
    if (!list) return;
    for (size_t i = list->size(); i-- > 0;)
        if ((*list)[i] == this) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void GameObject::SetParentObject(GameObject* parent, bool worldPositionStays) {
    if (parent == transform_.parent_) return;
    for (const GameObject* p = parent; p; p = p->transform_.parent_) {
        if (p == this) {
            log::Error("SetParent: '" + name_ + "' cannot become a child of its own descendant '" + parent->name_ + "'");
            return;
        }
    }
    Vec3 worldPos = transform_.position();
    Rotation worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    world_.MarkHierarchyChanged();
    // Must run before parent_ changes, because parent_ selects the list to leave.
    LeaveSiblings();
    transform_.parent_ = parent;
    transform_.MarkChanged();
    if (parent) {
        parent->transform_.children_.push_back(this);
        world_.SetSceneRecursive(this, parent->scene_);
    } else if (scene_) {
        if (IsTemplate()) {
            // A template part taken out of its tree becomes a template root of its own.
        }
        scene_->roots_.push_back(this);
    }
    // The world pose was read under the old parent. Scale is divided by axis: world 6 under a
    // parent scale of 2 gives local 3, and a parent scale of 0 keeps 6 instead of dividing by
    // zero.
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
        auto keep = [](float world, float parentScale) { return parentScale != 0.f ? world / parentScale : world; };
        transform_.localScale_ = {keep(worldScale.x, ps.x), keep(worldScale.y, ps.y), keep(worldScale.z, ps.z)};
    }
    // Comes last, since the result depends on the new parent and scene.
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : transform_.children_)
        if (c->name_ == childName) return c;
    return nullptr;
}

}  // namespace engine
