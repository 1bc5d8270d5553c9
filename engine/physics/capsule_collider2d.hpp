#pragma once
// A capsule: two circles joined by a box along its direction. A capsule no longer than it is wide is a circle.
#include "engine/physics/collider2d.hpp"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

class CapsuleCollider2D : public ComponentT<CapsuleCollider2D, Collider2D> {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D d);
    bool BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const override;

private:
    Vec2 size_{0.5f, 1.f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
