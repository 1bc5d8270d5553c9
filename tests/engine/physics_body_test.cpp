// Bodies, shapes and queries: mass in every body type, velocity and move-position through the step,
// transform writes, refusal of bad input, circle overlap queries with and without a mask.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/capsule_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace {

using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::LogLevel;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct PhysicsBodies : ::testing::Test {
    engine::World w;
    engine::PhysicsWorld* physics = w.AddModule(std::make_unique<engine::PhysicsWorld>());
    std::vector<Collider2D*> hits;

    GameObject* Make(const std::string& name, Vec2 at, bool withBody = true, float radius = 0.5f) {
        GameObject* go = w.CreateObject(name);
        go->transform().SetPosition({at.x, at.y, 0});
        if (withBody) go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return go;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (Collider2D* c : hits) out.push_back(c->gameObject()->name());
        return out;
    }
    static float BoxMass(Rigidbody2D* rb, engine::PhysicsWorld& p) {
        for (b2Body* b = p.box2d().GetBodyList(); b; b = b->GetNext())
            if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(rb)) return b->GetMass();
        return -1;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) w.Frame(0.02f);
    }
};

TEST_F(PhysicsBodies, AuthoredMassReadsBackInEveryTypeAndReturnsToBox2D) {
    GameObject* go = Make("Enemy", {0, 0});
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetMass(5.5f);
    EXPECT_FLOAT_EQ(BoxMass(rb, *physics), 5.5f);
    for (auto type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Static, RigidbodyType2D::Dynamic}) {
        rb->SetBodyType(type);
        EXPECT_FLOAT_EQ(rb->mass(), 5.5f);
    }
    EXPECT_FLOAT_EQ(BoxMass(rb, *physics), 5.5f) << "re-applied when the body turns dynamic again";
    // Type switches, fixture changes and fixed rotation all make Box2D recompute mass from density.
    go->AddComponent<engine::BoxCollider2D>()->SetSize({3, 3});
    rb->SetFixedRotation(true);
    EXPECT_FLOAT_EQ(BoxMass(rb, *physics), 5.5f);
    engine::log::Capture cap;
    rb->SetMass(0);
    rb->SetMass(kNaN);
    EXPECT_EQ(cap.Count(LogLevel::Error, "mass"), 2);
    EXPECT_FLOAT_EQ(rb->mass(), 5.5f);
}

TEST_F(PhysicsBodies, VelocityMovesTheObjectAndDragSlowsIt) {
    GameObject* a = Make("A", {0, 0});
    GameObject* b = Make("B", {0, 5});
    a->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    b->GetComponent<Rigidbody2D>()->SetDrag(5);
    b->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Step(50);  // one second
    EXPECT_NEAR(a->transform().position().x, 5.f, 1e-3f);
    EXPECT_LT(b->transform().position().x, 1.5f);
    EXPECT_EQ(a->GetComponent<Rigidbody2D>()->velocity(), (Vec2{5, 0}));
}

TEST_F(PhysicsBodies, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
    for (auto type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
        GameObject* go = Make("Walker", {0, 0});
        auto* rb = go->GetComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetVelocity({0, 1});
        rb->MovePosition({0.5f, 0.25f});
        EXPECT_EQ(rb->velocity(), (Vec2{0, 1}));
        Step();
        EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-4f);
        EXPECT_NEAR(go->transform().position().y, 0.25f, 1e-4f);
        EXPECT_EQ(rb->velocity(), (Vec2{0, 1}));
        w.Destroy(go);
        Step();
    }
}

TEST_F(PhysicsBodies, TransformWritesMoveBodiesAndZIsKept) {
    GameObject* go = Make("Enemy", {0, 0});
    go->transform().SetPosition({10, 4, 3});  // a push tween writes the object's position
    Step();
    EXPECT_EQ(go->GetComponent<Rigidbody2D>()->position(), (Vec2{10, 4}));
    EXPECT_EQ(go->transform().position().z, 3.f);
    physics->OverlapCircle({10, 4}, 0.1f, hits);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Enemy"}));
}

TEST_F(PhysicsBodies, NonFiniteInputIsRefusedAndLogged) {
    GameObject* go = Make("Enemy", {1, 2});
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    engine::log::Capture cap;
    rb->SetVelocity({kNaN, 0});
    rb->MovePosition({0, kNaN});
    rb->SetPosition({INFINITY, 0});
    EXPECT_EQ(physics->OverlapCircle({kNaN, 0}, 1, hits), 0u);
    EXPECT_EQ(physics->OverlapCircle({0, 0}, kNaN, hits), 0u);
    EXPECT_EQ(cap.Count(LogLevel::Error), 5);
    EXPECT_EQ(rb->velocity(), (Vec2{1, 0}));
    cap.Clear();
    GameObject* rock = Make("Rock", {-5, 0}, /*withBody=*/false);  // a collider on a static body of its own
    go->transform().SetPosition({kNaN, 0, 0});
    rock->transform().SetPosition({0, kNaN, 0});
    Step(3);
    EXPECT_EQ(cap.Count(LogLevel::Error, "non-finite position"), 2);  // once each, not every step
    EXPECT_TRUE(rb->position().IsFinite());
    EXPECT_EQ(physics->OverlapCircle({-5, 0}, 0.1f, hits), 1u) << "the rock stays where it was";
    go->transform().SetPosition({7, 0, 0});  // a sound position is taken again
    rock->transform().SetPosition({-9, 0, 0});
    Step();
    EXPECT_NEAR(rb->position().x, 7.f + 0.02f, 1e-4f);
    physics->OverlapCircle({-9, 0}, 0.1f, hits);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rock"}));
}

TEST_F(PhysicsBodies, DegenerateShapesAreRefusedAndThePreviousShapeKept) {
    GameObject* go = Make("Thing", {0, 0}, false, 1.f);
    auto* circle = go->GetComponent<CircleCollider2D>();
    engine::log::Capture cap;
    circle->SetRadius(0);
    EXPECT_TRUE(cap.Has(LogLevel::Error, "degenerate"));
    EXPECT_EQ(physics->OverlapCircle({0.9f, 0}, 0.01f, hits), 1u);  // still radius 1
    auto* poly = w.CreateObject("Line")->AddComponent<engine::PolygonCollider2D>();
    cap.Clear();
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(cap.Has(LogLevel::Error, "no area"));
    auto* box = w.CreateObject("Flat")->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1, 0});
    EXPECT_TRUE(cap.Has(LogLevel::Error, "box size"));
    Step();
}

TEST_F(PhysicsBodies, ShapesFollowScaleRotationAndOffset) {
    GameObject* wall = w.CreateObject("Wall");
    auto* box = wall->AddComponent<engine::BoxCollider2D>();
    box->SetSize({4, 0.5f});
    box->SetOffset({2, 0});
    EXPECT_EQ(physics->OverlapCircle({3.5f, 0}, 0.01f, hits), 1u);
    wall->transform().SetRotation({90, false});
    Step();
    EXPECT_EQ(physics->OverlapCircle({3.5f, 0}, 0.01f, hits), 0u);
    EXPECT_EQ(physics->OverlapCircle({0, 3.5f}, 0.01f, hits), 1u);
    wall->transform().SetLocalScale({2, 1, 1});
    Step();
    EXPECT_EQ(physics->OverlapCircle({0, 7.5f}, 0.01f, hits), 1u);
    // A concave outline is split into triangles: its notch stays empty.
    auto* poly = w.CreateObject("Notch")->AddComponent<engine::PolygonCollider2D>();
    poly->SetPoints({{10, 0}, {14, 0}, {14, 4}, {12, 1}, {10, 4}});
    EXPECT_EQ(physics->OverlapCircle({12, 3}, 0.1f, hits), 0u);
    EXPECT_EQ(physics->OverlapCircle({13.5f, 3}, 0.1f, hits), 1u);
    // A vertical capsule reaches further along its axis than across it.
    auto* capsule = w.CreateObject("Pill")->AddComponent<engine::CapsuleCollider2D>();
    capsule->SetSize({1, 3});
    capsule->SetOffset({20, 0});
    EXPECT_EQ(physics->OverlapCircle({20, 1.4f}, 0.01f, hits), 1u);
    EXPECT_EQ(physics->OverlapCircle({20.9f, 0}, 0.01f, hits), 0u);
}

// Resting colliders are skipped while nothing on their transform chain was written; a write anywhere up
// the chain must still carry the shape along, with and without a body, and whatever else rests.
TEST_F(PhysicsBodies, CollidersFollowWritesAnywhereUpTheirChain) {
    GameObject* crate = w.CreateObject("Crate");  // resting bodyless neighbour
    crate->transform().SetPosition({-20, 0, 0});
    crate->AddComponent<engine::BoxCollider2D>();
    GameObject* holder = w.CreateObject("Holder");
    GameObject* arm = w.CreateObject("Arm", holder);
    arm->transform().SetLocalPosition({2, 0, 0});
    GameObject* hand = w.CreateObject("Hand", arm);
    hand->transform().SetLocalPosition({1, 0, 0});
    hand->AddComponent<CircleCollider2D>()->SetRadius(0.25f);  // bodyless, two levels down
    GameObject* cart = w.CreateObject("Cart");
    cart->transform().SetPosition({0, 10, 0});
    cart->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* mast = w.CreateObject("Mast", cart);
    GameObject* flag = w.CreateObject("Flag", mast);
    flag->transform().SetLocalPosition({1, 0, 0});
    flag->AddComponent<CircleCollider2D>()->SetRadius(0.25f);  // carried by the cart's body
    Step(2);
    auto at = [&](Vec2 p) { return physics->OverlapCircle(p, 0.01f, hits) == 1u; };
    EXPECT_TRUE(at({3, 0}));
    EXPECT_TRUE(at({1, 10}));
    holder->transform().SetPosition({0, 3, 0});  // the top of the chain moves
    Step();
    EXPECT_TRUE(at({3, 3}));
    EXPECT_FALSE(at({3, 0}));
    arm->transform().SetLocalRotation({90, false});  // the middle turns
    mast->transform().SetLocalRotation({90, false});  // the body's object rests, a child turns
    Step();
    EXPECT_TRUE(at({2, 4}));
    EXPECT_TRUE(at({0, 11}));
    EXPECT_FALSE(at({1, 10}));
    hand->transform().SetParent(nullptr, true);  // a root now, where it stood
    holder->transform().SetPosition({50, 50, 0});
    Step();
    EXPECT_TRUE(at({2, 4}));
    EXPECT_TRUE(at({-20, 0}));
}

TEST_F(PhysicsBodies, OverlapCircleWithAndWithoutMask) {
    int enemy = w.AddLayer("Enemy"), player = w.AddLayer("Player");
    GameObject* e1 = Make("E1", {1, 0});
    GameObject* p = Make("P", {0, 1});
    GameObject* e2 = Make("E2", {-1, 0}, false);
    GameObject* sensor = Make("Sensor", {0, -1}, false);
    GameObject* off = Make("Off", {0, 0});
    Make("Far", {9, 9});
    e1->SetLayer(enemy);
    e2->SetLayer(enemy);
    p->SetLayer(player);
    sensor->GetComponent<Collider2D>()->SetIsTrigger(true);
    off->SetActive(false);
    hits.reserve(16);
    physics->OverlapCircle({0, 0}, 1.f, hits);
    EXPECT_EQ(Names(), (std::vector<std::string>{"E1", "P", "E2", "Sensor"}));  // creation order, sensors included
    physics->OverlapCircle({0, 0}, 1.f, engine::LayerMask::GetMask({"Enemy"}), hits);
    EXPECT_EQ(Names(), (std::vector<std::string>{"E1", "E2"}));
    physics->OverlapCircle({0, 0}, 1.f, engine::LayerMask::GetMask({"Enemy", "Player"}), hits);
    EXPECT_EQ(Names(), (std::vector<std::string>{"E1", "P", "E2"}));
    e1->GetComponent<Collider2D>()->SetEnabled(false);
    physics->OverlapCircle({0, 0}, 1.f, engine::LayerMask::GetMask({"Enemy"}), hits);
    EXPECT_EQ(Names(), (std::vector<std::string>{"E2"}));
    engine::log::Capture cap;
    EXPECT_EQ(engine::LayerMask::GetMask({"Nope", "Enemy"}), 1u << enemy);
    EXPECT_TRUE(cap.Has(LogLevel::Warning, "Nope"));
}

TEST_F(PhysicsBodies, BodyAddedLaterCarriesTheStaticCollider) {
    GameObject* go = Make("Crate", {0, 0}, false);
    Collider2D* c = go->GetComponent<Collider2D>();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    auto* rb = go->AddComponent<Rigidbody2D>();
    EXPECT_EQ(c->attachedRigidbody(), rb);
    rb->SetVelocity({10, 0});
    Step(5);
    EXPECT_EQ(physics->OverlapCircle({1, 0}, 0.1f, hits), 1u);
    rb->SetEnabled(false);  // falls back to a static collider where the object stands
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    Step();
    EXPECT_EQ(physics->OverlapCircle({1, 0}, 0.1f, hits), 1u);
}

// Collision is discrete, so what keeps a fast body out of a thin obstacle is that it never moves past the
// obstacle's middle in one step. The fastest thing that must stop is the dash at the top shop speed
// (5 x 1.5 x 3 = 22.5 units a second, 0.45 a step) on the character's feet circle (radius 0.3); the
// thinnest solid pieces it meets are 0.5 deep (the lobby's bench, a shrine's base), and a frozen enemy is
// a kinematic circle. Head on and at a slant, held at full speed for a second against the obstacle.
TEST_F(PhysicsBodies, TheFastestDashStopsAtTheThinnestObstacles) {
    struct Case {
        const char* what;
        bool box;               // else a circle of radius 0.35
        bool body;              // carried by a Rigidbody2D (else a bodyless static collider)
        RigidbodyType2D type;
        Vec2 direction;
    };
    const Case cases[] = {
        {"bodyless box, head on", true, false, RigidbodyType2D::Static, {1, 0}},
        {"bodyless box, slanting", true, false, RigidbodyType2D::Static, {0.8f, 0.6f}},
        {"static body box", true, true, RigidbodyType2D::Static, {1, 0}},
        {"kinematic box", true, true, RigidbodyType2D::Kinematic, {1, 0}},
        {"kinematic circle (a frozen enemy)", false, true, RigidbodyType2D::Kinematic, {1, 0}},
    };
    constexpr float kDashSpeed = 22.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = w.CreateObject("Obstacle");
        wall->transform().SetPosition({0, 0, 0});
        if (c.body) wall->AddComponent<Rigidbody2D>()->SetBodyType(c.type);
        if (c.box) wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 40.f});
        else wall->AddComponent<CircleCollider2D>()->SetRadius(0.35f);
        // Start a whole number of steps plus a sliver away, the worst phase for a discrete step.
        const Vec2 start = Vec2{-c.direction.x, -c.direction.y} * (0.25f + 0.3f + 4 * 0.45f + 0.01f);
        GameObject* player = Make("Player", start, true, 0.3f);
        auto* rb = player->GetComponent<Rigidbody2D>();
        rb->SetMass(4);
        rb->SetFixedRotation(true);
        for (int i = 0; i < 50; ++i) {
            rb->SetVelocity(c.direction * kDashSpeed);
            Step();
        }
        EXPECT_LT(player->transform().position().x, 0.f) << "passed through to x = " << player->transform().position().x;
        w.Destroy(player);
        w.Destroy(wall);
        Step();
    }
}

TEST(PhysicsWithoutModule, ComponentsWarnAndDoNothing) {
    engine::World w;
    engine::log::Capture cap;
    GameObject* go = w.CreateObject("Lonely");
    go->AddComponent<Rigidbody2D>()->SetVelocity({1, 0});
    go->AddComponent<CircleCollider2D>();
    w.Frame(0.02f);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "no PhysicsWorld"), 2);
}

}  // namespace

namespace {

// Box2D's step reads the clock for a profile of its phases; the engine's timer (physics_world.cpp)
// stands in for the library's, so a crowd's thousand islands cost no clock reads. Bound as it should
// be, the library's own step reports every phase as taking no time however long it ran.
TEST(Box2DTimer, TheLibrarysStepReadsTheEnginesClocklessTimer) {
    b2World world(b2Vec2(0.f, 0.f));
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    for (int i = 0; i < 200; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20) * 0.9f, static_cast<float>(i / 20) * 0.9f);
        def.linearVelocity.Set(1.f, 0.5f);
        world.CreateBody(&def)->CreateFixture(&circle, 1.f);
    }
    for (int step = 0; step < 30; ++step) world.Step(1.f / 60.f, 8, 3);
    const b2Profile& p = world.GetProfile();
    EXPECT_EQ(p.step, 0.f);
    EXPECT_EQ(p.solve, 0.f);
    EXPECT_EQ(p.solveVelocity, 0.f);
    b2Timer timer;
    EXPECT_EQ(timer.GetMilliseconds(), 0.f);
}

}  // namespace
