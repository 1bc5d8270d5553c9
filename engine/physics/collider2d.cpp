/*
 * Keeps a collider's settings in step with its Box2D shapes and turns circles and outlines into
 * pieces Box2D accepts. Enabling registers the collider with the PhysicsWorld, and from then until
 * it is detached, setters ask that world to refresh the shape; while detached they only store the
 * value. AddCircle and AddPolygon are the helpers for BuildShapes: they map local geometry through
 * the given matrix, append the pieces to the caller's list, or return false with a reason.
 */
#include "engine/physics/collider2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

Collider2D::~Collider2D() {
    // Passing false suppresses the exit callbacks. A collider that was disabled first has no
    // physics pointer left, so nothing happens here.
    if (rt_.physics) rt_.physics->DetachCollider(this, false);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld* p = PhysicsWorld::Find()) p->AttachCollider(this);
    else log::Warning("Collider2D on '" + name() + "': the World has no PhysicsWorld module; the collider does nothing.");
}

void Collider2D::OnDisable() {
    if (rt_.physics) rt_.physics->DetachCollider(this, true);
}

void Collider2D::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    // Box2D decides sensor behaviour per contact when it begins, so the fixtures are made anew.
    if (rt_.physics) rt_.physics->RefreshShape(this, true);
}

void Collider2D::SetOffset(Vec2 o) {
    if (!o.IsFinite()) {
        log::Error("Collider2D on '" + name() + "': a non-finite offset was refused.");
        return;
    }
    offset_ = o;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (rt_.physics) rt_.physics->RefreshShape(this, false);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // While attached, the body chosen by PhysicsWorld is the answer, and null means static; the
    // walk up the parents serves only detached colliders.
    if (rt_.physics) return rt_.body;
    for (const GameObject* g = gameObject(); g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        for (auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->Alive() && rb->enabled()) return rb;
    return nullptr;
}

namespace {

constexpr float kMinEdge = b2_linearSlop;
constexpr float kMinArea = 1e-5f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const Vec2* p, int n) {
    float area = 0;
    // Shoelace sum, positive for counter-clockwise order: the unit square (0,0), (1,0), (1,1),
    // (0,1) adds 0+1+1+0 = 2, halved to 1.
    for (int i = 0; i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
    return area * 0.5f;
}

// A counter-clockwise outline whose every corner turns left and whose edges are long enough for Box2D.
bool StrictlyConvex(const Vec2* p, int n) {
    for (int i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if ((b - a).Length() < kMinEdge) return false;
        if (Cross(b - a, c - b) <= 1e-7f) return false;
    }
    return true;
}

bool PushConvex(std::vector<ColliderShape>& out, const Vec2* p, int n) {
    // On refusal the list stays untouched, so AddPolygon can go on to ear clipping.
    if (n < 3 || n > ColliderShape::kMaxPoints || std::fabs(SignedArea(p, n)) < kMinArea || !StrictlyConvex(p, n)) return false;
    ColliderShape s;
    s.circle = false;
    s.count = n;
    std::copy(p, p + n, s.points);
    out.push_back(s);
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on the border count as inside, so a vertex touching a candidate ear's edge blocks the
    // cut.
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

bool Collider2D::AddCircle(std::vector<ColliderShape>& out, const Affine& m, Vec2 center, float radius, const char*& why) {
    // The lengths of the matrix columns are the axis scales. A circle cannot become an ellipse, so
    // the larger one wins: radius 0.5 under scale (2, 3) gives 1.5.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    float r = radius * std::max(sx, sy);
    Vec3 c = m.Apply({center.x, center.y, 0});
    if (!std::isfinite(r) || r < kMinEdge || !c.xy().IsFinite()) {
        why = "the circle is degenerate (radius or scale too small, or not finite)";
        return false;
    }
    ColliderShape s;
    s.circle = true;
    s.center = c.xy();
    s.radius = r;
    out.push_back(s);
    return true;
}

bool Collider2D::AddPolygon(std::vector<ColliderShape>& out, const Affine& m, const Vec2* points, int count, const char*& why) {
    if (count < 3) {
        why = "a polygon needs at least 3 points";
        return false;
    }
    // Small fixed buffers keep this off the heap for the common outlines.
    constexpr int kMaxOutline = 64;
    // Keeps the fixed arrays p and idx from overflowing.
    if (count > kMaxOutline) {
        why = "a polygon may have at most 64 points";
        return false;
    }
    Vec2 p[kMaxOutline];
    for (int i = 0; i < count; ++i) {
        p[i] = m.Apply({points[i].x, points[i].y, 0}).xy();
        if (!p[i].IsFinite()) {
            why = "a polygon point is not finite";
            return false;
        }
    }
    // A mirroring matrix flips the winding, and the convexity and ear tests below only work on
    // counter-clockwise points.
    if (SignedArea(p, count) < 0) std::reverse(p, p + count);
    if (std::fabs(SignedArea(p, count)) < kMinArea) {
        why = "the polygon has no area (points collinear or scale zero)";
        return false;
    }
    // The list may already hold other pieces, so success is judged by growth from this size.
    size_t before = out.size();
    if (PushConvex(out, p, count)) return true;
    // Ear clipping of a simple counter-clockwise outline.
    int idx[kMaxOutline];
    int n = count;
    for (int i = 0; i < n; ++i) idx[i] = i;
    int guard = 0;
    while (n > 3 && guard++ < kMaxOutline * kMaxOutline) {
        bool clipped = false;
        for (int i = 0; i < n; ++i) {
            // Adding n before the modulo keeps the previous index from going negative at i = 0.
            Vec2 a = p[idx[(i + n - 1) % n]], b = p[idx[i]], c = p[idx[(i + 1) % n]];
            if (Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool ear = true;
            for (int j = 0; j < n && ear; ++j) {
                int k = idx[j];
                if (k == idx[(i + n - 1) % n] || k == idx[i] || k == idx[(i + 1) % n]) continue;
                if (InTriangle(p[k], a, b, c)) ear = false;
            }
            if (!ear) continue;
            Vec2 tri[3] = {a, b, c};
            PushConvex(out, tri, 3);  // a sliver too thin for Box2D is left out
            // The corner leaves the outline even when its triangle was dropped, so each cut
            // shortens the loop; five points need two cuts, then the last triangle below.
            for (int j = i; j < n - 1; ++j) idx[j] = idx[j + 1];
            --n;
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-intersecting outline: keep what was clipped
    }
    if (n == 3) {
        Vec2 tri[3] = {p[idx[0]], p[idx[1]], p[idx[2]]};
        PushConvex(out, tri, 3);
    }
    if (out.size() == before) {
        why = "the polygon could not be split into pieces Box2D accepts";
        return false;
    }
    return true;
}

}  // namespace engine
