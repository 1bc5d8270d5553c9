// The lightning-flower field: how many strikes its life gives, whom a strike picks, what it deals, the
// chains and flashes from the effect pools (and a strike without them), and a broken interval.
#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/stage_effects.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/services.hpp"
#include "game/skills/autocast/mirel_thornspark_auto_cast_skill.hpp"
#include "game/skills/autocast/thornspark_skill_behaviour.hpp"
#include "autocast_fixture.hpp"

namespace {

using game::ThornsparkSkillBehaviour;

// Plants fields from a hand-made template and reads their strikes off recording enemies. The first
// strike falls inside Initialize, so a test can check hits straight after Plant. The effect pools
// are not part of the fixture: a test that wants chains and flashes calls Pools first, and the
// others run without a pool manager.
class Field : public skill_test::AutoCastWorld {
protected:
    // Unlike the decoy, the template carries no body or collider. The two children only mark
    // places: the middle of the circle, and a start point for the lightning one unit above it.
    Field() {
        prefab = w().CreateTemplate("Thornspark");
        engine::GameObject* centre = w().CreateObject("Circle", prefab);
        engine::GameObject* start = w().CreateObject("Start", prefab);
        start->transform().SetLocalPosition({0, 1, 0});
        auto* f = prefab->AddComponent<ThornsparkSkillBehaviour>();
        f->detectCircleCenter = centre;
        f->lightningStartPosition = start;
    }
    // The step before planting is needed because the first strike comes at once and would miss
    // enemies the physics has not taken in. It also moves fields planted earlier on by 0.01 s,
    // which matters when a test plants more than one.
    ThornsparkSkillBehaviour* Plant(float life, int limit = 5, float multiplier = 0.5f, float size = 1) {
        h->Step(1, 0.01f);  // enemies made just before are in the physics
        auto* f = w().Instantiate(prefab, {0, 0, 0}, engine::Rotation{})->GetComponent<ThornsparkSkillBehaviour>();
        f->Initialize(size, multiplier, limit, life);
        return f;
    }
    // The object stays off until the pools have been added, so the manager goes live with its
    // pools already in place.
    game::PoolManager* Pools() {
        engine::GameObject* o = Make("Pools");
        o->SetActive(false);
        auto* pm = o->AddComponent<game::PoolManager>();
        content::AddStageEffectPools(w(), *pm);
        o->SetActive(true);
        return pm;
    }
    engine::GameObject* prefab = nullptr;
};

TEST_F(Field, StrikesAtEachIntervalWhileItsLifeLastsThenGoes) {
    struct Case {
        float life;
        int strikes;
    };
    // With 0.8 s between strikes, a life of 4 strikes at 0, 0.8, 1.6, 2.4 and 3.2; at 4.0 the life
    // is over, so there are 5. A life of 0.8 strikes only at 0, and a life of 0 or less never
    // does.
    for (Case c : {Case{4.f, 5}, Case{0.8f, 1}, Case{0.f, 0}, Case{-2.f, 0}}) {
        skill_test::RecordingEnemy* e = SpawnEnemy({1, 0});
        engine::Ref<ThornsparkSkillBehaviour> f = Plant(c.life);
        // Taken after Plant, whose own 0.01 s step would otherwise count towards the field's life.
        const float t0 = engine::Time::time();
        float gone = -1;
        for (float t = 0; t < 6.f && gone < 0; t += 1.f / 64.f) {  // 0.8 s waits end on whole frames
            h->Step(1, 1.f / 64.f);
            if (!bool(f.Get())) gone = engine::Time::time() - t0;
        }
        EXPECT_EQ(e->hits.size(), static_cast<size_t>(c.strikes)) << "life " << c.life;
        // The field goes 0.1 s after the wait that follows its last strike: 5 * 0.8 + 0.1 = 4.1 s
        // for a life of 4, and 0.1 s when it never struck.
        const float fadeStart = c.life > 0 ? static_cast<float>(c.strikes) * 0.8f : 0.f;
        // Each wait ends on the first frame at or past it, so every strike may add a frame.
        EXPECT_NEAR(gone, fadeStart + 0.1f, static_cast<float>(c.strikes + 2) / 64.f) << "life " << c.life;
        w().Destroy(e->gameObject());
    }
}

// Four enemies stand in reach of a limit of 3, and one of them has two colliders there. The test
// fixes how many are struck but not which. Damage is 120 * 0.5 = 60.
TEST_F(Field, AStrikePicksEachEnemyOnceUpToTheLimitAndDealsAttackBasedVolticDamage) {
    game::SharedStats().baseAttack = 120;
    std::vector<skill_test::RecordingEnemy*> crowd;
    for (int i = 0; i < 4; ++i) crowd.push_back(SpawnEnemy({-1.f + 0.6f * static_cast<float>(i), 0.5f}));
    // One enemy with a second collider inside the circle.
    auto* second = crowd[0]->gameObject()->AddComponent<engine::CircleCollider2D>();
    second->SetRadius(0.3f);
    second->SetOffset({0.2f, 0});
    // A life of 0.5 s is shorter than the 0.8 s interval, so this field strikes once and the hits
    // counted below belong to a single strike.
    engine::Ref<ThornsparkSkillBehaviour> f = Plant(0.5f, 3, 0.5f);
    size_t struck = 0;
    for (auto* e : crowd) {
        EXPECT_LE(e->hits.size(), 1u) << "one strike per enemy however many colliders it has";
        struck += e->hits.size();
        for (const auto& hit : e->hits) {
            EXPECT_FLOAT_EQ(hit.damage, 60.f);
            EXPECT_EQ(hit.element, game::ElementType::Voltic);
            EXPECT_FALSE(hit.isCrit);
            EXPECT_TRUE(hit.knockBack);
        }
    }
    EXPECT_EQ(struck, 3u) << "the limit";

    // Cleared so that a hit found below could only come from after this point. The first field is
    // still alive then, but its wait has barely begun.
    for (auto* e : crowd) e->hits.clear();
    Plant(0.5f, 0);
    for (auto* e : crowd) EXPECT_TRUE(e->hits.empty()) << "a limit of 0 strikes nobody";
    EXPECT_TRUE(bool(f.Get()));
}

TEST_F(Field, ChainsAndFlashesComeFromThePoolsAndAStrikeWithoutThemStillHurts) {
    skill_test::RecordingEnemy* e = SpawnEnemy({1, 0});
    {
        // The capture covers only the strike without pools, where missing effects must not be
        // logged as errors.
        engine::log::Capture log;
        Plant(0.5f);  // no pool manager in this world yet
        EXPECT_EQ(e->hits.size(), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    game::PoolManager* pools = Pools();
    const size_t chains = pools->IdleCount("VCChainVFX"), flashes = pools->IdleCount("VCHitEffect");
    // Besides proving the pool is stocked, this keeps the unsigned chains - 1 below from wrapping
    // round.
    ASSERT_GT(chains, 0u);
    Plant(0.5f);
    EXPECT_EQ(e->hits.size(), 2u);
    EXPECT_EQ(pools->IdleCount("VCChainVFX"), chains - 1);
    EXPECT_EQ(pools->IdleCount("VCHitEffect"), flashes - 1);
    // Long enough for both fields to end and for the borrowed effects to be returned.
    h->StepSeconds(2.f, 0.02f);
    EXPECT_EQ(pools->IdleCount("VCChainVFX"), chains) << "the chain went back to its pool";
    EXPECT_EQ(pools->IdleCount("VCHitEffect"), flashes);
}

TEST_F(Field, AnIntervalThatIsNotAbove0IsReplacedSoTheFieldStillEnds) {
    // NaN and infinity need their own cases: NaN fails every ordered comparison, so a plain "<= 0"
    // test lets it through, and infinity is above 0 but a wait that long would never end.
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        skill_test::RecordingEnemy* e = SpawnEnemy({1, 0});
        // Set on the template so the copy already carries the bad value when Initialize runs. The
        // next pass overwrites it.
        prefab->GetComponent<ThornsparkSkillBehaviour>()->attackInterval = bad;
        engine::log::Capture log;
        engine::Ref<ThornsparkSkillBehaviour> f = Plant(4.f);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "attackInterval")) << bad;
        EXPECT_EQ(f->attackInterval, 0.8f);
        h->StepSeconds(4.5f, 0.02f);
        EXPECT_FALSE(bool(f.Get())) << bad;
        // The same 5 strikes a life of 4 gives at the usual 0.8 s, so the replaced interval is the
        // one really used.
        EXPECT_EQ(e->hits.size(), 5u) << bad;
        w().Destroy(e->gameObject());
    }
}

TEST_F(Field, TheSkillPlantsACopyWithTheLevelsNumbers) {
    auto* skill = Make("Skill")->AddComponent<game::MirelThornsparkAutoCastSkill>();
    // In order: cooldown 3, size 1.5, multiplier 0.7, target limit 4, life 2. The radius expected
    // below, 4.5, is three times the size.
    skill->skillLevels = {{3.f, 1.5f, 0.7f, 4, 2.f}};
    skill->thornsparkPrefab = prefab;
    skill->ActivateSkill();
    h->Step(1, 0.01f);
    auto fields = w().FindObjectsOfType<ThornsparkSkillBehaviour>();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->attackTargetLimitAtSameTime, 4);
    EXPECT_FLOAT_EQ(fields[0]->detectCircleRadius, 4.5f);
    EXPECT_EQ(fields[0]->skillLifeTime, 2.f);
}

}  // namespace
