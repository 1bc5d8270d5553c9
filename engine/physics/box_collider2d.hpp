#pragma once
// An axis-aligned box in the object's local space (rotated, mirrored and scaled with it).
#include "engine/physics/collider2d.hpp"

namespace engine {

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    bool BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
