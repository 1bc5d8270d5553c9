#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

b2BodyType BoxType(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

bool IsFinite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.tx) &&
           std::isfinite(m.ty);
}

bool SamePose(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// Body-space matrices are compared with a tolerance: a rotating body's frame and its object's rotation are
// rounded differently, and the shape must not be rebuilt for that.
bool NearlySame(const Affine& x, const Affine& y) {
    auto near = [](float p, float q) { return std::fabs(p - q) <= 1e-5f * (1.f + std::fabs(p) + std::fabs(q)); };
    return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.tx, y.tx) && near(x.ty, y.ty);
}

// Inverse of the body frame (translation p, rotation q) applied to a world matrix.
Affine ToBody(const b2Transform& xf, const Affine& w) {
    float cs = xf.q.c, sn = xf.q.s;
    Affine r;
    r.a = cs * w.a + sn * w.b;
    r.b = -sn * w.a + cs * w.b;
    r.c = cs * w.c + sn * w.d;
    r.d = -sn * w.c + cs * w.d;
    float dx = w.tx - xf.p.x, dy = w.ty - xf.p.y;
    r.tx = cs * dx + sn * dy;
    r.ty = -sn * dx + cs * dy;
    return r;
}

// True while the object and all its ancestors stay switched on (an ancestor being switched off has already
// dropped its own flag when its components hear about it).
bool StaysActive(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        if (!g->activeInHierarchy()) return false;
    return true;
}

bool UsableCollider(const Collider2D* c) {
    return c && c->Alive() && c->enabled() && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// Box2D refreshes a fixture's broad-phase box only for a whole body; a collider on a shared static body
// refreshes just its own fixtures through these.
struct FixtureAccess : b2Fixture {
    static void Sync(b2Fixture* f, b2BroadPhase* broadPhase, const b2Transform& xf) {
        (f->*(&FixtureAccess::Synchronize))(broadPhase, xf, xf);
    }
};

}  // namespace

// Box2D's hooks: the layer matrix decides which fixtures may pair, and contact begin/end feeds the pair table.
struct PhysicsWorld::Callbacks : b2ContactFilter, b2ContactListener {
    explicit Callbacks(PhysicsWorld& p) : owner(p) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!owner.LayersCollide(ColliderOf(a)->rt_.layer, ColliderOf(b)->rt_.layer)) return false;
        // Two members of the crowd keep apart by the engine's separation, not by a Box2D contact.
        return owner.crowdLayer_ < 0 || !owner.IsCrowdFixture(a) || !owner.IsCrowdFixture(b);
    }
    void BeginContact(b2Contact* c) override { owner.BoxContact(c->GetFixtureA(), c->GetFixtureB(), true); }
    void EndContact(b2Contact* c) override { owner.BoxContact(c->GetFixtureA(), c->GetFixtureB(), false); }
    PhysicsWorld& owner;
};

PhysicsWorld::PhysicsWorld()
    : callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0.f, 0.f))) {
    for (auto& tree : trees_) tree = std::make_unique<b2DynamicTree>();
    for (auto& tree : offlineTrees_) tree = std::make_unique<b2DynamicTree>();
    world_->SetContactFilter(callbacks_.get());
    world_->SetContactListener(callbacks_.get());
    world_->SetAllowSleeping(false);
    // Discrete collision only: nothing solid moves far enough in one step to pass through what it must
    // not (docs/architecture.md, Physics), and the time-of-impact pass would otherwise run for every body
    // pressed against a kinematic one, which dying and frozen enemies are.
    world_->SetContinuousPhysics(false);
    std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu);
    if (World::Exists()) layerHook_ = {World::Current().layerChanged, [this](GameObject& go) { OnLayerChanged(go); }};
    bodies_.reserve(1024);
    statics_.reserve(512);
    pairs_.reserve(4096);
    treePairs_.reserve(4096);
    offlinePairs_.reserve(4096);
    crowd_.reserve(1024);
    crowdPairs_.reserve(4096);
    dirty_.reserve(1024);
    dispatching_.reserve(1024);
    shapes_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    // Scene objects are gone by now; anything still attached (an object outside every scene) just forgets
    // its Box2D handles, which the b2World frees below.
    for (Rigidbody2D* rb : bodies_) {
        for (Collider2D* c : rb->rt_.attached) c->rt_.Detach();
        rb->rt_.Detach();
    }
    for (Collider2D* c : statics_) c->rt_.Detach();
    world_->SetContactListener(nullptr);
}

PhysicsWorld* PhysicsWorld::Find() { return CurrentModule<PhysicsWorld>(); }

size_t PhysicsWorld::touchingPairCount() const {
    size_t n = 0;
    for (const Pair& p : pairs_)
        if (p.live && p.reported) ++n;
    return n;
}

// ---------------------------------------------------------------- layers

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        log::Error("SetLayerCollision: layer out of range (" + std::to_string(layerA) + ", " + std::to_string(layerB) + ").");
        return;
    }
    uint32_t ba = 1u << layerB, bb = 1u << layerA;
    if (collide) {
        matrix_[layerA] |= ba;
        matrix_[layerB] |= bb;
    } else {
        matrix_[layerA] &= ~ba;
        matrix_[layerB] &= ~bb;
    }
    // Authored once at start-up in practice, so refiltering everything is fine.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    for (Rigidbody2D* rb : bodies_)
        for (Collider2D* c : rb->rt_.attached) MarkMoved(c);
    for (Collider2D* c : statics_) MarkMoved(c);
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return LayersCollide(layerA, layerB);
}

void PhysicsWorld::OnLayerChanged(GameObject& go) {
    for (auto& comp : go.components()) {
        auto* c = dynamic_cast<Collider2D*>(comp.get());
        if (!c || !c->rt_.physics) continue;
        // The proxies move to the new layer's tree.
        const bool inTree = c->rt_.treeLayer >= 0;
        RemoveTreeProxies(c);
        c->rt_.layer = go.layer();
        if (inTree) AddTreeProxies(c);
        // Box2D re-asks the filter for existing contacts in the next step (ending those no longer allowed)
        // and looks for new pairs; the non-dynamic pass rechecks its own.
        for (auto& part : c->rt_.parts) part.fixture->Refilter();
        if (!c->rt_.parts.empty()) {
            // Refilter alone leaves new pairs for the end of the next step; a pose touch finds them first.
            b2Body* b = c->rt_.parts.front().fixture->GetBody();
            b->SetTransform(b->GetPosition(), b->GetAngle());
        }
        MarkMoved(c);
    }
}

bool PhysicsWorld::PairAllowed(const Collider2D* a, const Collider2D* b) const {
    if (!a->isTrigger() && !b->isTrigger()) return false;  // only trigger pairs are reported
    if (!LayersCollide(a->rt_.layer, b->rt_.layer)) return false;
    if (a->rt_.body && a->rt_.body == b->rt_.body) return false;
    if (!a->rt_.body && !b->rt_.body && a->gameObject() == b->gameObject()) return false;
    return true;
}

// ---------------------------------------------------------------- bodies

Rigidbody2D* PhysicsWorld::BodyFor(const Collider2D* c, const Rigidbody2D* excluded) const {
    for (const GameObject* g = c->gameObject(); g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        for (auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb != excluded && rb->Alive() && rb->enabled())
                return rb;
    return nullptr;
}

void PhysicsWorld::EnsureBody(Rigidbody2D* rb) {
    if (rb->rt_.body) return;
    Affine w = rb->transform().WorldMatrix();
    if (!IsFinite(w)) {
        log::Error("Rigidbody2D on '" + rb->name() + "': its object has a non-finite transform; the body starts at the origin.");
        w = Affine{};
    }
    b2BodyDef def;
    def.type = BoxType(rb->type_);
    def.position.Set(w.tx, w.ty);
    def.angle = std::atan2(w.b, w.a);
    def.linearDamping = rb->drag_;
    def.fixedRotation = rb->fixedRotation_;
    def.allowSleep = false;
    if (rb->type_ != RigidbodyType2D::Static) def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->rt_.body = world_->CreateBody(&def);
    rb->rt_.physics = this;
    rb->rt_.lastWorld = w;
    rb->rt_.stamp = rb->gameObject()->transform().worldStamp();
    rb->rt_.lastPosition = {def.position.x, def.position.y};
    rb->rt_.lastAngle = rb->rt_.body->GetAngle();
    rb->rt_.index = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    ApplyMass(rb);
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    EnsureBody(rb);
    // Colliders below that were static or carried by an ancestor's body now move with this one.
    RehomeSubtree(rb->gameObject(), rb);
}

void PhysicsWorld::RehomeSubtree(GameObject* go, Rigidbody2D* rb) {
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* comp = go->components()[i].get();
        if (auto* other = dynamic_cast<Rigidbody2D*>(comp); other && other != rb && other->Alive() && other->enabled()) return;
    }
    for (size_t i = 0; i < go->components().size(); ++i)
        if (auto* c = dynamic_cast<Collider2D*>(go->components()[i].get()); c && c->rt_.physics && c->rt_.body != rb)
            Rehome(c, rb);
    for (size_t i = 0; i < go->transform().children().size(); ++i) RehomeSubtree(go->transform().children()[i], rb);
}

void PhysicsWorld::Rehome(Collider2D* c, Rigidbody2D* rb) {
    // The pairs stay: Box2D ends the old fixtures' contacts now and begins the new ones in the next step, and
    // the dispatch only reports what changed in between.
    DestroyParts(c);
    if (Rigidbody2D* old = c->rt_.body) {
        std::erase(old->rt_.attached, c);
        ApplyMass(old);
    }
    c->rt_.body = rb;
    if (rb) {
        EnsureBody(rb);
        rb->rt_.attached.push_back(c);
    }
    BuildParts(c, false);
    if (rb) ApplyMass(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    if (!rb->rt_.body) return;
    auto& att = rb->rt_.attached;
    while (!att.empty()) {
        Collider2D* c = att.back();
        if (UsableCollider(c) && StaysActive(c->gameObject())) Rehome(c, BodyFor(c, rb));
        else DetachCollider(c, true);
        if (!att.empty() && att.back() == c) att.pop_back();  // defensive: never loop on one collider
    }
    if (!rb->rt_.body) return;  // a handler of the exits above already removed it
    b2Vec2 v = rb->rt_.body->GetLinearVelocity();
    if (rb->type_ != RigidbodyType2D::Static) rb->velocity_ = {v.x, v.y};
    if (rb->rt_.moveRequested) std::erase(moves_, rb);
    world_->DestroyBody(rb->rt_.body);
    int idx = rb->rt_.index;
    if (idx >= 0 && static_cast<size_t>(idx) < bodies_.size() && bodies_[static_cast<size_t>(idx)] == rb) {
        bodies_[static_cast<size_t>(idx)] = bodies_.back();
        bodies_[static_cast<size_t>(idx)]->rt_.index = idx;
        bodies_.pop_back();
    }
    rb->rt_.Detach();
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D* rb, RigidbodyType2D previous) {
    if (!rb->rt_.body) return;
    // Box2D ends this body's contacts now and pairs it again in the next step.
    rb->rt_.body->SetType(BoxType(rb->type_));
    // SetType drops the body's contacts; touching its pose makes the next step pair it again before it
    // evaluates contacts, so a body that stays in place sees no exit and re-enter.
    rb->rt_.body->SetTransform(rb->rt_.body->GetPosition(), rb->rt_.body->GetAngle());
    if (rb->type_ == RigidbodyType2D::Static) rb->rt_.moveRequested = false, std::erase(moves_, rb);
    ApplyMass(rb);
    bool wasDynamic = previous == RigidbodyType2D::Dynamic, isDynamic = rb->type_ == RigidbodyType2D::Dynamic;
    if (wasDynamic == isDynamic) return;
    for (Collider2D* c : rb->rt_.attached) {
        if (isDynamic) {
            // Box2D takes over these pairs; drop the non-dynamic pass's claim on them.
            RemoveTreeProxies(c);
            for (uint32_t id = c->rt_.firstPair; id != kNoPair; id = NextPair(id, c))
                if (pairs_[id].treeTouch) {
                    DropTouch(id, kTreeTouches);
                    MarkDirty(id);
                }
        } else {
            AddTreeProxies(c);
        }
    }
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* b = rb->rt_.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float m = rb->mass_;
    float cc = b2Dot(md.center, md.center);
    float centralI = md.I - md.mass * cc;
    float k = md.mass > 0.f ? m / md.mass : 0.f;
    md.I = std::max(0.f, centralI * k) + m * cc;
    md.mass = m;
    b->SetMassData(&md);
}

void PhysicsWorld::RequestMove(Rigidbody2D* rb) {
    if (!rb->rt_.body) return;
    if (rb->type_ == RigidbodyType2D::Static) {
        TeleportBody(rb, rb->rt_.moveTarget);
        return;
    }
    if (!rb->rt_.moveRequested) {
        rb->rt_.moveRequested = true;
        moves_.push_back(rb);
    }
}

void PhysicsWorld::TeleportBody(Rigidbody2D* rb, Vec2 p) {
    if (!rb->rt_.body) return;
    rb->rt_.body->SetTransform({p.x, p.y}, rb->rt_.body->GetAngle());
    rb->transform().SetPosition({p.x, p.y, rb->transform().position().z});
    rb->rt_.lastWorld = rb->transform().WorldMatrix();
    rb->rt_.stamp = rb->transform().worldStamp();
    rb->rt_.lastPosition = p;
    for (Collider2D* c : rb->rt_.attached) MarkMoved(c);
}

// ---------------------------------------------------------------- colliders and shapes

bool PhysicsWorld::IsNonDynamic(const Collider2D* c) const {
    return !c->rt_.body || c->rt_.body->type_ != RigidbodyType2D::Dynamic;
}

void PhysicsWorld::AttachCollider(Collider2D* c) {
    if (c->rt_.physics) return;
    c->rt_.physics = this;
    c->rt_.layer = c->gameObject()->layer();
    if (c->rt_.serial == 0) c->rt_.serial = ++nextSerial_;
    c->rt_.hasBuilt = false;
    Rigidbody2D* rb = BodyFor(c, nullptr);
    if (rb) {
        EnsureBody(rb);
        c->rt_.body = rb;
        rb->rt_.attached.push_back(c);
    }
    BuildParts(c, false);
    if (rb) ApplyMass(rb);
}

void PhysicsWorld::DetachCollider(Collider2D* c, bool notify) {
    if (!c->rt_.physics) return;
    DestroyParts(c);
    if (Rigidbody2D* rb = c->rt_.body) {
        std::erase(rb->rt_.attached, c);
        ApplyMass(rb);
    }
    if (c->rt_.moved) {
        std::erase(moved_, c);
        c->rt_.moved = false;
    }
    c->rt_.physics = nullptr;
    c->rt_.body = nullptr;
    // End every pair of this collider now; the ones already reported get their exit while the collider's
    // memory is still valid (a destroyed collider is freed at the end of the frame). Handlers may switch
    // other colliders off, which appends past this range and trims back to it.
    size_t start = scratchPairs_.size();
    for (uint32_t id = c->rt_.firstPair; id != kNoPair; id = NextPair(id, c))
        scratchPairs_.push_back({id, pairs_[id].generation});
    size_t end = scratchPairs_.size();
    // Out of this collider's list at once: a handler that switches it on again starts it afresh.
    for (size_t i = start; i < end; ++i) UnlinkPair(scratchPairs_[i].id, SideOf(pairs_[scratchPairs_[i].id], c));
    for (size_t i = start; i < end; ++i) {
        PairRef ref = scratchPairs_[i];
        Pair& p = pairs_[ref.id];
        if (!p.live || p.generation != ref.generation) continue;
        bool reported = p.reported;
        Collider2D* other = p.a == c ? p.b : p.a;
        RemovePair(ref.id);
        if (!reported || !notify) continue;
        if (UsableCollider(other)) Deliver(other, c, false);
        // A collider switched off on an object that stays on still tells its own object.
        if (c->gameObject() && c->gameObject()->activeInHierarchy() && c->Alive()) Deliver(c, other, false);
    }
    scratchPairs_.resize(start);
}

void PhysicsWorld::RefreshShape(Collider2D* c, bool recreate) {
    if (!c->rt_.physics) return;
    if (recreate) {
        DestroyParts(c);
        BuildParts(c, false);
    } else {
        BuildParts(c, true);
    }
    if (c->rt_.body) ApplyMass(c->rt_.body);
}

void PhysicsWorld::DestroyParts(Collider2D* c) {
    RemoveTreeProxies(c);
    for (auto& part : c->rt_.parts) part.fixture->GetBody()->DestroyFixture(part.fixture);
    c->rt_.parts.clear();
    c->rt_.hasBuilt = false;
    if (c->rt_.staticBody) {
        ReleaseHost(c->rt_.host);
        c->rt_.staticBody = nullptr;
        c->rt_.host = -1;
        c->rt_.offline = false;
        int idx = c->rt_.staticIndex;
        if (idx >= 0 && static_cast<size_t>(idx) < statics_.size() && statics_[static_cast<size_t>(idx)] == c) {
            statics_[static_cast<size_t>(idx)] = statics_.back();
            statics_[static_cast<size_t>(idx)]->rt_.staticIndex = idx;
            statics_.pop_back();
        }
        c->rt_.staticIndex = -1;
    }
}

bool PhysicsWorld::BuildParts(Collider2D* c, bool allowInPlace) {
    Affine w = c->transform().WorldMatrix();
    if (!IsFinite(w)) {
        log::Error("Collider2D on '" + c->name() + "': its object has a non-finite transform; the shape is not built.");
        return false;
    }
    b2Body* body;
    if (c->rt_.body) {
        body = c->rt_.body->rt_.body;
    } else {
        if (!c->rt_.staticBody) {
            c->rt_.host = AcquireHost(c->isTrigger());
            c->rt_.offline = c->isTrigger();
            c->rt_.staticBody = hosts_[static_cast<size_t>(c->rt_.host)].body;
            c->rt_.staticIndex = static_cast<int>(statics_.size());
            statics_.push_back(c);
        }
        body = c->rt_.staticBody;
        c->rt_.lastWorld = w;
    }
    c->rt_.stamp = c->gameObject()->transform().worldStamp();
    Affine rel = ToBody(body->GetTransform(), w);
    shapes_.clear();
    const char* why = "";
    bool ok = c->BuildShapes(rel, shapes_, why);
    c->rt_.built = rel;  // also on refusal, so an unchanged bad shape is not reported every step
    if (!ok) {
        log::Error("Collider2D on '" + c->name() + "': " + why + "; the shape is left unchanged.");
        return false;
    }
    auto& parts = c->rt_.parts;
    bool sameLayout = allowInPlace && parts.size() == shapes_.size();
    for (size_t i = 0; sameLayout && i < parts.size(); ++i) {
        const b2Shape* s = parts[i].fixture->GetShape();
        sameLayout = (s->GetType() == b2Shape::e_circle) == shapes_[i].circle;
    }
    if (sameLayout) {
        // Resize in place: the fixtures and their contacts stay, so a growing magnet area reports no exit.
        for (size_t i = 0; i < parts.size(); ++i) {
            b2Shape* s = parts[i].fixture->GetShape();
            const ColliderShape& cs = shapes_[i];
            if (cs.circle) {
                auto* circle = static_cast<b2CircleShape*>(s);
                circle->m_p.Set(cs.center.x, cs.center.y);
                circle->m_radius = cs.radius;
            } else {
                b2Vec2 pts[ColliderShape::kMaxPoints];
                for (int k = 0; k < cs.count; ++k) pts[k].Set(cs.points[k].x, cs.points[k].y);
                static_cast<b2PolygonShape*>(s)->Set(pts, cs.count);
            }
        }
        // Refresh the broad-phase boxes (of this collider alone on a shared body; an offline trigger has
        // only its tree proxies, which the overlap pass moves).
        if (c->rt_.offline) {
        } else if (c->rt_.host >= 0) {
            SyncHostedParts(c);
        } else {
            body->SetTransform(body->GetPosition(), body->GetAngle());
        }
        c->rt_.hasBuilt = true;
        MarkMoved(c);
        return true;
    }
    RemoveTreeProxies(c);
    for (auto& part : parts) body->DestroyFixture(part.fixture);
    parts.clear();
    for (const ColliderShape& cs : shapes_) {
        b2CircleShape circle;
        b2PolygonShape poly;
        b2FixtureDef def;
        if (cs.circle) {
            circle.m_p.Set(cs.center.x, cs.center.y);
            circle.m_radius = cs.radius;
            def.shape = &circle;
        } else {
            b2Vec2 pts[ColliderShape::kMaxPoints];
            for (int k = 0; k < cs.count; ++k) pts[k].Set(cs.points[k].x, cs.points[k].y);
            poly.Set(pts, cs.count);
            def.shape = &poly;
        }
        def.isSensor = c->isTrigger();
        def.density = 1.f;
        def.friction = 0.f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        parts.push_back({body->CreateFixture(&def), -1});
    }
    c->rt_.hasBuilt = true;
    if (IsNonDynamic(c)) AddTreeProxies(c);
    return true;
}

b2AABB PhysicsWorld::PartBox(const Collider2D* c, const b2Fixture* f) {
    if (!c->rt_.offline) return f->GetAABB(0);
    // Box2D keeps no box for a fixture of a disabled body.
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    return box;
}

void PhysicsWorld::CountProxy(int layer, bool offline, int delta) {
    treeProxies_[layer] += delta;
    if (offline) offlineProxies_[layer] += delta;
    const uint32_t bit = 1u << layer;
    treeLayers_ = treeProxies_[layer] > 0 ? treeLayers_ | bit : treeLayers_ & ~bit;
    offlineLayers_ = offlineProxies_[layer] > 0 ? offlineLayers_ | bit : offlineLayers_ & ~bit;
}

void PhysicsWorld::AddTreeProxies(Collider2D* c) {
    const int layer = c->rt_.treeLayer >= 0 ? c->rt_.treeLayer : c->rt_.layer & 31;
    c->rt_.treeLayer = layer;
    b2DynamicTree& tree = TreeOf(c, layer);
    for (auto& part : c->rt_.parts)
        if (part.treeProxy < 0) {
            part.treeProxy = tree.CreateProxy(PartBox(c, part.fixture), part.fixture);
            CountProxy(layer, c->rt_.offline, 1);
        }
    MarkMoved(c);
}

void PhysicsWorld::RemoveTreeProxies(Collider2D* c) {
    const int layer = c->rt_.treeLayer;
    if (layer < 0) return;
    for (auto& part : c->rt_.parts)
        if (part.treeProxy >= 0) {
            TreeOf(c, layer).DestroyProxy(part.treeProxy);
            part.treeProxy = -1;
            CountProxy(layer, c->rt_.offline, -1);
        }
    c->rt_.treeLayer = -1;
}

int PhysicsWorld::AcquireHost(bool offline) {
    std::vector<int>& open = openHosts_[offline ? 1 : 0];
    while (!open.empty() && hosts_[static_cast<size_t>(open.back())].colliders >= kHostCapacity) {
        hosts_[static_cast<size_t>(open.back())].open = false;
        open.pop_back();
    }
    if (open.empty()) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.enabled = !offline;  // a disabled body's fixtures stay out of Box2D's broad phase
        StaticHost host;
        host.body = world_->CreateBody(&def);
        host.open = true;
        host.offline = offline;
        hosts_.push_back(host);
        open.push_back(static_cast<int>(hosts_.size() - 1));
    }
    const int index = open.back();
    StaticHost& host = hosts_[static_cast<size_t>(index)];
    if (++host.colliders >= kHostCapacity) {
        host.open = false;
        open.pop_back();
    }
    return index;
}

void PhysicsWorld::ReleaseHost(int index) {
    if (index < 0 || static_cast<size_t>(index) >= hosts_.size()) return;
    StaticHost& host = hosts_[static_cast<size_t>(index)];
    --host.colliders;
    if (!host.open) {
        host.open = true;
        openHosts_[host.offline ? 1 : 0].push_back(index);
    }
}

void PhysicsWorld::SyncHostedParts(Collider2D* c) {
    auto& broadPhase = const_cast<b2ContactManager&>(world_->GetContactManager()).m_broadPhase;
    for (auto& part : c->rt_.parts) FixtureAccess::Sync(part.fixture, &broadPhase, part.fixture->GetBody()->GetTransform());
    // Posing a body (an empty one here) makes the next step look for new pairs before it evaluates the old
    // ones, as posing the collider's own body would.
    if (!newPairsBody_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        newPairsBody_ = world_->CreateBody(&def);
    }
    newPairsBody_->SetTransform(b2Vec2_zero, 0.f);
}

void PhysicsWorld::MarkMoved(Collider2D* c) {
    if (c->rt_.moved || c->rt_.parts.empty() || !IsNonDynamic(c)) return;
    c->rt_.moved = true;
    moved_.push_back(c);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::CheckShape(Collider2D* c, const Affine& world, const Affine&) {
    b2Body* body = c->rt_.body ? c->rt_.body->rt_.body : c->rt_.staticBody;
    if (!body) return;
    Affine rel = ToBody(body->GetTransform(), world);
    if (!NearlySame(rel, c->rt_.built)) RefreshShape(c, false);
}

void PhysicsWorld::CheckChildShapes(Rigidbody2D* rb) {
    for (Collider2D* c : rb->rt_.attached) {
        if (c->gameObject() == rb->gameObject()) continue;
        const Transform& t = c->gameObject()->transform();
        const uint64_t stamp = t.worldStamp();
        if (stamp == c->rt_.stamp) continue;
        c->rt_.stamp = stamp;
        CheckShape(c, t.WorldMatrix(), {});
    }
}

void PhysicsWorld::PushBody(Rigidbody2D* rb) {
    const Transform& t = rb->gameObject()->transform();
    // An untouched transform needs no matrix at all; child colliders may still have moved under it.
    const uint64_t stamp = t.worldStamp();
    if (stamp == rb->rt_.stamp) {
        CheckChildShapes(rb);
        return;
    }
    Affine w = t.WorldMatrix();
    if (SamePose(w, rb->rt_.lastWorld)) {
        rb->rt_.stamp = stamp;
        CheckChildShapes(rb);
        return;
    }
    if (!IsFinite(w)) {
        if (!rb->rt_.badTransformLogged)
            log::Error("Rigidbody2D on '" + rb->name() + "': a non-finite position or rotation was refused; the body stays where it was.");
        rb->rt_.badTransformLogged = true;
        return;
    }
    rb->rt_.badTransformLogged = false;
    b2Body* b = rb->rt_.body;
    bool moved = w.tx != rb->rt_.lastWorld.tx || w.ty != rb->rt_.lastWorld.ty;
    bool turned = w.a != rb->rt_.lastWorld.a || w.b != rb->rt_.lastWorld.b || w.c != rb->rt_.lastWorld.c || w.d != rb->rt_.lastWorld.d;
    float angle = turned ? std::atan2(w.b, w.a) : b->GetAngle();
    b->SetTransform(moved ? b2Vec2(w.tx, w.ty) : b->GetPosition(), angle);
    rb->rt_.lastWorld = w;
    rb->rt_.stamp = stamp;
    rb->rt_.lastPosition = {b->GetPosition().x, b->GetPosition().y};
    rb->rt_.lastAngle = b->GetAngle();
    for (Collider2D* c : rb->rt_.attached) {
        if (c->gameObject() == rb->gameObject()) {
            CheckShape(c, w, w);
        } else {
            const Transform& ct = c->gameObject()->transform();
            c->rt_.stamp = ct.worldStamp();
            CheckShape(c, ct.WorldMatrix(), w);
        }
        MarkMoved(c);
    }
}

void PhysicsWorld::PushStatic(Collider2D* c) {
    const Transform& t = c->gameObject()->transform();
    // Most static colliders never move: an untouched transform answers without a matrix.
    const uint64_t stamp = t.worldStamp();
    if (stamp == c->rt_.stamp) return;
    Affine w = t.WorldMatrix();
    if (SamePose(w, c->rt_.lastWorld)) {
        c->rt_.stamp = stamp;
        return;
    }
    if (!IsFinite(w)) {
        if (!c->rt_.badTransformLogged)
            log::Error("Collider2D on '" + c->name() + "': a non-finite position or rotation was refused; the collider stays where it was.");
        c->rt_.badTransformLogged = true;
        return;
    }
    c->rt_.badTransformLogged = false;
    c->rt_.lastWorld = w;
    c->rt_.stamp = stamp;
    // The shared body stays put: the shape itself is rebuilt where the object now stands.
    CheckShape(c, w, w);
    MarkMoved(c);
}

void PhysicsWorld::SyncTransforms() {
    // Index loops: a shape rebuild may log but never adds or removes bodies.
    for (size_t i = 0; i < bodies_.size(); ++i) PushBody(bodies_[i]);
    for (size_t i = 0; i < statics_.size(); ++i) PushStatic(statics_[i]);
}

void PhysicsWorld::WriteBack(Rigidbody2D* rb) {
    b2Body* b = rb->rt_.body;
    if (b->GetType() == b2_staticBody) return;
    b2Vec2 p = b->GetPosition();
    float angle = b->GetAngle();
    if (p.x == rb->rt_.lastPosition.x && p.y == rb->rt_.lastPosition.y && angle == rb->rt_.lastAngle) return;
    Transform& t = rb->transform();
    t.SetPosition({p.x, p.y, t.position().z});
    if (angle != rb->rt_.lastAngle) {
        const Affine& w = rb->rt_.lastWorld;
        float sign = (w.a * w.d - w.b * w.c) < 0 ? -1.f : 1.f;
        Rotation r = t.rotation();
        r.z += sign * (angle - rb->rt_.lastAngle) * mathf::kRad2Deg;
        t.SetRotation(r);
    }
    rb->rt_.lastWorld = t.WorldMatrix();
    rb->rt_.stamp = t.worldStamp();
    rb->rt_.lastPosition = {p.x, p.y};
    rb->rt_.lastAngle = angle;
    if (b->GetType() == b2_kinematicBody)
        for (Collider2D* c : rb->rt_.attached) MarkMoved(c);
}

void PhysicsWorld::PhysicsStep(float dt) {
    if (!(dt > 0.f)) return;
    lastDt_ = dt;
    SyncTransforms();
    OfflinePass();
    for (Rigidbody2D* rb : moves_) {
        b2Body* b = rb->rt_.body;
        b2Vec2 v = b->GetLinearVelocity();
        rb->rt_.savedVelocity = {v.x, v.y};
        b2Vec2 to(rb->rt_.moveTarget.x, rb->rt_.moveTarget.y);
        b->SetLinearVelocity((1.f / dt) * (to - b->GetPosition()));
    }
    SeparateCrowd(dt);
    world_->Step(dt, velocityIterations, positionIterations);
    ReleaseCrowd();
    for (Rigidbody2D* rb : moves_) {
        rb->rt_.moveRequested = false;
        rb->rt_.body->SetLinearVelocity({rb->rt_.savedVelocity.x, rb->rt_.savedVelocity.y});
    }
    moves_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) WriteBack(bodies_[i]);
    TreePass();
}

// ---------------------------------------------------------------- pairs

int PhysicsWorld::FindPair(const Collider2D* a, const Collider2D* b) const {
    const Collider2D* walk = a->rt_.pairCount <= b->rt_.pairCount ? a : b;
    for (uint32_t id = walk->rt_.firstPair; id != kNoPair; id = NextPair(id, walk)) {
        const Pair& p = pairs_[id];
        if (Joins(p, a, b)) return static_cast<int>(id);
    }
    return -1;
}

void PhysicsWorld::LinkPair(uint32_t id, int side) {
    Pair& p = pairs_[id];
    Collider2D* c = side == 0 ? p.a : p.b;
    const uint32_t head = c->rt_.firstPair;
    p.prev[side] = kNoPair;
    p.next[side] = head;
    if (head != kNoPair) pairs_[head].prev[SideOf(pairs_[head], c)] = id;
    c->rt_.firstPair = id;
    ++c->rt_.pairCount;
    p.linked[side] = true;
}

void PhysicsWorld::UnlinkPair(uint32_t id, int side) {
    Pair& p = pairs_[id];
    if (!p.linked[side]) return;
    Collider2D* c = side == 0 ? p.a : p.b;
    const uint32_t before = p.prev[side], after = p.next[side];
    if (before != kNoPair) pairs_[before].next[SideOf(pairs_[before], c)] = after;
    else c->rt_.firstPair = after;
    if (after != kNoPair) pairs_[after].prev[SideOf(pairs_[after], c)] = before;
    --c->rt_.pairCount;
    p.next[side] = p.prev[side] = kNoPair;
    p.linked[side] = false;
}

uint32_t PhysicsWorld::GetOrCreatePair(Collider2D* a, Collider2D* b) {
    const int found = FindPair(a, b);
    return found >= 0 ? static_cast<uint32_t>(found) : CreatePair(a, b);
}

uint32_t PhysicsWorld::CreatePair(Collider2D* a, Collider2D* b) {
    uint32_t id;
    if (freePair_ != kNoPair) {
        id = freePair_;
        freePair_ = pairs_[id].next[0];
    } else {
        id = static_cast<uint32_t>(pairs_.size());
        pairs_.emplace_back();
    }
    Pair& p = pairs_[id];
    uint32_t gen = p.generation;
    p = Pair{};
    p.generation = gen;
    p.live = true;
    if (a->rt_.serial > b->rt_.serial) std::swap(a, b);
    p.a = a;
    p.b = b;
    LinkPair(id, 0);
    LinkPair(id, 1);
    return id;
}

void PhysicsWorld::RemovePair(uint32_t id) {
    Pair& p = pairs_[id];
    if (!p.live) return;
    UnlinkPair(id, 0);
    UnlinkPair(id, 1);
    if (p.treeTouch) DropTouch(id, kTreeTouches);
    if (p.offlineTouch) DropTouch(id, kOfflineTouches);
    p.live = false;
    p.a = p.b = nullptr;
    ++p.generation;
    p.next[0] = freePair_;
    freePair_ = id;
}

const PhysicsWorld::TouchList PhysicsWorld::kTreeTouches{&Pair::treeTouch, &Pair::treeSlot, &PhysicsWorld::treePairs_};
const PhysicsWorld::TouchList PhysicsWorld::kOfflineTouches{&Pair::offlineTouch, &Pair::offlineSlot,
                                                            &PhysicsWorld::offlinePairs_};

void PhysicsWorld::AddTouch(uint32_t id, TouchList list) {
    Pair& p = pairs_[id];
    p.*list.flag = true;
    p.*list.slot = static_cast<uint32_t>((this->*list.ids).size());
    (this->*list.ids).push_back(id);
}

void PhysicsWorld::DropTouch(uint32_t id, TouchList list) {
    std::vector<uint32_t>& ids = this->*list.ids;
    Pair& p = pairs_[id];
    p.*list.flag = false;
    const uint32_t last = ids.back();
    ids[p.*list.slot] = last;
    pairs_[last].*list.slot = p.*list.slot;
    ids.pop_back();
}

void PhysicsWorld::MarkDirty(uint32_t id) {
    Pair& p = pairs_[id];
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back({id, p.generation});
}

void PhysicsWorld::BoxContact(b2Fixture* fa, b2Fixture* fb, bool begin) {
    if (!fa->IsSensor() && !fb->IsSensor()) return;  // solid contacts are left to Box2D alone
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (begin) {
        uint32_t id = GetOrCreatePair(a, b);
        ++pairs_[id].boxTouches;
        MarkDirty(id);
        return;
    }
    int id = FindPair(a, b);
    if (id < 0 || pairs_[static_cast<size_t>(id)].boxTouches <= 0) return;
    --pairs_[static_cast<size_t>(id)].boxTouches;
    MarkDirty(static_cast<uint32_t>(id));
}

namespace {
// Circles are most of the game's shapes; their overlap is one distance check, far cheaper than the
// general distance routine behind b2TestOverlap.
bool ShapesOverlap(const b2Shape* a, int32 childA, const b2Shape* b, int32 childB, const b2Transform& xa,
                   const b2Transform& xb) {
    if (a->GetType() == b2Shape::e_circle && b->GetType() == b2Shape::e_circle) {
        const auto* ca = static_cast<const b2CircleShape*>(a);
        const auto* cb = static_cast<const b2CircleShape*>(b);
        b2Vec2 d = b2Mul(xb, cb->m_p) - b2Mul(xa, ca->m_p);
        float r = ca->m_radius + cb->m_radius;
        return b2Dot(d, d) < r * r;
    }
    return b2TestOverlap(a, childA, b, childB, xa, xb);
}

}  // namespace

bool PhysicsWorld::PartsOverlap(const Collider2D* a, const Collider2D* b) const {
    for (const auto& pa : a->rt_.parts)
        for (const auto& pb : b->rt_.parts)
            if (ShapesOverlap(pa.fixture->GetShape(), 0, pb.fixture->GetShape(), 0, pa.fixture->GetBody()->GetTransform(),
                              pb.fixture->GetBody()->GetTransform()))
                return true;
    return false;
}

// One tree's candidates for a mover: new touches of allowed pairs are claimed for the pass that asked.
struct PhysicsWorld::TreeQuery {
    PhysicsWorld* self;
    b2DynamicTree* tree;
    Collider2D* c;
    const b2Fixture* f;
    bool dynamicMover;  // asks only for offline triggers (Box2D pairs it with everything else)
    bool QueryCallback(int32 proxy) {
        auto* g = static_cast<b2Fixture*>(tree->GetUserData(proxy));
        Collider2D* d = ColliderOf(g);
        if (d == c || (dynamicMover && !d->rt_.offline)) return true;
        // Two movers of the non-dynamic pass meet in the later one's query when this one sits in the tree
        // of its own layer (a body just made dynamic is still queued but has left the trees): layers
        // collide both ways and the overlap test is symmetric, so nothing is missed.
        if (!dynamicMover && d->rt_.moved && c->rt_.treeLayer == (c->rt_.layer & 31)) return true;
        self->Claim(c, f, d, g, dynamicMover ? kOfflineTouches : kTreeTouches);
        return true;
    }
};

void PhysicsWorld::BeginSearch(const Collider2D* searcher) {
    searcher_ = searcher;
    ++search_;
    searchLookup_ = SearchLookup::Undecided;
}

// The pair of the searcher and a candidate it found, or -1. In a packed crowd both sides of a candidate
// pair hold dozens of pairs, so walking either list for each candidate made the cost grow with the
// square of the crowd's density: a searcher with more than a few pairs marks every partner in one walk
// of its list instead. One with a few (most of them, outside a packed crowd) walks the shorter list,
// which only reads records still in the cache.
int PhysicsWorld::SearchedPair(const Collider2D* found) {
    if (searchLookup_ == SearchLookup::Undecided) {
        searchLookup_ = searcher_->rt_.pairCount > kWalkedPairs ? SearchLookup::Marks : SearchLookup::Walk;
        if (searchLookup_ == SearchLookup::Marks)
            for (uint32_t id = searcher_->rt_.firstPair; id != kNoPair;) {
                const Pair& p = pairs_[id];
                const int side = SideOf(p, searcher_);
                Collider2D* partner = side == 0 ? p.b : p.a;
                partner->rt_.partnerSearch = search_;
                partner->rt_.partnerPair = id;
                id = p.next[side];
            }
    }
    if (searchLookup_ == SearchLookup::Walk) return FindPair(searcher_, found);
    if (found->rt_.partnerSearch != search_) return -1;
    return Joins(pairs_[found->rt_.partnerPair], searcher_, found) ? static_cast<int>(found->rt_.partnerPair) : -1;
}

// The mover's piece f and the other's piece g met in the search (one of c and d is its searcher): a touch
// of the pass's list when the pair may touch, the shapes overlap and the pair is not touching in that
// pass yet.
void PhysicsWorld::Claim(Collider2D* c, const b2Fixture* f, Collider2D* d, const b2Fixture* g, TouchList list) {
    if (!PairAllowed(c, d)) return;
    if (!ShapesOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
        return;
    Collider2D* found = c == searcher_ ? d : c;
    const int existing = SearchedPair(found);
    if (existing >= 0 && pairs_[static_cast<size_t>(existing)].*list.flag) return;
    uint32_t id;
    if (existing >= 0) {
        id = static_cast<uint32_t>(existing);
    } else {
        id = CreatePair(c, d);
        // The searcher may meet this candidate again through its other pieces and the other trees.
        found->rt_.partnerSearch = search_;
        found->rt_.partnerPair = id;
    }
    AddTouch(id, list);
    MarkDirty(id);
}

// An offline trigger's search of Box2D's own boxes for the dynamic movers that look into its layer's
// tree: what each of those movers would find there, found from the trigger's side.
struct PhysicsWorld::TriggerQuery : b2QueryCallback {
    PhysicsWorld* self;
    Collider2D* d;
    const b2Fixture* g;
    TriggerQuery(PhysicsWorld* s, Collider2D* trigger, const b2Fixture* piece) : self(s), d(trigger), g(piece) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (c == d || self->IsNonDynamic(c)) return true;
        if (!(self->matrix_[c->rt_.layer & 31] & (1u << d->rt_.treeLayer))) return true;
        self->Claim(c, f, d, g, kOfflineTouches);
        return true;
    }
};

void PhysicsWorld::QueryTrees(Collider2D* c, uint32_t layers, bool dynamicMover) {
    BeginSearch(c);
    for (; layers; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        // A dynamic mover meets only the offline triggers (Box2D pairs it with the rest), so it never walks
        // the tree of the kinematic and static pieces: in a fight that tree holds every frozen and dying
        // enemy of the crowd.
        for (b2DynamicTree* tree : {offlineTrees_[layer].get(), dynamicMover ? nullptr : trees_[layer].get()}) {
            if (!tree) continue;
            for (auto& part : c->rt_.parts) {
                TreeQuery q{this, tree, c, part.fixture, dynamicMover};
                tree->Query(&q, PartBox(c, part.fixture));
            }
        }
    }
}

void PhysicsWorld::MoveTreeProxies() {
    for (Collider2D* c : moved_)
        for (auto& part : c->rt_.parts)
            if (part.treeProxy >= 0) TreeOf(c, c->rt_.treeLayer).MoveProxy(part.treeProxy, PartBox(c, part.fixture), b2Vec2_zero);
}

// Offline triggers are out of Box2D's sight, so each dynamic collider that meets their layers looks for them
// itself, before the step, where Box2D evaluates its own contacts: they begin and end in the same steps as
// the touches Box2D reports.
void PhysicsWorld::OfflinePass() {
    for (size_t i = offlinePairs_.size(); i-- > 0;) {
        uint32_t id = offlinePairs_[i];
        Pair& p = pairs_[id];
        const Collider2D* mover = p.a->rt_.offline ? p.b : p.a;
        if (!IsNonDynamic(mover) && PairAllowed(p.a, p.b) && PartsOverlap(p.a, p.b)) continue;
        DropTouch(id, kOfflineTouches);  // the last one, already looked at, takes slot i
        MarkDirty(id);
    }
    if (!offlineLayers_) return;
    MoveTreeProxies();
    // The side with fewer pieces searches the other: a crowd of movers each walks the few triggers' trees,
    // or a few triggers (a fight's reaction areas among a thousand enemies) each search Box2D's boxes.
    int triggers = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) triggers += offlineProxies_[layer];
    if (static_cast<size_t>(triggers) * kTriggerSearchCost < bodies_.size()) {
        for (Collider2D* d : statics_) {
            if (!d->rt_.offline) continue;
            BeginSearch(d);
            for (const auto& part : d->rt_.parts) {
                if (part.treeProxy < 0) continue;
                TriggerQuery q(this, d, part.fixture);
                world_->QueryAABB(&q, PartBox(d, part.fixture));
            }
        }
        return;
    }
    for (Rigidbody2D* rb : bodies_) {
        if (rb->type_ != RigidbodyType2D::Dynamic) continue;
        for (Collider2D* c : rb->rt_.attached)
            if (const uint32_t layers = matrix_[c->rt_.layer & 31] & offlineLayers_) QueryTrees(c, layers, true);
    }
}

// Box2D never makes a contact unless one side is dynamic; this pass finds the other trigger pairs with a
// tree per layer of the non-dynamic pieces, touched only by what moved, and looking only into the trees of
// layers the mover collides with: a crowd of pickups costs an arrow nothing.
void PhysicsWorld::TreePass() {
    MoveTreeProxies();
    for (size_t i = 0; i < moved_.size(); ++i) {
        Collider2D* c = moved_[i];
        c->rt_.moved = false;
        QueryTrees(c, matrix_[c->rt_.layer & 31] & treeLayers_, false);
    }
    moved_.clear();
    for (size_t i = treePairs_.size(); i-- > 0;) {
        uint32_t id = treePairs_[i];
        Pair& p = pairs_[id];
        if (PairAllowed(p.a, p.b) && PartsOverlap(p.a, p.b)) continue;
        DropTouch(id, kTreeTouches);  // the last one, already looked at, takes slot i
        MarkDirty(id);
    }
}

// ---------------------------------------------------------------- the crowd

void PhysicsWorld::SetCrowdLayer(int layer) {
    if (layer < -1 || layer >= kLayerCount) {
        log::Error("SetCrowdLayer: layer out of range (" + std::to_string(layer) + ").");
        return;
    }
    crowdLayer_ = layer;
    // Existing contacts are asked the filter again in the next step.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsWorld::IsCrowdFixture(const b2Fixture* f) const {
    return !f->IsSensor() && f->GetShape()->GetType() == b2Shape::e_circle && f->GetBody()->GetType() == b2_dynamicBody &&
           ColliderOf(const_cast<b2Fixture*>(f))->rt_.layer == crowdLayer_;
}

// Position-based: each member's place at the end of the step (as its velocity would take it) is pushed
// out of every neighbour it overlaps, shared by inverse mass, a few times over so that a push passes
// through several rows of a packed crowd in one step. The members are swept along x to find the
// neighbours. The difference becomes extra velocity for this step, taken off again after it, so the
// separation never turns into drift.
void PhysicsWorld::SeparateCrowd(float dt) {
    crowd_.clear();
    crowdPairs_.clear();
    if (crowdLayer_ < 0 || crowdIterations <= 0) return;
    for (Rigidbody2D* rb : bodies_) {
        if (rb->type_ == RigidbodyType2D::Static || !rb->rt_.body) continue;
        const b2Body* b = rb->rt_.body;
        bool taken = false;  // the body's crowd circle, when it has several
        for (Collider2D* c : rb->rt_.attached) {
            if (c->rt_.parts.size() != 1 || c->isTrigger()) continue;
            const b2Fixture* f = c->rt_.parts.front().fixture;
            if (f->GetShape()->GetType() != b2Shape::e_circle) continue;
            // The solid circles the crowd collides with take part too: a dynamic one (the character) is
            // shoved by its mass, as a chain of contacts would shove it, and a kinematic one (a frozen
            // or dying enemy) stands unmoved; so no push drives a member into either. They are parted
            // among themselves as well, which keeps the character out of frozen and dying enemies: with
            // the crowd parted this way the whole-run simulation's melee characters last closest to
            // how they did under Box2D's contacts.
            const bool crowd = IsCrowdFixture(f);
            if (crowd ? taken : !LayersCollide(c->rt_.layer, crowdLayer_)) continue;
            const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            const b2Vec2 p = b2Mul(b->GetTransform(), circle->m_p) + dt * b->GetLinearVelocity();
            const float mass = b->GetMass();
            const bool moves = b->GetType() == b2_dynamicBody && mass > 0.f;
            crowd_.push_back({rb, {p.x, p.y}, {p.x, p.y}, {}, circle->m_radius, moves ? 1.f / mass : 0.f, moves, crowd});
            taken = taken || crowd;
        }
    }
    if (crowd_.size() < 2) return;
    // Sorted by x, then by y and the body's order for ties, so the outcome never depends on the sort.
    std::sort(crowd_.begin(), crowd_.end(), [](const CrowdMember& p, const CrowdMember& q) {
        return p.at.x != q.at.x ? p.at.x < q.at.x : p.at.y != q.at.y ? p.at.y < q.at.y : p.rb->rt_.index < q.rb->rt_.index;
    });
    // Pairs close enough to touch within the step's pushes.
    constexpr float kReach = 0.1f;
    crowdSearch_.Find(crowd_, kReach, crowdPairs_);
    for (int pass = 0; pass < crowdIterations; ++pass) {
        for (const CrowdPairs::Pair& pr : crowdPairs_) {
            CrowdMember& m = crowd_[pr.a];
            CrowdMember& n = crowd_[pr.b];
            const float share = m.inverseMass + n.inverseMass;
            if (share <= 0.f) continue;
            const Vec2 d = n.at - m.at;
            const float touch = m.radius + n.radius;
            const float dist2 = d.x * d.x + d.y * d.y;
            if (dist2 >= touch * touch) continue;
            Vec2 normal{1.f, 0.f};  // on top of each other: apart along x, the earlier one to the left
            float depth = touch;
            if (dist2 > 1e-12f) {
                const float dist = std::sqrt(dist2);
                normal = d / dist;
                depth = touch - dist;
            }
            const Vec2 push = normal * (depth / share);
            m.at -= push * m.inverseMass;
            n.at += push * n.inverseMass;
        }
    }
    const float inverseDt = 1.f / dt;
    for (CrowdMember& m : crowd_) {
        if (!m.member) continue;
        Vec2 moved = m.at - m.start;
        // A member wedged deep in the crowd moves at most half its radius a step, so a push never
        // throws a body through the character or a wall.
        const float most = m.radius * 0.5f;
        if (const float len = moved.Length(); len > most) moved *= most / len;
        m.push = moved * inverseDt;
        b2Body* b = m.rb->rt_.body;
        b->SetLinearVelocity(b->GetLinearVelocity() + b2Vec2(m.push.x, m.push.y));
    }
}

// The step's push comes off the velocity again, as far as the body still moves that way: where Box2D
// stopped it (against the character, say) nothing is left to take off, and taking it off anyway would
// send the body back the other way.
void PhysicsWorld::ReleaseCrowd() {
    for (const CrowdMember& m : crowd_) {
        b2Body* b = m.rb->rt_.body;
        const float size = m.push.Length();
        if (!b || size <= 0.f) continue;
        const b2Vec2 along(m.push.x / size, m.push.y / size);
        const b2Vec2 v = b->GetLinearVelocity();
        const float off = std::min(size, std::max(0.f, b2Dot(v, along)));
        b->SetLinearVelocity(v - off * along);
    }
    crowd_.clear();
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::DeliverToObject(GameObject* go, Collider2D* other, bool enter) {
    auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!go->activeInHierarchy()) return;
        Component* comp = comps[i].get();
        if (!comp->Alive()) continue;
        if (enter) comp->OnTriggerEnter2D(other);
        else comp->OnTriggerExit2D(other);
    }
}

void PhysicsWorld::Deliver(Collider2D* self, Collider2D* other, bool enter) {
    GameObject* own = self->gameObject();
    Rigidbody2D* rb = self->rt_.body ? self->rt_.body : nullptr;
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    if (!enter && !self->rt_.physics) bodyObject = BodyFor(self, nullptr) ? BodyFor(self, nullptr)->gameObject() : nullptr;
    if (own && own->Alive() && own->activeInHierarchy()) DeliverToObject(own, other, enter);
    if (bodyObject && bodyObject != own && bodyObject->Alive() && bodyObject->activeInHierarchy())
        DeliverToObject(bodyObject, other, enter);
}

void PhysicsWorld::DispatchTriggers() {
    std::swap(dirty_, dispatching_);
    dirty_.clear();
    // What handlers change from here on (a body made kinematic, a layer switched) settles in the next step,
    // so it is judged in the next dispatch, not now.
    for (PairRef ref : dispatching_)
        if (pairs_[ref.id].live && pairs_[ref.id].generation == ref.generation) pairs_[ref.id].dirty = false;
    // Delivered in the order the colliders joined, whatever order Box2D found the contacts in.
    std::sort(dispatching_.begin(), dispatching_.end(), [this](PairRef x, PairRef y) {
        const Pair& p = pairs_[x.id];
        const Pair& q = pairs_[y.id];
        uint32_t pa = p.live ? p.a->rt_.serial : 0, pb = p.live ? p.b->rt_.serial : 0;
        uint32_t qa = q.live ? q.a->rt_.serial : 0, qb = q.live ? q.b->rt_.serial : 0;
        return pa != qa ? pa < qa : pb < qb;
    });
    for (size_t i = 0; i < dispatching_.size(); ++i) {
        PairRef ref = dispatching_[i];
        {
            Pair& p = pairs_[ref.id];
            if (!p.live || p.generation != ref.generation || p.dirty) continue;
            bool touching = p.boxTouches > 0 || p.treeTouch || p.offlineTouch;
            if (!touching && !p.reported) {
                RemovePair(ref.id);  // began and ended between two dispatches
                continue;
            }
            if (touching == p.reported) continue;
        }
        Collider2D* a = pairs_[ref.id].a;
        Collider2D* b = pairs_[ref.id].b;
        bool enter = !pairs_[ref.id].reported;
        if (enter && (!UsableCollider(a) || !UsableCollider(b))) continue;  // went away earlier in this dispatch
        pairs_[ref.id].reported = enter;
        if (UsableCollider(a) && UsableCollider(b)) Deliver(a, b, enter);
        if (UsableCollider(a) && UsableCollider(b)) Deliver(b, a, enter);
        if (!enter && pairs_[ref.id].live && pairs_[ref.id].generation == ref.generation && !pairs_[ref.id].dirty &&
            pairs_[ref.id].boxTouches == 0 && !pairs_[ref.id].treeTouch && !pairs_[ref.id].offlineTouch)
            RemovePair(ref.id);
    }
    dispatching_.clear();
}

// ---------------------------------------------------------------- queries

size_t PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::vector<Collider2D*>& out) {
    return OverlapCircle(center, radius, 0xFFFFFFFFu, out);
}

size_t PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!center.IsFinite() || !std::isfinite(radius) || radius < 0.f) {
        log::Error("OverlapCircle: a non-finite centre or a bad radius was refused.");
        return 0;
    }
    struct Query : b2QueryCallback {
        PhysicsWorld* self;
        std::vector<Collider2D*>* out;
        b2CircleShape circle;
        b2Transform xf;
        uint32_t mask;
        uint32_t stamp;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (c->rt_.queryStamp == stamp || !((mask >> (c->rt_.layer & 31)) & 1u) || !UsableCollider(c)) return true;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
                if (ShapesOverlap(&circle, 0, f->GetShape(), child, xf, f->GetBody()->GetTransform())) {
                    c->rt_.queryStamp = stamp;
                    out->push_back(c);
                    break;
                }
            return true;
        }
    } q;
    q.self = this;
    q.out = &out;
    q.circle.m_radius = std::max(radius, 1e-6f);
    q.xf.Set({center.x, center.y}, 0.f);
    q.mask = layerMask;
    q.stamp = ++queryStamp_;
    if (q.stamp == 0) q.stamp = ++queryStamp_;  // 0 marks "never queried"
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    world_->QueryAABB(&q, box);
    // Offline triggers are only in the overlap trees.
    struct TreeQuery {
        Query* q;
        b2DynamicTree* tree;
        bool QueryCallback(int32 proxy) {
            auto* f = static_cast<b2Fixture*>(tree->GetUserData(proxy));
            return !ColliderOf(f)->rt_.offline || q->ReportFixture(f);
        }
    };
    for (uint32_t layers = layerMask & offlineLayers_; layers; layers &= layers - 1) {
        TreeQuery tq{&q, offlineTrees_[std::countr_zero(layers)].get()};
        tq.tree->Query(&tq, box);
    }
    // The broad-phase order depends on the tree's history; the creation order does not.
    std::sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) { return x->rt_.serial < y->rt_.serial; });
    return out.size();
}

}  // namespace engine

// Box2D times the phases of every island it solves, for a profile the engine never reads: six clock
// reads an island, and in a crowd every enemy that walks on its own is an island, so a step of a
// thousand enemies read the clock six thousand times. These definitions of its timer, which the
// library's calls bind to ahead of its own, read no clock.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }
