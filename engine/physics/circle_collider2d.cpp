/*
 * Hands radius and offset to AddCircle without checks of its own; SetRadius stores, then calls
 * ShapeChanged.
 */
#include "engine/physics/circle_collider2d.hpp"

namespace engine {

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

bool CircleCollider2D::BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const {
    return AddCircle(out, toBody, offset(), radius_, why);
}

}  // namespace engine
