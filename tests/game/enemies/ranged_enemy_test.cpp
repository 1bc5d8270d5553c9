// The archer on the real stage: the stopping distance, the shooting cooldown, the fan of arrows, and
// what an arrow does to the player, to the player's attacks and to other enemies.
#include <cmath>
#include <vector>

#include "content/templates/enemies.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "enemy_fixture.hpp"
#include "game/enemies/enemy_projectiles.hpp"
#include "game/enemies/ranged_enemy.hpp"
#include "game/pooling/pool_manager.hpp"

namespace {
using game::EnemyProjectiles;
using game::RangedEnemy;
using game::ShootingMode;

class Archer : public test::StageFixture {
protected:
    void SetUp() override { EnterStage(); }
    RangedEnemy* Field(engine::Vec3 at, float coefficient = 1) {
        engine::GameObject* go = pools().GetFromPool("Bramblearcher", at, {}, coefficient);
        EXPECT_TRUE(go);
        return go ? go->GetComponent<RangedEnemy>() : nullptr;
    }
    std::vector<EnemyProjectiles*> Arrows() {
        std::vector<EnemyProjectiles*> out;
        for (auto* p : h->world().FindObjectsOfType<EnemyProjectiles>())
            if (p->gameObject()->Alive() && p->gameObject()->activeSelf()) out.push_back(p);
        return out;
    }
    static float Degrees(engine::Vec2 v) { return std::atan2(v.y, v.x) * 180.f / 3.14159265f; }
};

TEST_F(Archer, AVolleyFansOutInItsModesOrder) {
    const struct { ShootingMode mode; std::vector<float> angles; } cases[] = {
        {ShootingMode::SingleArrow, {0}},
        {ShootingMode::TripleArrow, {0, 15, -15}},
        {ShootingMode::QuintupleArrow, {0, 15, -15, 30, -30}},
        {static_cast<ShootingMode>(7), {}},
    };
    RangedEnemy* e = Field({20, 20, 0});
    h->Step();
    engine::GameObject* mark = h->world().CreateObject("Mark");
    mark->transform().SetPosition({25, 20, 0});
    e->target = mark;
    for (const auto& c : cases) {
        for (auto* a : Arrows()) engine::Destroy(a->gameObject());
        h->Step();
        e->shootingMode = c.mode;
        e->ShootProjectiles();
        std::vector<EnemyProjectiles*> arrows = Arrows();
        ASSERT_EQ(arrows.size(), c.angles.size()) << static_cast<int>(c.mode);
        for (size_t i = 0; i < arrows.size(); ++i) {
            const engine::Vec2 v = arrows[i]->gameObject()->GetComponent<engine::Rigidbody2D>()->velocity();
            EXPECT_NEAR(Degrees(v), c.angles[i], 0.01f) << "arrow " << i;
            EXPECT_NEAR(v.Length(), arrows[i]->speed, 1e-3f);
            // The art points along -x: the arrow is turned half round from its flight.
            const float turn = std::remainder(arrows[i]->transform().rotation().z - (c.angles[i] - 180.f), 360.f);
            EXPECT_NEAR(turn, 0.f, 0.01f) << "arrow " << i;
        }
    }
}

TEST_F(Archer, StopsAtExactlyItsDistanceAndShootsOncePerCooldown) {
    ShieldPlayer();
    const engine::Vec3 p = player()->transform().position();
    RangedEnemy* e = Field({p.x + 30, p.y, 0});
    h->StepSeconds(0.6f);  // the first target search
    e->transform().SetPosition({p.x + e->stopDistance, p.y, 0});
    e->lastShootTime = engine::Time::time() - e->shootingCooldown;
    h->Step();
    EXPECT_TRUE(e->anim->IsInState(RangedEnemy::ShootingState));
    const float shotAt = e->lastShootTime.value;
    h->StepSeconds(1.f);
    EXPECT_NEAR(e->transform().position().x, p.x + e->stopDistance, 0.02f) << "it holds its place";
    EXPECT_EQ(e->lastShootTime.value, shotAt);
    EXPECT_FALSE(Arrows().empty()) << "the animation's event released the volley";
    h->StepSeconds(e->shootingCooldown - 0.9f);
    EXPECT_GT(e->lastShootTime.value, shotAt) << "the next draw comes when the cooldown has run";

    e->transform().SetPosition({p.x + e->stopDistance + 1.f, p.y, 0});
    h->StepSeconds(0.3f);
    EXPECT_LT(e->transform().position().x, p.x + e->stopDistance + 1.f) << "farther than its distance it walks";
}

TEST_F(Archer, ArrowsHurtThePlayerWithTheBuffedAttackAndStopOnItsAttacks) {
    ShieldPlayer();
    game::GameManager& gm = *game::GameManager::instance.Get();
    gm.currentHP = 100;
    const engine::Vec3 p = player()->transform().position();
    RangedEnemy* e = Field({p.x + 3, p.y + 0.3f, 0}, 2.0f);
    h->Step();
    e->cannotMove = true;  // keep it from shooting on its own
    e->CreateProjectile({-1, 0}, 0);
    ASSERT_EQ(Arrows().size(), 1u);
    // The archer's attack as the roster authors it, doubled by the coefficient.
    float authored = 0;
    for (const auto& r : content::StageEnemyRoster().roster)
        if (r.name == "Bramblearcher") authored = r.attack;
    ASSERT_GT(authored, 0.f);
    const float hit = authored * 2.f;
    EXPECT_FLOAT_EQ(Arrows()[0]->damage, hit) << "authored " << authored << " at coefficient 2";
    h->StepSeconds(1.f);
    EXPECT_FLOAT_EQ(gm.currentHP, 100.f - hit);

    // A player hitbox in the way stops the arrow, which hurts nobody; other enemies do not.
    engine::GameObject* guard = h->world().CreateObject("Slash");
    guard->SetTag("AttackFromPlayer");
    guard->SetLayer(h->world().NameToLayer("AttFromPlayer"));
    guard->transform().SetPosition({p.x + 1.5f, p.y + 0.3f, 0});
    auto* box = guard->AddComponent<engine::CircleCollider2D>();
    box->SetIsTrigger(true);
    box->SetRadius(0.4f);
    TakeOut("Thornbeetle", {p.x + 2.4f, p.y + 0.3f, 0})->cannotMove = true;
    h->StepSeconds(1.2f);  // the previous arrow's hit animation has ended it
    ASSERT_TRUE(Arrows().empty());
    e->CreateProjectile({-1, 0}, 0);
    h->StepSeconds(1.4f);
    EXPECT_FLOAT_EQ(gm.currentHP, 100.f - hit) << "blocked";
    EXPECT_TRUE(Arrows().empty()) << "the hit animation removed it";
}

TEST_F(Archer, AVolleyWithItsTargetGoneReleasesNothing) {
    RangedEnemy* e = Field({20, 20, 0});
    h->Step();
    engine::GameObject* decoy = h->world().CreateObject("Decoy");
    e->SetTauntedBy(decoy);
    engine::Destroy(decoy);
    e->ShootProjectiles();
    EXPECT_TRUE(Arrows().empty());
}

// Arrows come from the stage's pool and go back to it, whole for their next flight: a volley after the
// first one's arrows have ended makes no new arrow, and a reused arrow flies and hits like a new one.
TEST_F(Archer, ArrowsGoBackToThePoolAndAreReusedWhole) {
    ShieldPlayer();
    game::GameManager& gm = *game::GameManager::instance.Get();
    game::PoolManager& pools = *game::PoolManager::Instance.Get();
    RangedEnemy* e = Field({40, 40, 0});
    h->Step();
    e->cannotMove = true;
    e->target = player();
    e->shootingMode = ShootingMode::QuintupleArrow;
    const std::string tag = e->projectilePrefab->tag();
    ASSERT_TRUE(pools.HasPool(tag)) << tag;
    const size_t idle = pools.IdleCount(tag);
    ASSERT_GE(idle, 5u) << "the stage makes the arrows up front";
    auto everyArrow = [&] { return h->world().FindObjectsOfType<EnemyProjectiles>(true).size(); };
    const size_t made = everyArrow();

    // Away from everything, the volley flies its full lifetime and not a moment less.
    e->CreateProjectile({1, 0}, 0);
    e->ShootProjectiles();
    EXPECT_EQ(Arrows().size(), 6u);
    EXPECT_EQ(pools.IdleCount(tag), idle - 6);
    h->StepSeconds(EnemyProjectiles::kLifetime - 0.1f);
    EXPECT_EQ(Arrows().size(), 6u) << "still flying";
    h->StepSeconds(0.2f);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_EQ(pools.IdleCount(tag), idle) << "every arrow went back";

    // Aimed at the player, each of ten volleys hits; the pool's arrows are all the arrows there are.
    const engine::Vec3 p = player()->transform().position();
    e->transform().SetPosition({p.x + 3, p.y + 0.3f, 0});
    e->shootingMode = ShootingMode::SingleArrow;
    for (int volley = 0; volley < 10; ++volley) {
        SCOPED_TRACE(volley);
        gm.currentHP = 100;
        e->CreateProjectile({-1, 0}, 0);
        std::vector<EnemyProjectiles*> out = Arrows();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(out[0]->gameObject()->GetComponent<engine::Collider2D>()->enabled()) << "its last hit is over";
        h->StepSeconds(1.f);
        EXPECT_LT(gm.currentHP, 100.f) << "it hit the player";
        EXPECT_TRUE(Arrows().empty()) << "its hit animation sent it back";
    }
    EXPECT_EQ(everyArrow(), made) << "no arrow was made after the stage opened";
    EXPECT_EQ(pools.IdleCount(tag), idle);
}

// A scene built without the arrow pools still has archers that shoot: each arrow is made for its shot
// (said once, not once an arrow) and destroyed at the end of its flight instead of piling up.
TEST_F(Archer, WithoutAPoolArrowsAreMadeAndDestroyed) {
    RangedEnemy* e = Field({40, 40, 0});
    h->Step();
    e->cannotMove = true;
    e->projectilePrefab = content::BuildEnemyArrowTemplate(h->world());  // its tag names no pool
    engine::log::Capture log;
    e->CreateProjectile({1, 0}, 0);
    e->CreateProjectile({0, 1}, 0);
    EXPECT_LE(log.Count(engine::LogLevel::Warning, "arrow pool"), 1);
    std::vector<EnemyProjectiles*> out = Arrows();
    ASSERT_EQ(out.size(), 2u);
    engine::Ref<engine::GameObject> first = out[0]->gameObject(), second = out[1]->gameObject();
    h->StepSeconds(1.f);
    EXPECT_TRUE(first && second) << "flying";
    h->StepSeconds(EnemyProjectiles::kLifetime - 0.9f);
    EXPECT_FALSE(first) << "destroyed at the end of its lifetime";
    EXPECT_FALSE(second);
}

}  // namespace
