#pragma once
// Position, rotation and scale of a GameObject relative to its parent.
//
// Rotation is an angle about z in degrees plus an optional mirror about y (the (0, 180, 0) turn that
// faces a 2D character the other way); the world matrix is T * Ry(flip) * Rz(angle) * S.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class GameObject;

struct Rotation {
    float z = 0;         // degrees
    bool flipY = false;  // the (0, 180, 0) mirror
    bool operator==(const Rotation&) const = default;
    static Rotation Euler(float x, float y, float z);  // accepts the 0/180 y of a 2D mirror; x is ignored
};

// 2D affine matrix with a separate depth.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
    float tx = 0, ty = 0, tz = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    // Local values.
    Vec3 localPosition() const { return localPosition_; }
    // Writing the value already held changes nothing (an animation holding a pose writes it every frame).
    void SetLocalPosition(Vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        MarkChanged();
    }
    Rotation localRotation() const { return localRotation_; }
    void SetLocalRotation(Rotation r) {
        if (r == localRotation_) return;
        localRotation_ = r;
        MarkChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        MarkChanged();
    }

    // Change stamps, for caches of world poses (physics keeps every resting collider this way). Every write
    // of a local value or of the parent takes a new stamp from one counter that only grows, so the largest
    // stamp along the parent chain moves on whenever the world matrix may have changed; an unchanged
    // worldStamp() means an unchanged world matrix.
    uint64_t changeStamp() const { return stamp_; }
    uint64_t worldStamp() const;
    void MarkChanged() { stamp_ = ++lastStamp_; }

    // World values.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Rotation rotation() const;
    void SetRotation(Rotation r);
    Vec3 lossyScale() const;
    // The world direction of the local x axis (the way a sprite faces).
    Vec2 right() const;
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    // Hierarchy.
    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;
    // Keeps the world position when worldPositionStays is true, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<GameObject*>& children() const { return children_; }
    Transform* Find(const std::string& childName) const;  // direct children only, like a path of one name
    int GetSiblingIndex() const;
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{};
    Rotation localRotation_{};
    Vec3 localScale_{1, 1, 1};
    inline static uint64_t lastStamp_ = 0;
    uint64_t stamp_ = ++lastStamp_;
};

}  // namespace engine
