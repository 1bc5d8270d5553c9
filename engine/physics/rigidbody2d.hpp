#pragma once
// A 2D rigid body over Box2D. Authored values (type, mass, drag, fixed rotation, velocity) live on the
// component and survive instantiate; the Box2D body exists only while the component is enabled on an active
// object, and is created and freed by PhysicsWorld.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/transform.hpp"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public ComponentT<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    // Switchable at run time; the authored mass is re-applied afterwards.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    // The authored mass: reads back in every body type, even though Box2D gives kinematic bodies none.
    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float linearDrag);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool on);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // World position of the body (the object's position while it has no body).
    Vec2 position() const;
    // Teleports the body and its object.
    void SetPosition(Vec2 p);
    // Asks the next physics step to carry the body to the point (through its velocity for that one step,
    // so contacts along the way are seen); the velocity the game set is kept.
    void MovePosition(Vec2 target);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    static constexpr size_t kColliderRoom = 4;  // colliders a body comes with room for
    // Live Box2D state; a copy made by instantiate starts without any, but with room for its first
    // colliders: a pooled member's is made with its pool, so a child's collider switched on late in a
    // fight (a slime's explosion area, at its death) joins without growing the list.
    struct Runtime {
        Runtime() { attached.reserve(kColliderRoom); }
        // Back to the detached state, keeping the collider list's storage: a pooled body is taken out and
        // put back many times, and each return must not cost an allocation.
        void Detach() {
            std::vector<Collider2D*> keep = std::move(attached);
            keep.clear();
            *this = Runtime(Bare{});
            attached = std::move(keep);
        }
        PhysicsWorld* physics = nullptr;
        b2Body* body = nullptr;
        std::vector<Collider2D*> attached;
        Affine lastWorld;           // the object's world matrix as last pushed or written back
        uint64_t stamp = 0;         // the object's Transform::worldStamp() then
        Vec2 lastPosition;          // the body position after the last push or write-back
        float lastAngle = 0;
        Vec2 moveTarget;
        Vec2 savedVelocity;
        bool moveRequested = false;
        bool badTransformLogged = false;
        int index = -1;             // slot in PhysicsWorld::bodies_

    private:
        struct Bare {};
        explicit Runtime(Bare) {}  // without room: Detach moves the kept list in
    };

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.f;
    float drag_ = 0.f;
    bool fixedRotation_ = false;
    Vec2 velocity_;
    RuntimeOnly<Runtime> rt_;
};

}  // namespace engine
