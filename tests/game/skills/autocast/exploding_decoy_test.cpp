// The exploding decoy: its taunt steps and explosion time for a life time, one explosion however many
// blows land, what the explosion and the contacts do, and that no enemy stays taunted once it is gone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.hpp"
#include "game/skills/autocast/taunt_summon.hpp"
#include "game/skills/autocast/tavia_bramblejack_auto_cast_skill.hpp"
#include "autocast_fixture.hpp"

namespace {

using game::TauntSummon;

// A power of two, so adding it up makes no rounding error: 32 frames come to exactly 0.5 s and 320
// to exactly 5 s. A step of 0.01 s would drift, and the case table below could then be a frame
// out.
constexpr float kFrame = 1.f / 64.f;

// Builds one decoy template by hand; the tests lay copies of it among recording enemies, step the
// world and read what the enemies recorded. Copies are held in an engine::Ref, which turns empty
// once the decoy is destroyed, so a test can ask whether it is gone without touching a dead
// pointer.
class Decoy : public skill_test::AutoCastWorld {
protected:
    // The body is kinematic and the circle a trigger, so enemies touching the decoy are reported
    // as contacts without either side being pushed away. That keeps the positions the tests give
    // them meaningful.
    Decoy() {
        prefab = w().CreateTemplate("Bramblejack");
        prefab->SetTag("PlayerSummon");
        auto* body = prefab->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* circle = prefab->AddComponent<engine::CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(0.45f);
        engine::GameObject* centre = w().CreateObject("Centre", prefab);
        auto* t = prefab->AddComponent<TauntSummon>();
        t->detectCircleCenter = centre;
        t->rb = body;
        effect = w().CreateTemplate("Burst");
        t->particalEffect = effect;
    }
    // Takes the life first, while Initialize takes it last: SetDown(0.5f, 1, 2, 30) means 0.5 s of
    // life, size 1, multiplier 2 and 30 hit points. The copy is placed half its size below the
    // origin (y = -0.5 for size 1), the same distance the skill test at the end expects a decoy to
    // be raised.
    TauntSummon* SetDown(float life, float size = 1, float multiplier = 2, float health = 50) {
        engine::GameObject* d = w().Instantiate(prefab, {0, -0.5f * size, 0}, engine::Rotation{});
        auto* t = d->GetComponent<TauntSummon>();
        t->Initialize(size, multiplier, health, life);
        return t;
    }
    // Tells the copies from the template by the "(Clone)" suffix, and finds them under "Untagged"
    // because the effect template is given no tag.
    int Bursts() {
        int n = 0;
        for (engine::GameObject* g : w().FindGameObjectsWithTag("Untagged"))
            if (g->name() == "Burst(Clone)") ++n;
        return n;
    }
    engine::GameObject* prefab = nullptr;
    engine::GameObject* effect = nullptr;
};

TEST_F(Decoy, TauntsEveryHalfSecondAndExplodesAtTheFirstStepPastItsLife) {
    struct Case {
        float life;
        int taunts;
        float explodesAt;
    };
    // Steps come at 0, 0.5, 1.0 s and so on. A life of 5 taunts at 0 to 4.5 (10 times) and
    // explodes at 5; a life of 4.2 taunts at 0 to 4.0 (9 times), and the step at 4.5 is the first
    // past it. A life of 0 or less explodes at once without a taunt.
    for (Case c : {Case{5.f, 10, 5.f}, Case{4.2f, 9, 4.5f}, Case{0.f, 0, 0.f}, Case{-1.f, 0, 0.f}}) {
        skill_test::RecordingEnemy* e = SpawnEnemy({0.8f, 0.5f});
        h->Step(1, 0.01f);  // the enemy's collider is in the physics before the decoy looks
        const float t0 = engine::Time::time();
        engine::Ref<TauntSummon> d = SetDown(c.life);
        int taunts = 0;
        // Stays at -1 if no explosion is seen, which is too far from 0 to pass even for the cases
        // that explode at once.
        float exploded = -1;
        // Frames of 1/64 s, so half-second waits end on whole frames.
        for (float t = 0; t < 6.f && bool(d.Get()); t += kFrame) {
            if (e->IsTaunted()) {
                ++taunts;
                e->RemoveTaunt();  // so the next step taunts it again
            }
            // Read before the step, so an explosion is noticed at the top of the following pass.
            // This works because the decoy outlives its explosion by the 0.1 s it takes to shrink.
            if (exploded < 0 && d->hasExploded()) exploded = engine::Time::time() - t0;
            h->Step(1, kFrame);
        }
        EXPECT_EQ(taunts, c.taunts) << "life " << c.life;
        EXPECT_NEAR(exploded, c.explodesAt, 1.5f * kFrame) << "life " << c.life;
        EXPECT_FALSE(bool(d.Get()));
        // An ASSERT, because the lines below index the first hit.
        ASSERT_EQ(e->hits.size(), 1u) << "life " << c.life;
        EXPECT_EQ(e->hits[0].element, game::ElementType::Fyrel);
        EXPECT_FALSE(e->hits[0].isCrit);
        EXPECT_TRUE(e->hits[0].knockBack);
        // Each case has its own enemy; one left standing would be taunted and hit by the next
        // case's decoy too.
        w().Destroy(e->gameObject());
        h->Step();
    }
}

// Of 30 hit points the first blow leaves 10 and the second takes exactly those, so reaching 0 must
// already count as lethal. Later blows land both in the same frame and during the shrinking.
TEST_F(Decoy, SeveralLethalBlowsAndTheLifeRunningOutMakeOneExplosion) {
    skill_test::RecordingEnemy* e = SpawnEnemy({0.5f, 0.5f});
    h->Step(1, 0.01f);
    engine::Ref<TauntSummon> d = SetDown(0.5f, 1, 2, 30);
    d->TakeDamage({20});
    EXPECT_FALSE(d->hasExploded());
    d->TakeDamage({10});  // exactly the hit points left
    EXPECT_TRUE(d->hasExploded());
    d->TakeDamage({40});
    d->TakeDamage({40});
    h->StepSeconds(0.05f, 0.01f);
    EXPECT_TRUE(bool(d.Get())) << "it shrinks away for 0.1 s";
    d->TakeDamage({40});
    h->StepSeconds(1.f, 0.01f);  // the life step at 0.5 s falls after its end
    EXPECT_FALSE(bool(d.Get()));
    // Checked from both sides: a second explosion would show as another burst or as another hit on
    // the enemy.
    EXPECT_EQ(Bursts(), 1);
    EXPECT_EQ(e->hits.size(), 1u);
}

TEST_F(Decoy, TouchingEnemiesHitItAtContactAndEverySecondWithTheAttackTheyHadThen) {
    // Life and hit points are far more than the test uses up (under 2 s and 120 points), so
    // neither ends the decoy midway.
    engine::Ref<TauntSummon> d = SetDown(30, 1, 1, 1000);
    h->StepSeconds(0.4f, 0.01f);  // grown in
    skill_test::RecordingEnemy* a = SpawnEnemy({0.2f, 0.f}, "A", 7);
    SpawnEnemy({-0.2f, 0.f}, "B", 3);
    h->StepSeconds(0.1f, 0.01f);
    EXPECT_FLOAT_EQ(d->currentHealth, 1000 - 7 - 3);
    a->attack = 100;  // a running contact keeps the attack it started with
    h->StepSeconds(1.f, 0.01f);
    EXPECT_FLOAT_EQ(d->currentHealth, 1000 - 2 * (7 + 3));
    // Leaves about 1.1 s after first contact and is back by 1.4 s, before B's third hit is due at
    // about 2 s. So the only new damage is A's 100: 1000 - 20 - 100 = 880.
    a->transform().SetPosition({8, 0, 0});
    h->StepSeconds(0.2f, 0.01f);
    a->transform().SetPosition({0.2f, 0.f, 0});
    h->StepSeconds(0.1f, 0.01f);
    EXPECT_FLOAT_EQ(d->currentHealth, 1000 - 2 * (7 + 3) - 100) << "coming back hits at once, with today's attack";
}

TEST_F(Decoy, NoEnemyIsLeftTauntedOnceItIsGoneAndAnotherDecoysEnemyIsNotTakenOver) {
    skill_test::RecordingEnemy* near = SpawnEnemy({0.5f, 0.5f}, "Near");
    skill_test::RecordingEnemy* walker = SpawnEnemy({1.f, 0.5f}, "Walker");
    skill_test::RecordingEnemy* other = SpawnEnemy({-1.f, 0.5f}, "Other");
    engine::GameObject* otherDecoy = Make("OtherDecoy");
    // Must come before the decoy is set down, because its first sweep happens inside Initialize:
    // the targets are checked below without a step in between.
    other->SetTauntedBy(otherDecoy);
    h->Step(1, 0.01f);
    engine::Ref<TauntSummon> d = SetDown(2.f);
    EXPECT_EQ(near->target.Get(), d->gameObject());
    EXPECT_EQ(walker->target.Get(), d->gameObject());
    EXPECT_EQ(other->target.Get(), otherDecoy) << "not taken over";
    // The walker follows the decoy's pull elsewhere and ends far outside its circle.
    walker->transform().SetPosition({40, 0, 0});
    // 2 s of life and 0.1 s of shrinking, with 0.2 s to spare.
    h->StepSeconds(2.3f, 0.01f);
    ASSERT_FALSE(bool(d.Get()));
    EXPECT_FALSE(near->IsTaunted());
    EXPECT_FALSE(walker->IsTaunted()) << "released although it stood outside the sweep";
    EXPECT_FALSE(other->IsTaunted()) << "the explosion frees whoever it reaches";
}

TEST_F(Decoy, TheSkillSetsDownACopyWithTheLevelsNumbers) {
    engine::GameObject* o = Make("Skill");
    o->transform().SetPosition({3, 1, 0});
    auto* skill = o->AddComponent<game::TaviaBramblejackAutoCastSkill>();
    // In order: cooldown 4, size 1.5, multiplier 2, hit points 80, life 5. The life is longer than
    // the cooldown, so at 4.1 s the first decoy still stands beside the second. From a height of
    // 1, half the size gives 1 + 0.75 = 1.75.
    skill->skillLevels = {{4.f, 1.5f, 2.f, 80.f, 5.f}};
    skill->bramblejackPrefab = prefab;
    skill->ActivateSkill();
    h->Step(1, 0.01f);
    auto decoys = w().FindObjectsOfType<TauntSummon>();
    ASSERT_EQ(decoys.size(), 1u);
    EXPECT_EQ(decoys[0]->maxHealth, 80.f);
    EXPECT_EQ(decoys[0]->lifeTime, 5.f);
    EXPECT_EQ(decoys[0]->explosionRadius, 3.f);
    EXPECT_NEAR(decoys[0]->transform().position().y, 1.75f, 1e-4f) << "raised by half its size";
    h->StepSeconds(4.1f, 0.01f);
    EXPECT_EQ(w().FindObjectsOfType<TauntSummon>().size(), 2u) << "the next one at the cooldown, the first still there";
}

}  // namespace
