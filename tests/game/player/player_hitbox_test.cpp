// The player hitbox base: the per-enemy cooldown (also across a switch off and on), continuous damage
// (held with the cooldown by a pause),
// the critical roll, the mass-scaled push, the skipped interruption-resisted enemy, damage from each stat
// with its run bonus (never below zero), the protagonist's element on enable, and the projectile ramp.
#include <cmath>
#include <limits>

#include "attack_fixture.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/general_attack_projectile_from_player.hpp"

namespace attack_test {
namespace {

using game::DamageMultiplierType;
using game::GeneralAttackFromPlayer;

// Calls the hitbox's methods directly instead of waiting for the physics, so each case decides
// when a hit happens. With base attack 10 and no critical chance, a plain hit deals 10 unless a
// case changes the stats.
class Hitbox : public Stage {
protected:
    Hitbox() {
        stats().baseAttack = 10;
        stats().critRate = 0;
        stats().critDamage = 2;
        box = MakeHitbox<GeneralAttackFromPlayer>("Hitbox");
    }
    // Builds a hitbox of the given component type on an active object. The component goes on last,
    // when the tag, layer, renderer and trigger collider are already there.
    template <class T>
    T* MakeHitbox(const char* name) {
        engine::GameObject* go = h->world().CreateObject(name);
        go->SetTag("AttackFromPlayer");
        go->SetLayer(h->world().NameToLayer("AttFromPlayer"));
        go->transform().SetPosition({100, 100, 0});  // far from everything: hits come from direct calls
        go->AddComponent<engine::SpriteRenderer>();
        auto* c = go->AddComponent<engine::BoxCollider2D>();
        c->SetIsTrigger(true);
        T* t = go->AddComponent<T>();
        h->Step();  // its first frame finds the player
        return t;
    }
    engine::Collider2D* ColliderOf(RecordingEnemy* e) { return e->gameObject()->GetComponent<engine::Collider2D>(); }

    GeneralAttackFromPlayer* box = nullptr;
};

TEST_F(Hitbox, TheSameEnemyIsHitAgainOnlyAfterTheCooldownAlsoAcrossASwitchOffAndOn) {
    struct Case {
        double after;
        bool toggle;
        size_t hits;
    };
    // Brackets the cooldown: a second hit 0.30 s after the first is still refused, one after 0.31
    // s lands. The toggled pair expects the same counts, so switching the hitbox off and on must
    // neither clear nor extend the wait.
    const Case cases[] = {{0.30, false, 1}, {0.31, false, 2}, {0.30, true, 1}, {0.31, true, 2}};
    for (const Case& c : cases) {
        RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{40, 0});
        // The clock goes back to 10 for each case. That is harmless because the cooldown is kept
        // per enemy and each case spawns a new one.
        SetTime(10.0);
        box->ApplyDamage(ColliderOf(e));
        ASSERT_EQ(e->hits.size(), 1u);
        if (c.toggle) {
            box->gameObject()->SetActive(false);
            box->gameObject()->SetActive(true);
        }
        SetTime(10.0 + c.after);
        box->ApplyDamage(ColliderOf(e));
        EXPECT_EQ(e->hits.size(), c.hits) << "after " << c.after << " s" << (c.toggle ? " and a switch off and on" : "");
        e->gameObject()->SetActive(false);
    }
}

TEST_F(Hitbox, ContinuousDamageTicksEveryHalfSecondWhileInsideAndEndsOnLeavingOrDying) {
    box->canDoContinuousDMG = true;
    RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{40, 0});
    // Stands in for the physics callback; the enemy is 40 units from the player and nowhere near
    // the hitbox, so no real contact adds hits of its own.
    box->OnTriggerEnter2D(ColliderOf(e));
    EXPECT_EQ(e->hits.size(), 1u) << "entering hits once at once";
    const struct {
        float at;
        size_t hits;
    } ticks[] = {{0.25f, 1}, {0.55f, 2}, {1.05f, 3}};
    float elapsed = 0;
    for (auto t : ticks) {
        // The table holds times since entry, so only the difference is stepped: 0.25, then 0.30,
        // then 0.50 s. The samples at 0.55 and 1.05 sit just behind the ticks at 0.5 and 1.0,
        // which leaves room for frame rounding.
        h->StepSeconds(t.at - elapsed);
        elapsed = t.at;
        EXPECT_EQ(e->hits.size(), t.hits) << "at " << t.at << " s";
    }
    box->OnTriggerExit2D(ColliderOf(e));
    EXPECT_FALSE(box->HasContinuousEntry(e->gameObject()));
    h->StepSeconds(1.f);
    EXPECT_EQ(e->hits.size(), 3u) << "leaving stops the ticks";

    // An enemy that dies inside ends its routine on the next tick.
    RecordingEnemy* dying = SpawnEnemy(playerPos() + engine::Vec2{-40, 0});
    box->OnTriggerEnter2D(ColliderOf(dying));
    // No exit is reported here, so the routine itself has to notice the inactive enemy. The 0.6 s
    // below covers its next tick at 0.5 s, which must drop the entry without dealing damage.
    dying->gameObject()->SetActive(false);
    h->StepSeconds(0.6f);
    EXPECT_FALSE(box->HasContinuousEntry(dying->gameObject()));
    EXPECT_EQ(dying->hits.size(), 1u);
}

TEST_F(Hitbox, AHitboxShownAgainTicksOnTheEnemiesInsideIt) {
    box->canDoContinuousDMG = true;
    RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{40, 0});
    box->OnTriggerEnter2D(ColliderOf(e));
    box->gameObject()->SetActive(false);  // the engine stops its routines
    // The entry must go together with the stopped routine; one left behind would claim ticks that
    // no longer run.
    EXPECT_FALSE(box->HasContinuousEntry(e->gameObject()));
    h->StepSeconds(0.5f);
    box->gameObject()->SetActive(true);
    box->OnTriggerEnter2D(ColliderOf(e));  // the physics reports the enemy inside again
    EXPECT_TRUE(box->HasContinuousEntry(e->gameObject()));
    h->StepSeconds(1.1f);
    // The hidden 0.5 s outlasts the cooldown, so the new touch hits at once. With the first hit
    // and the ticks at 0.5 and 1.0 s that makes 1 + 1 + 2 = 4.
    EXPECT_GE(e->hits.size(), 4u) << "one before, then one at the new touch and a tick every 0.5 s";
}

TEST_F(Hitbox, TheCriticalRateTotalDecidesEveryRollAndScalesByTheCriticalDamageTotal) {
    const struct {
        float rate, bonus;
        bool allCrit;
    } cases[] = {{1.2f, 0, true}, {0.f, 0, false}, {-0.1f, 0, false}, {0.5f, 0.6f, true}};
    // The totals are 1.2, 0, -0.1 and 0.5 + 0.6 = 1.1, all at or beyond the ends of the 0 to 1
    // range, so the outcome is certain and no random seed is needed.
    for (auto c : cases) {
        stats().critRate = c.rate;
        gm().extraCritRate = c.bonus;
        gm().extraCritDMG = 0.5f;
        RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{40, 0});
        for (int i = 0; i < 20; ++i) {
            // One second between hits keeps the cooldown from swallowing any of the 20 rolls.
            SetTime(20.0 + i);
            box->ApplyDamage(ColliderOf(e));
        }
        ASSERT_EQ(e->hits.size(), 20u);
        for (const Hit& hit : e->hits) {
            EXPECT_EQ(hit.isCrit, c.allCrit) << "rate " << c.rate << " + " << c.bonus;
            // Critical damage adds its bonus before it multiplies: 2 + 0.5 = 2.5, so 10 becomes
            // 25.
            EXPECT_FLOAT_EQ(hit.damage, c.allCrit ? 10.f * 2.5f : 10.f);
        }
        e->gameObject()->SetActive(false);
    }
}

TEST_F(Hitbox, DamageScalesWithTheChosenStatAndItsRunBonusAndNeverHeals) {
    stats().maxHealth = 200;
    stats().damageResistanceRate = 0.2f;
    gm().extraAtt = 5;
    gm().extraHP = 50;
    gm().extraResistance = 0.3f;
    box->damageMultiplier = 2;
    const float inf = std::numeric_limits<float>::infinity();
    // Each result is (stat + run bonus) * 2: attack (10 + 5) * 2 = 30, health (200 + 50) * 2 =
    // 500, resistance (0.2 + 0.3) * 2 = 1. Attack -40 would give -70 and is held at 0; NaN and
    // infinity also have to end as 0 instead of reaching the enemy's health.
    const struct {
        DamageMultiplierType type;
        float attack;
        float expected;
    } cases[] = {{DamageMultiplierType::Attack, 10, 30},  {DamageMultiplierType::HP, 10, 500},
                 {DamageMultiplierType::Resistance, 10, 1}, {DamageMultiplierType::Attack, -40, 0},
                 {DamageMultiplierType::Attack, std::nanf(""), 0}, {DamageMultiplierType::Attack, inf, 0}};
    int i = 0;
    for (auto c : cases) {
        box->damageMultiplierType = c.type;
        stats().baseAttack = c.attack;
        RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{40, 0});
        SetTime(40.0 + i++);
        box->ApplyDamage(ColliderOf(e));
        ASSERT_EQ(e->hits.size(), 1u);
        EXPECT_FLOAT_EQ(e->hits[0].damage, c.expected) << "type " << int(c.type) << ", attack " << c.attack;
        e->gameObject()->SetActive(false);
    }
}

TEST_F(Hitbox, ThePushShrinksWithMassAndLeavesAnEnemyOnThePlayerWhereItIs) {
    box->shouldKnockBack = true;
    box->knockBackDistance = 1.8f;
    box->knockBackDuration = 0.2f;
    // Of the 1.8 set above, the masses should be pushed 1.8, 0.9 and 0.2: the lightest gets the
    // full distance and no more, the heaviest still moves a little.
    const struct {
        float mass;
        float factor;
    } cases[] = {{0.5f, 1.f}, {5.5f, 0.5f}, {20.f, 1.f / 9.f}};
    for (auto c : cases) {
        EXPECT_NEAR(box->CalculateKnockBackDistance(c.mass), 1.8f * c.factor, 1e-5f);
        // Placed straight above the player, so a push away from the player runs along y alone and
        // x must stay put.
        RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{0, 3}, c.mass);
        e->gameObject()->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        engine::Vec2 before = e->transform().position().xy();
        SetTime(60.0 + c.mass);
        box->ApplyDamage(ColliderOf(e));
        // Longer than the 0.2 s push, so the position is read after it has finished.
        h->StepSeconds(0.3f);
        engine::Vec2 moved = e->transform().position().xy() - before;
        EXPECT_NEAR(moved.x, 0.f, 1e-3f);
        EXPECT_NEAR(moved.y, 1.8f * c.factor, 1e-3f) << "mass " << c.mass;
        EXPECT_TRUE(e->hits.back().knockBack);
        e->gameObject()->SetActive(false);
    }
    // Exactly on the player (a trigger, so neither shoves the other first).
    RecordingEnemy* on = SpawnEnemy(playerPos(), 1.f);
    on->gameObject()->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    on->gameObject()->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
    engine::Vec2 at = on->transform().position().xy();
    // With no offset between enemy and player there is no direction to push along; dividing by
    // that zero length would produce an invalid position.
    box->ApplyDamage(ColliderOf(on));
    h->StepSeconds(0.3f);
    EXPECT_NEAR((on->transform().position().xy() - at).Length(), 0.f, 1e-4f);
}

TEST_F(Hitbox, WithoutAPlayerTheHitLandsAndNothingIsPushed) {
    box->shouldKnockBack = true;
    RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{0, 40});
    e->gameObject()->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // The enemy is spawned before this because playerPos() needs the player. The step lets the
    // removal take effect, and only then is the reference position taken.
    engine::Destroy(player().gameObject());
    h->Step();
    engine::Vec2 at = e->transform().position().xy();
    box->ApplyDamage(ColliderOf(e));
    h->StepSeconds(0.6f);
    EXPECT_EQ(e->hits.size(), 1u);
    EXPECT_NEAR((e->transform().position().xy() - at).Length(), 0.f, 1e-4f);
}

// The two calls happen with no time between them, so if the skipped hit had stamped the enemy, the
// cooldown would refuse the second one.
TEST_F(Hitbox, AnInterruptionResistedEnemyTakesNothingAndLeavesNoStamp) {
    RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{40, 0});
    e->isInterruptionResisted = true;
    box->ApplyDamage(ColliderOf(e));
    EXPECT_TRUE(e->hits.empty());
    EXPECT_FALSE(box->WasHitWithin(e->gameObject(), 1.f));
    e->isInterruptionResisted = false;
    box->ApplyDamage(ColliderOf(e));
    EXPECT_EQ(e->hits.size(), 1u) << "no cooldown was started by the skipped hit";
}

TEST_F(Hitbox, AProtagonistHitboxTakesTheElementOnItsNextEnable) {
    box->isTravellerNormalAtt = true;
    stats().travellerCurrentElement = game::ElementType::Fyrel;
    stats().travellerCurrentAttElementColor = engine::Color{1, 0.4f, 0.2f, 1};
    // The stats changed while the hitbox was enabled, and it must not follow them; the switch off
    // and on below is what makes it take both the element and the sprite colour.
    EXPECT_EQ(box->attackElement, game::ElementType::Physical) << "an enabled hitbox keeps its element";
    box->gameObject()->SetActive(false);
    box->gameObject()->SetActive(true);
    EXPECT_EQ(box->attackElement, game::ElementType::Fyrel);
    EXPECT_EQ(box->gameObject()->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{1, 0.4f, 0.2f, 1}));
    RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{40, 0});
    box->ApplyDamage(ColliderOf(e));
    EXPECT_EQ(e->hits[0].element, game::ElementType::Fyrel);
}

TEST_F(Hitbox, AProjectileRampsFromATenthToFullSpeedHoldsDuringAPauseAndScalesBySize) {
    auto* p = MakeHitbox<game::GeneralAttackProjectileFromPlayer>("Projectile");
    auto* body = p->gameObject()->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // Assigned by hand, since the body was added after MakeHitbox had already run the component's
    // first frame.
    p->rb = body;
    // Speed 5, damage multiplier 1.5 and size 2. The ramp starts at a tenth of the speed, 0.5, so
    // the first velocity must lie between that and 5.
    p->Initialize(5, 1.5f, 2);
    EXPECT_EQ(p->transform().localScale(), (engine::Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(p->damageMultiplier, 1.5f);
    const float first = body->velocity().Length();
    EXPECT_GT(first, 0.5f - 1e-4f);
    EXPECT_LT(first, 5.f);
    engine::Time::SetTimeScale(0);
    // Frames still run at time scale 0 but no game time passes, so a ramp that counted frames or
    // real time would show up here.
    h->Step(5);
    EXPECT_FLOAT_EQ(body->velocity().Length(), first) << "a pause holds the ramp";
    engine::Time::SetTimeScale(1);
    h->StepSeconds(0.5f);
    EXPECT_NEAR(body->velocity().Length(), 5.f, 1e-4f);
}

TEST_F(Hitbox, APauseHoldsTheContinuousTicksAndTheCooldown) {
    box->canDoContinuousDMG = true;
    RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{40, 0});
    box->OnTriggerEnter2D(ColliderOf(e));
    ASSERT_EQ(e->hits.size(), 1u);
    engine::Time::SetTimeScale(0);
    // Covers four tick intervals and far more than the cooldown. The direct call after it checks
    // the cooldown separately from the routine: neither may advance on real time.
    h->StepSeconds(2.f);
    box->ApplyDamage(ColliderOf(e));
    EXPECT_EQ(e->hits.size(), 1u) << "no tick and no second hit while time stands still";
    engine::Time::SetTimeScale(1);
    // Game time since entry is now about 0.55 s, enough for the first tick only: the hit on entry
    // plus one.
    h->StepSeconds(0.55f);
    EXPECT_EQ(e->hits.size(), 2u);
}

}  // namespace
}  // namespace attack_test
