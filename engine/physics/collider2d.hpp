#pragma once
// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its own object or an
// ancestor; without one it gets a static body of its own. Its shapes are built in the body's space from the
// object's world transform (so they follow position, rotation, mirror and scale) and rebuilt in place when
// the size or the transform changes.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/transform.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// One convex piece of a collider in body space: a circle or a convex polygon of up to 8 points.
struct ColliderShape {
    static constexpr int kMaxPoints = 8;
    bool circle = true;
    Vec2 center;
    float radius = 0;
    int count = 0;
    Vec2 points[kMaxPoints];
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);
    // The body this collider moves with, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Appends the collider's pieces, with `toBody` mapping the collider's local space into body space.
    // Returns false (and why) for a shape Box2D cannot take; the caller then keeps the previous shape.
    virtual bool BuildShapes(const Affine& toBody, std::vector<ColliderShape>& out, const char*& why) const = 0;

protected:
    // Subclasses call this after changing a size so a live collider is resized in place.
    void ShapeChanged();
    static bool AddCircle(std::vector<ColliderShape>& out, const Affine& m, Vec2 center, float radius, const char*& why);
    // Convex outlines of up to 8 points become one piece; longer or concave ones are split into triangles.
    static bool AddPolygon(std::vector<ColliderShape>& out, const Affine& m, const Vec2* points, int count, const char*& why);

private:
    friend class PhysicsWorld;
    struct Part {
        b2Fixture* fixture = nullptr;
        int treeProxy = -1;  // proxy in PhysicsWorld's tree of non-dynamic pieces of its layer, or -1
    };
    // Room a collider comes with for its pieces (a capsule's three, a box's one).
    static constexpr size_t kPartRoom = 4;
    // Live Box2D state; a copy made by instantiate starts without any, but with the room for its
    // pieces: a pooled member's is made with its pool, so neither its first life nor one switched on
    // late in a fight (a slime's explosion area, at its death) grows it. Its contact pairs need no room
    // of their own: they are a list threaded through PhysicsWorld's pair records.
    struct Runtime {
        Runtime() { parts.reserve(kPartRoom); }
        // Back to the detached state, keeping the pieces' storage (a pooled collider comes and goes often).
        void Detach() {
            std::vector<Part> keepParts = std::move(parts);
            keepParts.clear();
            *this = Runtime(Bare{});
            parts = std::move(keepParts);
        }
        PhysicsWorld* physics = nullptr;
        Rigidbody2D* body = nullptr;
        b2Body* staticBody = nullptr;  // the shared static body holding it when no Rigidbody2D carries it
        std::vector<Part> parts;
        uint32_t firstPair = UINT32_MAX;  // the first of PhysicsWorld's contact pairs that involve it, or none
        uint32_t pairCount = 0;
        Affine built;                   // the body-space matrix the current shape was built with
        Affine lastWorld;               // for a static collider: its world matrix as last pushed
        uint64_t stamp = 0;             // the object's Transform::worldStamp() when its pose was last checked
        uint32_t serial = 0;
        uint32_t queryStamp = 0;
        int layer = 0;
        int staticIndex = -1;
        int host = -1;                  // index of the shared static body, or -1
        bool offline = false;           // a trigger on a shared body Box2D does not see
        int treeLayer = -1;             // the layer whose tree holds its proxies
        bool hasBuilt = false;
        bool moved = false;             // queued for the non-dynamic overlap pass
        bool badTransformLogged = false;
        // The last pair search that found it paired with its searcher, and that pair (checked against the
        // pair's colliders when used, so a search number come round again finds no stale pair).
        uint32_t partnerSearch = 0, partnerPair = 0;

    private:
        struct Bare {};
        explicit Runtime(Bare) {}  // without room: Detach moves the kept list in
    };

    bool isTrigger_ = false;
    Vec2 offset_;
    RuntimeOnly<Runtime> rt_;
};

}  // namespace engine
