// A crowd pressing round one point, as the enemies press round the character: with the crowd layer's
// own separation (and with Box2D's contacts, for comparison) the members keep their spacing instead of
// merging into one blob, they still press up against the body in the middle, bodies outside the crowd
// (a kinematic one, a trigger) meet them as before, and the separation leaves no drift behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;

constexpr float kRadius = 0.35f;
constexpr float kDt = 0.02f;

// Walks toward a point at a fixed speed through MovePosition, as an enemy walks toward the character.
struct Walker : engine::ComponentT<Walker> {
    Vec2 goal;
    float speed = 1.2f;
    bool walking = true;
    void FixedUpdate() override {
        if (!walking) return;
        auto* rb = gameObject()->GetComponent<Rigidbody2D>();
        const Vec2 at = transform().position().xy();
        const Vec2 d = goal - at;
        const float step = speed * kDt, len = d.Length();
        rb->MovePosition(len <= step ? goal : at + d * (step / len));
    }
};

struct Touches : engine::ComponentT<Touches> {
    int enters = 0;
    void OnTriggerEnter2D(engine::Collider2D*) override { ++enters; }
};

struct Crowd : ::testing::TestWithParam<bool> {
    engine::World w;
    engine::PhysicsWorld* physics = w.AddModule(std::make_unique<engine::PhysicsWorld>());
    int crowdLayer = w.AddLayer("Crowd");
    std::vector<GameObject*> members;
    GameObject* middle = nullptr;

    Crowd() {
        if (GetParam()) physics->SetCrowdLayer(crowdLayer);
        // The character: a heavier body in the middle that holds its place.
        middle = w.CreateObject("Middle");
        auto* rb = middle->AddComponent<Rigidbody2D>();
        rb->SetFixedRotation(true);
        rb->SetMass(50);
        middle->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    }
    void Field(int count) {
        for (int i = 0; i < count; ++i) {
            const float a = static_cast<float>(i) * 2.399963f, r = 3.f + 0.05f * static_cast<float>(i);
            GameObject* go = w.CreateObject("Member" + std::to_string(i));
            go->SetLayer(crowdLayer);
            go->transform().SetPosition({r * std::cos(a), r * std::sin(a), 0});
            go->AddComponent<Rigidbody2D>()->SetFixedRotation(true);
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(kRadius);
            go->AddComponent<Walker>();
            members.push_back(go);
        }
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            middle->GetComponent<Rigidbody2D>()->SetVelocity({});
            middle->GetComponent<Rigidbody2D>()->SetPosition({0, 0});
            w.Frame(kDt);
        }
    }
    Vec2 At(const GameObject* go) const { return go->transform().position().xy(); }
    // The deepest overlap of two members, as a share of the sum of their radii.
    float DeepestOverlap() const {
        float worst = 0;
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j)
                worst = std::max(worst, 1.f - (At(members[i]) - At(members[j])).Length() / (2 * kRadius));
        return worst;
    }
};

TEST_P(Crowd, PressesRoundTheMiddleWithoutMerging) {
    Field(300);
    Step(400);  // 8 s: the whole crowd has walked in and pressed together
    // Box2D's contacts hold the deepest overlap near 7% of the touching distance; the separation, which
    // also keeps its pushes from driving members into the body in the middle, near 10%.
    EXPECT_LT(DeepestOverlap(), 0.15f);
    // Packed, not merged: 300 circles of radius 0.35 kept at least about their width apart need a disc of
    // some 6 units' radius.
    float farthest = 0, nearest = 1e9f;
    for (GameObject* m : members) {
        farthest = std::max(farthest, At(m).Length());
        nearest = std::min(nearest, At(m).Length());
    }
    EXPECT_GT(farthest, 5.f);
    EXPECT_LT(farthest, 9.f);  // and pressed together, not scattered
    // The first ring presses against the body in the middle.
    EXPECT_LT(nearest, 0.4f + kRadius + 0.1f);
    EXPECT_GT(nearest, 0.4f + kRadius - 0.2f);
}

TEST_P(Crowd, KinematicBodiesAndTriggersStillMeetTheCrowd) {
    // A kinematic post in the way (a frozen or dying enemy is one) and a trigger area the crowd walks
    // through.
    GameObject* post = w.CreateObject("Post");
    post->transform().SetPosition({2, 0, 0});
    post->AddComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    post->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    GameObject* area = w.CreateObject("Area");
    area->transform().SetPosition({-2, 0, 0});
    auto* touches = area->AddComponent<Touches>();
    auto* trigger = area->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(0.5f);
    trigger->SetIsTrigger(true);
    Field(2);
    members[0]->transform().SetPosition({4, 0, 0});
    members[1]->transform().SetPosition({-4, 0, 0});
    Step(200);
    // Stopped by the post, not through it; through the area, which saw it enter.
    EXPECT_GT(At(members[0]).x, 2.f + 0.5f + kRadius - 0.05f);
    EXPECT_LT(At(members[1]).Length(), 1.f);
    EXPECT_EQ(touches->enters, 1);
}

TEST_P(Crowd, LeavesNoDriftOnceTheWalkingStops) {
    // Box2D's contacts leave their impulses in bodies nobody moves; only the separation promises this.
    if (!GetParam()) GTEST_SKIP() << "Box2D contacts keep their momentum";
    Field(120);
    Step(250);
    for (GameObject* m : members) m->GetComponent<Walker>()->walking = false;
    Step(100);  // settles: nothing pushes any more
    std::vector<Vec2> before;
    for (GameObject* m : members) before.push_back(At(m));
    Step(50);
    float moved = 0;
    for (size_t i = 0; i < members.size(); ++i) moved = std::max(moved, (At(members[i]) - before[i]).Length());
    EXPECT_LT(moved, 0.05f);
    EXPECT_LT(DeepestOverlap(), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsCrowd, Crowd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Separation" : "Box2DContacts"; });

}  // namespace
