// Contact damage and the magnet area: a touching enemy hurts at once and every second, each touch its own
// routine with the enemy's attack of its start; every hit pushes the enemies around, tagged objects
// without an enemy too (they hurt nobody); nothing lands during a dash; the invincibility ends 0.6 s
// after the latest request; the last hit point lays the character down and settles the run; the magnet's
// radius follows the stat and the run bonus, also when asked before its first frame.
#include <cmath>
#include <limits>

#include "attack_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "game/player/player_magnet_area.hpp"
#include "game/player/player_take_damage.hpp"

namespace attack_test {
namespace {

class Contact : public Stage {
protected:
    Contact() {
        stats().damageResistanceRate = 0;
        take().knockbackDistance = 0;  // enemies stay in touch unless a case wants the push
        gm().SetAutoAttack(false);
    }
    game::PlayerTakeDamage& take() { return *gm().playerTakeDamage.Get(); }
    // An enemy on the contact trigger (above the feet, clear of the body's own circle), held in place.
    RecordingEnemy* Toucher(float attack, float dx = 0) {
        RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{dx, 1.2f});
        e->gameObject()->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        e->attack = attack;
        return e;
    }
    float hp() { return gm().currentHP; }
    // Moves an enemy at once, ending the push tween of the last hit that would carry it back.
    void Place(RecordingEnemy* e, engine::Vec2 at) {
        engine::Tweens::Kill(e->gameObject());
        e->transform().SetPosition({at.x, at.y, 0});
    }
};

TEST_F(Contact, ATouchingEnemyHurtsAtOnceAndEverySecondUntilItLeaves) {
    const float full = hp();
    RecordingEnemy* e = Toucher(10);
    h->StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(hp(), full - 10);
    h->StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(hp(), full - 30) << "one hit a second";
    Place(e, playerPos() + engine::Vec2{10, 0});
    h->StepSeconds(2.f);
    EXPECT_FLOAT_EQ(hp(), full - 30) << "leaving stops it";
    Place(e, playerPos() + engine::Vec2{0, 1.2f});
    h->StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(hp(), full - 40) << "a new touch hits at once";
}

TEST_F(Contact, TwoTouchingEnemiesHurtTwiceASecondAndEachHitPushesTheCrowd) {
    const float full = hp();
    Toucher(5, -0.2f);
    Toucher(5, 0.2f);
    h->StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(hp(), full - 20);

    // With the push on, a hit shoves every enemy in the circle away, the one on the player excepted.
    take().knockbackDistance = 2;
    RecordingEnemy* near = SpawnEnemy(playerPos() + engine::Vec2{2, 0});
    RecordingEnemy* on = SpawnEnemy(playerPos());
    on->gameObject()->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
    for (RecordingEnemy* e : {near, on})
        e->gameObject()->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    h->Step();
    const engine::Vec2 nearAt = near->transform().position().xy(), onAt = on->transform().position().xy();
    take().KnockbackEnemies();
    h->StepSeconds(0.6f);
    ASSERT_FALSE(near->hits.empty());
    EXPECT_FLOAT_EQ(near->hits.back().damage, 0.f);
    EXPECT_TRUE(near->hits.back().knockBack);
    EXPECT_NEAR(near->transform().position().x - nearAt.x, 2.f, 0.05f);
    EXPECT_FALSE(on->hits.empty()) << "hit with nothing";
    EXPECT_LT((on->transform().position().xy() - onAt).Length(), 1e-3f) << "but not moved";
}

TEST_F(Contact, NothingLandsDuringADash) {
    const float full = hp();
    RecordingEnemy* e = Toucher(10);
    h->StepSeconds(0.1f);
    ASSERT_FLOAT_EQ(hp(), full - 10);
    player().StartDash();
    // The enemy follows the dash, pressed against the contact trigger all the way.
    for (int i = 0; i < 24; ++i) {
        Place(e, playerPos() + engine::Vec2{0, 1.2f});
        h->Step();
    }
    EXPECT_FLOAT_EQ(hp(), full - 10);
    h->StepSeconds(0.2f);
    Place(e, playerPos() + engine::Vec2{0, 1.2f});
    h->StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(hp(), full - 20) << "after the dash the touch counts again";
}

TEST_F(Contact, InvincibilityEndsSixTenthsOfASecondAfterTheLatestRequest) {
    const int invincible = h->world().NameToLayer("InvinciblePlayer"), normal = h->world().NameToLayer("Player");
    engine::SpriteRenderer& sprite = *take().playerSprite.Get();
    take().TriggerPlayerInvincibleProtect();
    EXPECT_EQ(take().gameObject()->layer(), invincible);
    EXPECT_EQ(player().gameObject()->layer(), invincible);
    EXPECT_EQ(sprite.material, *take().invincibleSpriteMaterial);
    h->StepSeconds(0.3f);
    take().TriggerPlayerInvincibleProtect();
    h->StepSeconds(0.5f);
    EXPECT_EQ(player().gameObject()->layer(), invincible) << "0.8 s after the first, 0.5 s after the second";
    h->StepSeconds(0.15f);
    EXPECT_EQ(player().gameObject()->layer(), normal);
    EXPECT_EQ(take().gameObject()->layer(), normal);
    EXPECT_EQ(sprite.material, engine::SpriteMaterial{});
}

TEST_F(Contact, TheLastHitPointLaysTheCharacterDownAndSettlesTheRun) {
    Toucher(1000);
    h->StepSeconds(0.2f);
    EXPECT_TRUE(gm().isPlayerDead);
    EXPECT_TRUE(gm().settlePanel->activeSelf());
    h->Step(2);
    EXPECT_EQ(take().anim->GetCurrentStateName(), "Player_Dead");
}

TEST_F(Contact, TheMagnetRadiusFollowsTheStatAndBonusAlsoBeforeItsFirstFrame) {
    auto& magnet = *player().gameObject()->GetComponentInChildren<game::PlayerMagnetArea>();
    auto& circle = *magnet.circleCollider.Get();
    const float base = magnet.authoredRadius();
    stats().magnetAreaRadius = 1.2f;
    gm().extraMagnetAreaRadiusMultiplier = 0.25f;
    magnet.UpdateMagnetArea();
    magnet.UpdateMagnetArea();
    EXPECT_FLOAT_EQ(circle.radius(), base * 1.5f);

    // A fresh area asked to resize before its first frame takes its collider and authored radius then.
    engine::GameObject* go = h->world().CreateObject("FreshMagnet");
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(2.f);
    auto* fresh = go->AddComponent<game::PlayerMagnetArea>();
    fresh->PBS = &stats();
    fresh->UpdateMagnetArea();
    EXPECT_FLOAT_EQ(go->GetComponent<engine::CircleCollider2D>()->radius(), 3.f);
    h->Step();
    EXPECT_FLOAT_EQ(go->GetComponent<engine::CircleCollider2D>()->radius(), 3.f) << "the first frame does not compound it";

    engine::log::Capture log;
    engine::GameObject* bare = h->world().CreateObject("BareMagnet");
    bare->AddComponent<game::PlayerMagnetArea>()->PBS = &stats();
    h->Step();
    bare->GetComponent<game::PlayerMagnetArea>()->UpdateMagnetArea();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "CircleCollider2D or PlayerBaseStats is missing!"), 1);
}

// A hand-edited save with a magnet factor of 1e19 made the circle infinite (an empty stage and errors
// every step) and a speed factor as large sent the character through walls. The stage uses bounded
// values; the save keeps what it held, so a rewrite loses nothing.
TEST_F(Contact, HugeValuesFromTheSaveGiveABoundedMagnetAndSpeedAndTheSaveKeepsThem) {
    auto& magnet = *player().gameObject()->GetComponentInChildren<game::PlayerMagnetArea>();
    const float base = magnet.authoredRadius();
    gm().extraMagnetAreaRadiusMultiplier = 0;
    const struct {
        float stat;
        float factor, speed;
    } cases[] = {
        {1e19f, game::PlayerBaseStats::kMostMagnetAreaRadius, game::PlayerBaseStats::kMostMoveSpeedMultiplier},
        {std::numeric_limits<float>::infinity(), game::PlayerBaseStats::kMostMagnetAreaRadius,
         game::PlayerBaseStats::kMostMoveSpeedMultiplier},
        {std::numeric_limits<float>::quiet_NaN(), 1.f, 1.f},
        {-3.f, game::PlayerBaseStats::kLeastMagnetAreaRadius, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stat);
        stats().magnetAreaRadius = stats().baseMoveSpeedMultiplier = c.stat;
        magnet.UpdateMagnetArea();
        EXPECT_FLOAT_EQ(magnet.circleCollider->radius(), base * c.factor);
        player().UpdateMoveSpeedMultiplier(1);
        EXPECT_FLOAT_EQ(player().currentMoveSpeedMultiplier, c.speed);
        EXPECT_TRUE(std::isfinite(player().currentMoveSpeed));
    }

    stats().magnetAreaRadius = stats().baseMoveSpeedMultiplier = 1e19f;
    ASSERT_TRUE(stats().SaveStats());
    ASSERT_TRUE(stats().LoadStats());
    EXPECT_EQ(stats().magnetAreaRadius, 1e19f) << "the save keeps the value as it held it";
    EXPECT_EQ(stats().baseMoveSpeedMultiplier, 1e19f);
}

TEST_F(Contact, ATouchKeepsTheEnemysAttackFromItsStartAndATaggedObjectWithoutAnEnemyIsOnlyPushed) {
    const float full = hp();
    RecordingEnemy* e = Toucher(10);
    h->StepSeconds(0.1f);
    e->attack = 50;
    h->StepSeconds(1.f);
    EXPECT_FLOAT_EQ(hp(), full - 20) << "the second hit of the same touch still takes 10";
    Place(e, playerPos() + engine::Vec2{10, 0});
    h->StepSeconds(0.2f);
    Place(e, playerPos() + engine::Vec2{0, 1.2f});
    h->StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(hp(), full - 70) << "a new touch takes the new attack";
    Place(e, playerPos() + engine::Vec2{10, 0});

    // Tagged "Enemy" but no enemy component: it hurts nobody, yet the push moves it.
    engine::GameObject* prop = h->world().CreateObject("TaggedProp");
    prop->SetTag("Enemy");
    prop->SetLayer(h->world().NameToLayer("Enemy"));
    prop->transform().SetPosition({playerPos().x, playerPos().y + 1.2f, 0});
    prop->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    prop->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    const float before = hp();
    h->StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(hp(), before);
    take().knockbackDistance = 2;
    const engine::Vec2 at = prop->transform().position().xy();
    take().KnockbackEnemies();
    h->StepSeconds(0.6f);
    EXPECT_NEAR((prop->transform().position().xy() - at).Length(), 2.f, 0.05f);
}

}  // namespace
}  // namespace attack_test
