// Trigger enters and exits: every body-type pairing the layer matrix allows, switch-off, destroy, switch-on
// inside, layer changes, child colliders, events invalidated within one dispatch, and a field of hundreds of
// bodyless triggers swept by a body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/capsule_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "harness/allocation_count.hpp"

namespace {

using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;

struct TriggerLog : engine::ComponentT<TriggerLog> {
    std::vector<std::string> events;
    std::function<void(Collider2D*, bool)> onEvent;
    void OnTriggerEnter2D(Collider2D* other) override { Record("enter:", other, true); }
    void OnTriggerExit2D(Collider2D* other) override { Record("exit:", other, false); }
    void Record(const char* kind, Collider2D* other, bool enter) {
        events.push_back(kind + other->gameObject()->name());
        if (onEvent) onEvent(other, enter);
    }
};

using Events = std::vector<std::string>;

struct PhysicsTriggers : ::testing::Test {
    engine::World w;
    engine::PhysicsWorld* physics = w.AddModule(std::make_unique<engine::PhysicsWorld>());

    // An object with a circle collider and, unless `type` is empty, a body of that type.
    GameObject* Make(const std::string& name, engine::Vec2 at, std::optional<RigidbodyType2D> type, bool trigger = true,
                     float radius = 0.5f) {
        GameObject* go = w.CreateObject(name);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<TriggerLog>();
        if (type) go->AddComponent<Rigidbody2D>()->SetBodyType(*type);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return go;
    }
    static Events& Log(GameObject* go) { return go->GetComponent<TriggerLog>()->events; }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) w.Frame(0.02f);
    }
};

struct BodyPairing {
    const char* label;
    std::optional<RigidbodyType2D> a, b;
    bool aTrigger, bTrigger;
};

class PhysicsTriggerPairings : public PhysicsTriggers, public ::testing::WithParamInterface<BodyPairing> {};

TEST_P(PhysicsTriggerPairings, EnterOnceWhenMovedTogetherAndExitWhenMovedApart) {
    const BodyPairing& p = GetParam();
    GameObject* a = Make("A", {0, 0}, p.a, p.aTrigger);
    GameObject* b = Make("B", {5, 0}, p.b, p.bTrigger);
    Step();
    EXPECT_TRUE(Log(a).empty());
    b->transform().SetPosition({0.6f, 0, 0});  // game code writes positions directly
    Step(3);
    EXPECT_EQ(Log(a), (Events{"enter:B"})) << p.label;
    EXPECT_EQ(Log(b), (Events{"enter:A"})) << p.label;
    b->transform().SetPosition({5, 0, 0});
    Step(2);
    EXPECT_EQ(Log(a), (Events{"enter:B", "exit:B"})) << p.label;
    EXPECT_EQ(Log(b), (Events{"enter:A", "exit:A"})) << p.label;
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsBodyTypes, PhysicsTriggerPairings,
    ::testing::Values(BodyPairing{"dynamic-kinematic", RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, true, false},
                      BodyPairing{"kinematic-kinematic", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, true, true},
                      BodyPairing{"kinematic-static body", RigidbodyType2D::Kinematic, RigidbodyType2D::Static, false, true},
                      BodyPairing{"kinematic-no body", RigidbodyType2D::Kinematic, std::nullopt, true, false},
                      BodyPairing{"dynamic-no body", RigidbodyType2D::Dynamic, std::nullopt, false, true},
                      BodyPairing{"dynamic-dynamic", RigidbodyType2D::Dynamic, RigidbodyType2D::Dynamic, true, true},
                      BodyPairing{"static body-no body", RigidbodyType2D::Static, std::nullopt, true, false},
                      BodyPairing{"no body-no body", std::nullopt, std::nullopt, false, true}),
    [](const auto& info) {
        std::string s = info.param.label;
        for (char& ch : s)
            if (ch == '-' || ch == ' ') ch = '_';
        return s;
    });

TEST_F(PhysicsTriggers, KinematicBodiesMovingByVelocityMeet) {
    GameObject* a = Make("A", {0, 0}, RigidbodyType2D::Kinematic);
    GameObject* b = Make("B", {3, 0}, RigidbodyType2D::Kinematic);
    b->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
    Step(25);  // five units: through A and out the other side
    EXPECT_EQ(Log(a), (Events{"enter:B", "exit:B"}));
    EXPECT_LT(b->transform().position().x, -1.f);
}

TEST_F(PhysicsTriggers, NonTriggerPairsReportNothing) {
    GameObject* a = Make("A", {0, 0}, RigidbodyType2D::Kinematic, false);
    Make("B", {0.2f, 0}, RigidbodyType2D::Dynamic, false);
    Step(3);
    EXPECT_TRUE(Log(a).empty());
}

struct SwitchOff {
    const char* label;
    std::function<void(engine::World&, GameObject*)> apply;
};

class PhysicsTriggerSwitchOff : public PhysicsTriggers, public ::testing::WithParamInterface<SwitchOff> {};

TEST_P(PhysicsTriggerSwitchOff, TouchingColliderGoingAwayReportsExit) {
    for (auto type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
        GameObject* a = Make("A", {0, 0}, RigidbodyType2D::Kinematic);
        GameObject* holder = w.CreateObject("Holder");
        GameObject* b = Make("B", {0.3f, 0}, type);
        b->transform().SetParent(&holder->transform());
        Step();
        ASSERT_EQ(Log(a), (Events{"enter:B"})) << GetParam().label;
        GetParam().apply(w, b);
        Step(2);
        EXPECT_EQ(Log(a), (Events{"enter:B", "exit:B"})) << GetParam().label;
        w.Destroy(a);
        w.Destroy(holder);
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWays, PhysicsTriggerSwitchOff,
    ::testing::Values(SwitchOff{"object off", [](engine::World&, GameObject* b) { b->SetActive(false); }},
                      SwitchOff{"parent off",
                                [](engine::World&, GameObject* b) { b->transform().parent()->gameObject()->SetActive(false); }},
                      SwitchOff{"collider off", [](engine::World&, GameObject* b) { b->GetComponent<Collider2D>()->SetEnabled(false); }},
                      SwitchOff{"object destroyed", [](engine::World& w, GameObject* b) { w.Destroy(b); }},
                      SwitchOff{"collider destroyed", [](engine::World& w, GameObject* b) { w.Destroy(b->GetComponent<Collider2D>()); }}),
    [](const auto& info) {
        std::string s = info.param.label;
        for (char& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    });

TEST_F(PhysicsTriggers, ExitOnSwitchOffArrivesBeforeTheObjectIsGoneAndOnlyToTheSideStillOn) {
    GameObject* area = Make("Area", {0, 0}, RigidbodyType2D::Dynamic);
    GameObject* enemy = Make("Enemy", {0.3f, 0}, RigidbodyType2D::Dynamic);
    Step();
    std::string seenTag;
    area->GetComponent<TriggerLog>()->onEvent = [&](Collider2D* other, bool enter) {
        if (!enter) seenTag = other->gameObject()->tag();  // the collider's object is still readable
    };
    enemy->SetTag("Enemy");
    w.Destroy(enemy);
    Step();
    EXPECT_EQ(seenTag, "Enemy");
    EXPECT_EQ(Log(area), (Events{"enter:Enemy", "exit:Enemy"}));
}

TEST_F(PhysicsTriggers, ColliderSwitchedOnInsideReportsEnter) {
    // A dynamic magnet is paired by Box2D, a kinematic one (a frozen player's) by the engine's own pass.
    for (auto type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
        GameObject* magnet = Make("Magnet", {0, 0}, type, true, 2.f);
        GameObject* gem = Make("Gem", {1, 0}, std::nullopt);
        GameObject* shard = Make("Shard", {-1, 0}, RigidbodyType2D::Kinematic);
        gem->GetComponent<Collider2D>()->SetEnabled(false);
        shard->SetActive(false);
        Step(2);
        EXPECT_TRUE(Log(magnet).empty());
        gem->GetComponent<Collider2D>()->SetEnabled(true);
        shard->SetActive(true);
        Step();
        EXPECT_EQ(Log(magnet), (Events{"enter:Gem", "enter:Shard"})) << (type == RigidbodyType2D::Dynamic ? "dynamic" : "kinematic");
        for (GameObject* go : {magnet, gem, shard}) w.Destroy(go);
        Step();
    }
}

TEST_F(PhysicsTriggers, LayerChangeEndsAndRestartsContact) {
    int player = w.AddLayer("Player"), enemy = w.AddLayer("Enemy"), frozen = w.AddLayer("Frozen");
    physics->SetLayerCollision(player, frozen, false);
    using Type = std::optional<RigidbodyType2D>;
    const std::pair<Type, Type> pairings[] = {{RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic},
                                              {RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic},
                                              {RigidbodyType2D::Kinematic, std::nullopt},
                                              {RigidbodyType2D::Dynamic, std::nullopt}};
    for (auto [playerType, type] : pairings) {
        GameObject* p = Make("Player", {0, 0}, playerType);
        GameObject* e = Make("Enemy", {0.3f, 0}, type);
        p->SetLayer(player);
        e->SetLayer(enemy);
        Step();
        ASSERT_EQ(Log(p), (Events{"enter:Enemy"}));
        e->SetLayer(frozen);
        Step();
        EXPECT_EQ(Log(p), (Events{"enter:Enemy", "exit:Enemy"}));
        EXPECT_EQ(Log(e), (Events{"enter:Player", "exit:Player"}));
        e->SetLayer(enemy);
        Step();
        EXPECT_EQ(Log(p), (Events{"enter:Enemy", "exit:Enemy", "enter:Enemy"}));
        w.Destroy(p);
        w.Destroy(e);
        Step();
    }
}

TEST_F(PhysicsTriggers, FreezingATouchingEnemyKeepsTheContact) {
    // A frozen enemy turns kinematic; a kinematic hitbox still touching it must not see it leave and re-enter.
    GameObject* hitbox = Make("Hitbox", {0, 0}, RigidbodyType2D::Kinematic);
    GameObject* enemy = Make("Enemy", {0.3f, 0}, RigidbodyType2D::Dynamic, false);
    Step();
    enemy->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    Step(2);
    enemy->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    Step(2);
    EXPECT_EQ(Log(hitbox), (Events{"enter:Enemy"}));
}

TEST_F(PhysicsTriggers, ChildColliderBelongsToParentBodyAndTellsBothObjects) {
    GameObject* player = w.CreateObject("Player");
    auto* log = player->AddComponent<TriggerLog>();
    auto* rb = player->AddComponent<Rigidbody2D>();
    rb->SetFixedRotation(true);
    GameObject* hurtbox = w.CreateObject("Hurtbox", player);
    hurtbox->transform().SetLocalPosition({1, 0, 0});
    hurtbox->AddComponent<TriggerLog>();
    auto* c = hurtbox->AddComponent<CircleCollider2D>();
    c->SetIsTrigger(true);
    c->SetRadius(0.25f);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_EQ(physics->bodyCount(), 1u);  // no static body of its own
    Make("Spike", {3, 0}, std::nullopt);
    rb->SetVelocity({50, 0});  // one unit a step: the child reaches the spike in the second step
    Step(3);                   // and Box2D reports the touch at the start of the next one
    EXPECT_EQ(log->events, (Events{"enter:Spike"}));
    EXPECT_EQ(Log(hurtbox), (Events{"enter:Spike"}));
}

TEST_F(PhysicsTriggers, CollidersOfOneBodyNeverInteract) {
    GameObject* a = Make("A", {0, 0}, RigidbodyType2D::Kinematic);
    auto* second = a->AddComponent<engine::BoxCollider2D>();
    second->SetIsTrigger(true);
    GameObject* child = w.CreateObject("Child", a);
    child->AddComponent<TriggerLog>();
    child->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    Step(2);
    EXPECT_TRUE(Log(a).empty());
    EXPECT_TRUE(Log(child).empty());
}

TEST_F(PhysicsTriggers, EventsOfAColliderSwitchedOffEarlierInTheDispatchAreDropped) {
    GameObject* slash = Make("Slash", {0, 0}, RigidbodyType2D::Kinematic, true, 1.f);
    GameObject* first = Make("First", {0.5f, 0}, RigidbodyType2D::Dynamic, false);
    GameObject* second = Make("Second", {-0.5f, 0}, RigidbodyType2D::Dynamic, false);
    // The first hit sends the second enemy back to its pool before its own enter is delivered.
    slash->GetComponent<TriggerLog>()->onEvent = [&](Collider2D* other, bool enter) {
        if (enter && other->gameObject() == first) second->SetActive(false);
        if (enter && other->gameObject() == second) first->SetActive(false);
    };
    Step(2);
    ASSERT_EQ(Log(slash).size(), 1u);
    EXPECT_TRUE(Log(first).empty() != Log(second).empty());  // exactly one enemy was hit, and never told it left
}

TEST_F(PhysicsTriggers, GrowingRadiusResizesInPlaceWithoutExit) {
    GameObject* magnet = Make("Magnet", {0, 0}, RigidbodyType2D::Dynamic, true, 1.f);
    Make("Gem", {0.8f, 0}, std::nullopt);
    Make("FarGem", {2.5f, 0}, std::nullopt);
    Step();
    magnet->GetComponent<CircleCollider2D>()->SetRadius(2.5f);
    Step();
    EXPECT_EQ(Log(magnet), (Events{"enter:Gem", "enter:FarGem"}));
    magnet->transform().SetLocalScale({0.5f, 0.5f, 1});  // scale follows: radius 1.25 now
    Step();
    EXPECT_EQ(Log(magnet), (Events{"enter:Gem", "enter:FarGem", "exit:FarGem"}));
}

TEST_F(PhysicsTriggers, CopiesOfATemplateHaveTheirOwnBodies) {
    GameObject* tpl = w.CreateTemplate("Bolt");
    tpl->AddComponent<TriggerLog>();
    tpl->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    tpl->AddComponent<engine::CapsuleCollider2D>()->SetIsTrigger(true);
    GameObject* target = Make("Target", {0, 0}, std::nullopt);
    GameObject* one = w.Instantiate(tpl, engine::Vec3{0.6f, 0, 0}, {});
    GameObject* two = w.Instantiate(tpl, engine::Vec3{-0.6f, 0, 0}, {});
    Step();
    EXPECT_EQ(Log(target), (Events{"enter:Bolt(Clone)", "enter:Bolt(Clone)"}));
    EXPECT_EQ(physics->bodyCount(), 2u);
    w.Destroy(one);
    Step();
    EXPECT_EQ(Log(target).size(), 3u);
    EXPECT_EQ(Log(two), (Events{"enter:Target"}));
    two->transform().SetPosition({9, 0, 0});
    Step();
    EXPECT_EQ(Log(two), (Events{"enter:Target", "exit:Target"}));
}

// Counts trigger enters without allocating.
struct EnterCount : engine::ComponentT<EnterCount> {
    int enters = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};

// A pooled slime's explosion area is a child switched on only at its death, which comes mid-fight, as
// often as not inside a crowd larger than any room a collider could come with. Once the world has met
// such a blast (another copy's), switching a fresh copy's on inside the crowd joins its body and makes
// its pairs without allocating: a collider's pairs are threaded through the world's pair records, and
// the first blast left those behind. Twelve fit any room; eighty outgrow one a collider grows itself.
class PhysicsTriggerLateChild : public PhysicsTriggers, public ::testing::WithParamInterface<int> {};

TEST_P(PhysicsTriggerLateChild, AChildSwitchedOnLateInACopyJoinsItsBodyWithoutAllocating) {
    const int crowd = GetParam();
    GameObject* tpl = w.CreateTemplate("Slime");
    tpl->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    tpl->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    GameObject* blast = w.CreateObject("ExplosionArea", tpl);
    blast->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);  // a body of its own, as the slime's
    blast->AddComponent<EnterCount>();
    auto* area = blast->AddComponent<CircleCollider2D>();
    area->SetRadius(1.6f);
    area->SetIsTrigger(true);
    blast->SetActive(false);
    for (int i = 0; i < crowd; ++i) {  // a ring of the crowd within the blast's reach
        const float a = 6.2832f * float(i) / float(crowd);
        GameObject* go = w.CreateObject("Crowd" + std::to_string(i));
        go->transform().SetPosition({std::cos(a), std::sin(a), 0});
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        go->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    }
    GameObject* first = w.Instantiate(tpl, engine::Vec3{0, 0, 0}, {});
    GameObject* second = w.Instantiate(tpl, engine::Vec3{0, 0, 0}, {});
    Step();
    GameObject* firstBlast = first->transform().Find("ExplosionArea")->gameObject();
    GameObject* secondBlast = second->transform().Find("ExplosionArea")->gameObject();
    firstBlast->SetActive(true);
    Step();
    firstBlast->SetActive(false);
    Step();
    const long long before = test::AllocationCount();
    secondBlast->SetActive(true);
    Step();
    EXPECT_EQ(test::AllocationCount() - before, 0);
    // The ring, the other slime and its own (on a body of its own, the blast meets its slime too).
    EXPECT_EQ(firstBlast->GetComponent<EnterCount>()->enters, crowd + 2) << "the first area met the whole crowd";
    EXPECT_EQ(secondBlast->GetComponent<EnterCount>()->enters, crowd + 2) << "and so did the second";
    // Switched off, the second blast leaves every pair it made, and the crowd is left touching nothing.
    secondBlast->SetActive(false);
    Step();
    EXPECT_EQ(physics->touchingPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Crowds, PhysicsTriggerLateChild, ::testing::Values(12, 80),
                         [](const auto& info) { return "Ring" + std::to_string(info.param); });

TEST(PhysicsTeardown, WorldTornDownWhileContactsTouch) {
    auto local = std::make_unique<engine::World>();
    local->AddModule(std::make_unique<engine::PhysicsWorld>());
    for (int i = 0; i < 4; ++i) {
        GameObject* go = local->CreateObject("N" + std::to_string(i));
        go->AddComponent<TriggerLog>();
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    }
    local->Frame(0.02f);
    local.reset();  // the objects go first, then the module frees Box2D; sanitizers check the rest
    SUCCEED();
}

}  // namespace

namespace {

// Offset circles on non-dynamic bodies meet where their offset centres meet, not where their objects stand,
// whether the engine's own pairing pass or an overlap query asks.
TEST_F(PhysicsTriggers, OffsetCirclesOfKinematicBodiesMeetAtTheirOffsetCentres) {
    GameObject* a = Make("A", {0, 0}, RigidbodyType2D::Kinematic);
    GameObject* b = Make("B", {3, 0}, RigidbodyType2D::Kinematic);
    b->GetComponent<CircleCollider2D>()->SetOffset({-2.2f, 0});  // centre at x 0.8: 0.2 into A
    Step(2);
    EXPECT_EQ(Log(a), (Events{"enter:B"}));
    b->GetComponent<CircleCollider2D>()->SetOffset({-1.8f, 0});  // centre at x 1.2: 0.2 apart
    Step(2);
    EXPECT_EQ(Log(a), (Events{"enter:B", "exit:B"}));
    std::vector<engine::Collider2D*> hits;
    physics->OverlapCircle({1.2f, 0}, 0.1f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->gameObject(), b);
}

}  // namespace

// Pickups lying on the ground by the hundred (more than one shared static body holds) and two bodies sweeping
// over them: only the layer the matrix lets meet them hears anything, each pickup exactly once in and once out;
// one switched off or destroyed under the magnet still says goodbye, and the magnet resting inside one keeps it.
TEST_F(PhysicsTriggers, AFieldOfBodylessTriggersMeetsOnlyTheLayersThatCollide) {
    const int magnetLayer = w.AddLayer("Magnet"), pickupLayer = w.AddLayer("Pickup"), enemyLayer = w.AddLayer("Enemy");
    for (int other = 0; other < engine::PhysicsWorld::kLayerCount; ++other)
        physics->SetLayerCollision(pickupLayer, other, other == magnetLayer);
    physics->SetLayerCollision(magnetLayer, enemyLayer, false);
    constexpr int kPickups = 150;
    std::vector<GameObject*> pickups;
    for (int i = 0; i < kPickups; ++i) {
        pickups.push_back(Make("Gem" + std::to_string(i), {static_cast<float>(i), 0}, std::nullopt, true, 0.3f));
        pickups.back()->SetLayer(pickupLayer);
    }
    GameObject* magnet = Make("Magnet", {-2, 0}, RigidbodyType2D::Dynamic, true, 0.3f);
    magnet->SetLayer(magnetLayer);
    GameObject* enemy = Make("Enemy", {-2, 0.1f}, RigidbodyType2D::Dynamic, false, 0.3f);
    enemy->SetLayer(enemyLayer);
    for (GameObject* go : {magnet, enemy}) go->GetComponent<Rigidbody2D>()->SetVelocity({25, 0});  // half a gem a step

    Step(4 + 2 * 20);  // the magnet is over gem 20 now
    ASSERT_EQ(Log(pickups[20]), (Events{"enter:Magnet"}));
    pickups[20]->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(Log(pickups[20]), (Events{"enter:Magnet", "exit:Magnet"}));
    Step(2);
    ASSERT_EQ(Log(pickups[21]), (Events{"enter:Magnet"}));
    w.Destroy(pickups[21]);
    Step(2);
    EXPECT_EQ(std::count(Log(magnet).begin(), Log(magnet).end(), "exit:Gem21"), 1);
    ASSERT_EQ(Log(pickups[22]), (Events{"enter:Magnet"}));
    magnet->GetComponent<Rigidbody2D>()->SetVelocity({});
    Step(10);
    EXPECT_EQ(Log(pickups[22]), (Events{"enter:Magnet"}));  // resting inside: no exit
    magnet->GetComponent<Rigidbody2D>()->SetVelocity({25, 0});
    Step(2 * (kPickups - 22) + 4);

    EXPECT_TRUE(Log(enemy).empty());
    for (int i = 0; i < kPickups; ++i) {
        if (i == 21) continue;
        EXPECT_EQ(Log(pickups[static_cast<size_t>(i)]), (Events{"enter:Magnet", "exit:Magnet"})) << i;
    }
    EXPECT_EQ(Log(magnet).size(), 2u * kPickups);

    // Overlap queries see them too, by layer.
    std::vector<Collider2D*> hits;
    EXPECT_EQ(physics->OverlapCircle({40, 0}, 1.2f, engine::LayerMask::GetMask({"Pickup"}), hits), 3u);
    EXPECT_EQ(hits.front()->gameObject(), pickups[39]);
    EXPECT_EQ(physics->OverlapCircle({40, 0}, 1.2f, engine::LayerMask::GetMask({"Enemy"}), hits), 0u);
}

// A bodyless collider turned solid is one Box2D stops bodies with; turned back into a trigger it reports again.
TEST_F(PhysicsTriggers, BodylessColliderSwitchingBetweenTriggerAndSolid) {
    GameObject* post = Make("Post", {2, 0}, std::nullopt, true);
    GameObject* ball = Make("Ball", {0, 0}, RigidbodyType2D::Dynamic, false);
    auto* body = ball->GetComponent<Rigidbody2D>();
    body->SetVelocity({10, 0});
    Step(25);
    EXPECT_EQ(Log(post), (Events{"enter:Ball", "exit:Ball"}));
    EXPECT_GT(ball->transform().position().x, 3.f);  // passed through the trigger

    body->SetPosition({0, 0});
    body->SetVelocity({10, 0});
    post->GetComponent<Collider2D>()->SetIsTrigger(false);
    Step(10);
    EXPECT_LT(ball->transform().position().x, 1.1f);  // stopped by the post
    EXPECT_EQ(Log(post), (Events{"enter:Ball", "exit:Ball"}));

    body->SetVelocity({});
    post->GetComponent<Collider2D>()->SetIsTrigger(true);
    body->SetPosition({1.8f, 0});
    Step(2);
    EXPECT_EQ(Log(post), (Events{"enter:Ball", "exit:Ball", "enter:Ball"}));
}

namespace {

// A pooled enemy comes back kinematic and is made dynamic in the frame its shape changed, while a kinematic
// trigger flies into it on its velocity. The pass over non-dynamic pieces still owes it this step's touch:
// the trigger reaches it during the step, where Box2D itself would only see it at the next one.
TEST_F(PhysicsTriggers, AColliderMadeDynamicWhileQueuedMeetsAMovingTriggerInThatStep) {
    GameObject* bolt = Make("Bolt", {-1.6f, 0}, RigidbodyType2D::Kinematic);
    GameObject* enemy = Make("Enemy", {0, 0}, RigidbodyType2D::Kinematic, false, 0.4f);
    Step(2);
    EXPECT_TRUE(Log(enemy).empty());
    enemy->GetComponent<CircleCollider2D>()->SetRadius(0.5f);
    enemy->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    bolt->GetComponent<Rigidbody2D>()->SetVelocity({50, 0});  // a unit a step: overlapping after this one
    Step();
    EXPECT_EQ(Log(enemy), (Events{"enter:Bolt"}));
    EXPECT_EQ(Log(bolt), (Events{"enter:Enemy"}));
}

}  // namespace

namespace {

// A crowd walks through two bodyless areas. With few areas among many movers the areas search for the
// movers, with many areas each mover searches for the areas; ten idle areas far away tip the choice, and
// every touch must begin and end in the same step either way.
TEST_F(PhysicsTriggers, ACrowdThroughAreasTouchesInTheSameStepsWhicheverSideSearches) {
    auto play = [&](int idleAreas) {
        std::vector<GameObject*> all;
        all.push_back(Make("A", {-2, 0}, std::nullopt, true, 1.f));
        all.push_back(Make("B", {2, 0.6f}, std::nullopt, true, 0.8f));
        for (int i = 0; i < idleAreas; ++i) all.push_back(Make("Idle" + std::to_string(i), {100.f + 3.f * i, 100}, std::nullopt));
        for (int i = 0; i < 12; ++i) {
            GameObject* m = Make("M" + std::to_string(i), {-6.f + 0.1f * i, -2.5f + 0.5f * i}, RigidbodyType2D::Dynamic, false, 0.2f);
            m->GetComponent<Rigidbody2D>()->SetVelocity({5.f, 0.f});
            all.push_back(m);
        }
        std::vector<std::string> trace;
        std::vector<size_t> seen(all.size(), 0);
        for (int step = 0; step < 120; ++step) {
            Step();
            for (size_t k = 0; k < all.size(); ++k)
                for (; seen[k] < Log(all[k]).size(); ++seen[k])
                    trace.push_back(std::to_string(step) + " " + all[k]->name() + " " + Log(all[k])[seen[k]]);
        }
        for (GameObject* go : all) w.Destroy(go);
        Step();
        return trace;
    };
    const std::vector<std::string> areasSearch = play(0);
    const std::vector<std::string> moversSearch = play(10);
    EXPECT_EQ(std::count_if(areasSearch.begin(), areasSearch.end(),
                            [](const std::string& e) { return e.find(" A enter:") != std::string::npos; }),
              5)
        << "the rows that cross A";
    EXPECT_GT(areasSearch.size(), 30u);
    EXPECT_EQ(areasSearch, moversSearch);
}

}  // namespace

namespace {

// Eight movers rest in one bodyless area. The second and the last are switched off and a middle one
// walks out, each from another place in the area's list of touching pairs, before the rest leave: every
// one reports its exit exactly once, when it goes.
class PhysicsTriggerCrowdLeaving : public PhysicsTriggers, public ::testing::WithParamInterface<RigidbodyType2D> {};

TEST_P(PhysicsTriggerCrowdLeaving, PairsEndedOutOfOrderLeaveTheOthersTouching) {
    GameObject* area = Make("Area", {0, 0}, std::nullopt, true, 3.f);
    std::vector<GameObject*> movers;
    for (int i = 0; i < 8; ++i) movers.push_back(Make("M" + std::to_string(i), {-2.1f + 0.6f * i, 0}, GetParam(), true, 0.2f));
    Step(2);
    ASSERT_EQ(Log(area).size(), 8u);
    auto moveAway = [&](GameObject* go) {  // each to a place of its own, clear of the others
        const auto k = std::find(movers.begin(), movers.end(), go) - movers.begin();
        go->GetComponent<Rigidbody2D>()->SetPosition({40.f + 5.f * static_cast<float>(k), 40.f});
    };
    movers[1]->SetActive(false);
    movers[7]->GetComponent<Collider2D>()->SetEnabled(false);
    moveAway(movers[4]);
    Step(3);
    EXPECT_EQ(Log(area), (Events{"enter:M0", "enter:M1", "enter:M2", "enter:M3", "enter:M4", "enter:M5", "enter:M6",
                                 "enter:M7", "exit:M1", "exit:M7", "exit:M4"}));
    const int rest[] = {6, 0, 3, 5, 2};
    for (int i : rest) EXPECT_EQ(Log(movers[static_cast<size_t>(i)]), (Events{"enter:Area"})) << i;
    for (int i : rest) {
        moveAway(movers[static_cast<size_t>(i)]);
        Step();
    }
    Step(2);
    for (int i : rest) {
        const std::string exit = "exit:M" + std::to_string(i);
        EXPECT_EQ(std::count(Log(area).begin(), Log(area).end(), exit), 1) << i;
        EXPECT_EQ(Log(movers[static_cast<size_t>(i)]), (Events{"enter:Area", "exit:Area"})) << i;
    }
    EXPECT_EQ(physics->touchingPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothPasses, PhysicsTriggerCrowdLeaving,
                         ::testing::Values(RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic),
                         [](const auto& info) { return info.param == RigidbodyType2D::Dynamic ? "Dynamic" : "Kinematic"; });

}  // namespace

namespace {

// Every collider's log holds one enter for each collider it meets and nothing else; the meetings agree
// from both sides. Returns how many pairs met.
size_t ExpectOneEnterPerPartner(const std::vector<GameObject*>& all) {
    size_t meetings = 0;
    for (GameObject* go : all) {
        const auto& events = go->GetComponent<TriggerLog>()->events;
        std::vector<std::string> sorted = events;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << go->name() << " met one twice";
        for (const std::string& e : events) {
            EXPECT_EQ(e.rfind("enter:", 0), 0u) << go->name() << " " << e;
            const std::string back = "enter:" + go->name();
            const auto other = std::find_if(all.begin(), all.end(), [&](GameObject* o) { return "enter:" + o->name() == e; });
            if (other == all.end()) continue;
            const auto& theirs = (*other)->GetComponent<TriggerLog>()->events;
            EXPECT_EQ(std::count(theirs.begin(), theirs.end(), back), 1) << go->name() << " and " << (*other)->name();
        }
        meetings += events.size();
    }
    return meetings / 2;
}

}  // namespace

// A packed cluster, where every collider overlaps most of the others and so takes part in dozens of pairs,
// is searched again every step: kinematic triggers moving together (a capsule of several pieces among them)
// and a resting crowd of dynamic bodies inside two overlapping bodyless areas. Each pair that touches
// enters once and stays, and leaving ends each of its pairs once.
TEST_F(PhysicsTriggers, APackedClusterSearchedEveryStepKeepsOneTouchPerPair) {
    std::vector<GameObject*> cluster;
    for (int i = 0; i < 25; ++i)
        cluster.push_back(Make("K" + std::to_string(i), {0.3f * static_cast<float>(i % 5), 0.3f * static_cast<float>(i / 5)},
                               RigidbodyType2D::Kinematic, true, 0.5f));
    GameObject* capsule = w.CreateObject("Capsule");
    capsule->transform().SetPosition({0.6f, 0.6f, 0});
    capsule->AddComponent<TriggerLog>();
    capsule->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* shape = capsule->AddComponent<engine::CapsuleCollider2D>();
    shape->SetSize({0.4f, 2.f});
    shape->SetIsTrigger(true);
    cluster.push_back(capsule);
    Step();
    // The cluster moves together, so every step searches again among the same dozens of pairs.
    auto moveTogether = [&](int steps) {
        for (int step = 1; step <= steps; ++step) {
            for (GameObject* go : cluster) {
                const engine::Vec3 p = go->transform().position();
                go->GetComponent<Rigidbody2D>()->SetPosition({p.x + 0.05f, p.y});
            }
            Step();
        }
    };
    moveTogether(10);
    ASSERT_EQ(Log(capsule).size(), 25u);
    // A newcomer over all three of the capsule's pieces, among colliders that hold dozens of pairs each,
    // meets the capsule once.
    GameObject* late = Make("Late", {1.1f, 0.6f}, RigidbodyType2D::Kinematic, true, 1.2f);
    cluster.insert(cluster.begin(), late);  // moves first
    moveTogether(3);
    const size_t kinematicPairs = ExpectOneEnterPerPartner(cluster);
    EXPECT_GT(kinematicPairs, 200u);  // most of the 351 pairs overlap
    EXPECT_EQ(Log(capsule).size(), 26u);
    EXPECT_EQ(std::count(Log(late).begin(), Log(late).end(), "enter:Capsule"), 1);

    std::vector<GameObject*> crowd;
    for (GameObject* area : {Make("AreaA", {50, 0}, std::nullopt, true, 2.f), Make("AreaB", {51, 0}, std::nullopt, true, 2.f)})
        crowd.push_back(area);
    for (int i = 0; i < 40; ++i)
        crowd.push_back(Make("D" + std::to_string(i), {49.2f + 0.3f * static_cast<float>(i % 8), -0.6f + 0.3f * static_cast<float>(i / 8)},
                             RigidbodyType2D::Dynamic, true, 0.1f));
    Step(10);
    const size_t crowdPairs = ExpectOneEnterPerPartner(crowd);
    EXPECT_GT(crowdPairs, 60u);
    EXPECT_EQ(physics->touchingPairCount(), kinematicPairs + crowdPairs);

    capsule->GetComponent<Rigidbody2D>()->SetPosition({-40, -40});
    Step(2);
    EXPECT_EQ(std::count_if(Log(capsule).begin(), Log(capsule).end(), [](const std::string& e) { return e.rfind("exit:", 0) == 0; }),
              26);
    for (GameObject* go : cluster) {
        if (go == capsule) continue;
        EXPECT_EQ(std::count(Log(go).begin(), Log(go).end(), "exit:Capsule"), 1) << go->name();
    }
    EXPECT_EQ(physics->touchingPairCount(), kinematicPairs + crowdPairs - 26);
}
