/*
 * Builds a capsule from one box and two end circles, or from a single circle when its length does
 * not exceed its width. Setters store the value before calling ShapeChanged.
 */
#include "engine/physics/capsule_collider2d.hpp"

#include <algorithm>

namespace engine {

void CapsuleCollider2D::SetSize(Vec2 s) {
    size_ = s;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
    direction_ = d;
    ShapeChanged();
}

bool CapsuleCollider2D::BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const {
    if (!(size_.x > 0.f) || !(size_.y > 0.f)) {
        why = "the capsule size must be positive";
        return false;
    }
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float width = vertical ? size_.x : size_.y, length = vertical ? size_.y : size_.x;
    float r = width * 0.5f;
    Vec2 o = offset();
    if (length <= width) return AddCircle(out, toBody, o, std::min(size_.x, size_.y) * 0.5f, why);
    // A vertical 0.5 by 1 capsule has r 0.25 and half 0.25, so its circle centres lie 0.25 above
    // and below the offset.
    float half = length * 0.5f - r;  // from the centre to each end circle's centre
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0}, side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    size_t before = out.size();
    Vec2 box[4] = {o - axis * half - side * r, o - axis * half + side * r, o + axis * half + side * r, o + axis * half - side * r};
    bool ok = AddPolygon(out, toBody, box, 4, why) && AddCircle(out, toBody, o + axis * half, r, why) &&
              AddCircle(out, toBody, o - axis * half, r, why);
    // Removes the pieces already added, so a failure leaves no partial capsule and keeps earlier
    // shapes in out.
    if (!ok) out.resize(before);
    return ok;
}

}  // namespace engine
