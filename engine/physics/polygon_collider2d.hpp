#pragma once
// A polygon outline in the object's local space. Convex outlines of up to 8 points are one Box2D polygon;
// longer or concave outlines are split into triangles of the same body.
#include <vector>

#include "engine/physics/collider2d.hpp"

namespace engine {

class PolygonCollider2D : public ComponentT<PolygonCollider2D, Collider2D> {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);
    bool BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
