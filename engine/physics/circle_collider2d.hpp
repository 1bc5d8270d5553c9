#pragma once
// A circle collider; under a non-uniform scale the radius follows the larger axis.
#include "engine/physics/collider2d.hpp"

namespace engine {

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    bool BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
