/*
 * Stores the outline and builds its shapes on demand: SetPoints accepts a list of any length, and
 * BuildShapes checks the count.
 */
#include "engine/physics/polygon_collider2d.hpp"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    ShapeChanged();
}

bool PolygonCollider2D::BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const {
    constexpr int kMax = 64;
    int n = static_cast<int>(points_.size());
    // Guards the fixed stack array below: 64 points fit, 65 are refused with a reason.
    if (n > kMax) {
        why = "a polygon may have at most 64 points";
        return false;
    }
    Vec2 shifted[kMax];
    for (int i = 0; i < n; ++i) shifted[i] = points_[static_cast<size_t>(i)] + offset();
    return AddPolygon(out, toBody, shifted, n, why);
}

}  // namespace engine
