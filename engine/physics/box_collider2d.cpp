/*
 * Turns the size and offset into a four-corner polygon, and calls ShapeChanged after a new size is
 * stored.
 */
#include "engine/physics/box_collider2d.hpp"

namespace engine {

void BoxCollider2D::SetSize(Vec2 s) {
    size_ = s;
    ShapeChanged();
}

bool BoxCollider2D::BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const {
    Vec2 h = size_ * 0.5f, o = offset();
    Vec2 corners[4] = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
    // Written as a negated test so that a NaN size is refused too.
    if (!(size_.x > 0.f) || !(size_.y > 0.f)) {
        why = "the box size must be positive";
        return false;
    }
    return AddPolygon(out, toBody, corners, 4, why);
}

}  // namespace engine
