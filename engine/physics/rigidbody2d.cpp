/*
 * Keeps a body's settings in the component and mirrors them into Box2D while a live body exists.
 * Enabling hands the component to PhysicsWorld, and disabling or destruction takes it back.
 * Setters given a non-finite number or vector log an error and leave the state as it was. Changes
 * that involve more than one Box2D call, such as type, mass, teleports and moves, go through
 * PhysicsWorld.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    // Normally OnDisable has already freed the body; this covers an object deleted without switching off.
    if (rt_.physics) rt_.physics->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* p = PhysicsWorld::Find()) p->AddBody(this);
    else log::Warning("Rigidbody2D on '" + name() + "': the World has no PhysicsWorld module; the body is not simulated.");
}

void Rigidbody2D::OnDisable() {
    if (rt_.physics) rt_.physics->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    // type_ already holds the new value when PhysicsWorld is told, so the old one has to travel as
    // an argument.
    RigidbodyType2D previous = type_;
    type_ = type;
    if (type == RigidbodyType2D::Static) velocity_ = {};
    if (rt_.physics) rt_.physics->BodyTypeChanged(this, previous);
}

void Rigidbody2D::SetMass(float mass) {
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(mass) || mass <= 0.f) {
        log::Error("Rigidbody2D on '" + name() + "': mass " + std::to_string(mass) + " refused; it must be positive.");
        return;
    }
    mass_ = mass;
    if (rt_.physics) rt_.physics->ApplyMass(this);
}

void Rigidbody2D::SetDrag(float linearDrag) {
    if (!std::isfinite(linearDrag) || linearDrag < 0.f) {
        log::Error("Rigidbody2D on '" + name() + "': drag " + std::to_string(linearDrag) + " refused.");
        return;
    }
    drag_ = linearDrag;
    if (rt_.body) rt_.body->SetLinearDamping(linearDrag);
}

void Rigidbody2D::SetFixedRotation(bool on) {
    fixedRotation_ = on;
    if (rt_.body) {
        rt_.body->SetFixedRotation(on);  // resets Box2D's mass
        // Has to come second, or the body would lose the mass set through SetMass.
        rt_.physics->ApplyMass(this);
    }
}

Vec2 Rigidbody2D::velocity() const {
    if (type_ == RigidbodyType2D::Static) return {};
    // Without a body the last stored value is the answer; with one, Box2D's is, since contacts and
    // drag change it during a step.
    if (!rt_.body) return velocity_;
    b2Vec2 v = rt_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!v.IsFinite()) {
        log::Error("Rigidbody2D on '" + name() + "': a non-finite velocity was refused.");
        return;
    }
    // Dropped rather than stored: (3, 0) set on a static body does not appear when it later turns
    // dynamic.
    if (type_ == RigidbodyType2D::Static) return;
    velocity_ = v;
    if (rt_.body) rt_.body->SetLinearVelocity({v.x, v.y});
}

Vec2 Rigidbody2D::position() const {
    if (!rt_.body) return gameObject() ? transform().position().xy() : Vec2{};
    b2Vec2 p = rt_.body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!p.IsFinite()) {
        log::Error("Rigidbody2D on '" + name() + "': a non-finite position was refused.");
        return;
    }
    // The physics is 2D, so the fallback keeps the object's z.
    if (rt_.physics) rt_.physics->TeleportBody(this, p);
    else if (gameObject()) transform().SetPosition({p.x, p.y, transform().position().z});
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (!target.IsFinite()) {
        log::Error("Rigidbody2D on '" + name() + "': MovePosition to a non-finite point was refused.");
        return;
    }
    if (!rt_.physics) return;  // no live body: nothing to move
    // Stored first because RequestMove receives only the component; a later call overwrites the
    // target.
    rt_.moveTarget = target;
    rt_.physics->RequestMove(this);
}

}  // namespace engine
