// Rotating summons: where the ring puts its summons, how it turns and keeps turning across an upgrade,
// what a rebuild replaces, and the fixed cap of 10.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "../autocast/autocast_fixture.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/services.hpp"
#include "game/skills/summon/general_rotating_summon.hpp"
#include "game/skills/summon/self_rotation.hpp"
#include "../skill_world.hpp"

namespace {

using game::GeneralRotatingSummon;
using game::SkillLevelData;

// Builds rotating summons from hand-made level records and checks the ring's layout, its turning,
// its rebuilding on an upgrade and the damage it deals. Ring() fills one record, whose
// rotationSpeed is the time of a whole turn in seconds, so a smaller number turns faster. A test
// hands its records and a summon template to the skill before ActivateSkill(), which creates the
// summons, and then moves time on in fixed frames. Time scale is changed through static calls, so
// the tests that stop it set it back to 1.
SkillLevelData Ring(int amount, float radius = 2, float turnSeconds = 5, float size = 1, float multiplier = 0.5f) {
    SkillLevelData r;
    r.summonAmount = amount;
    r.rotationCircleRadius = radius;
    r.rotationSpeed = turnSeconds;
    r.summonSize = size;
    r.damageMultiplier = multiplier;
    return r;
}

class RotatingSummon : public skill_test::SkillWorld {
protected:
    // Records and prefab are both set before the skill is returned, since activation reads them;
    // the caller activates it. The template has an attack component to receive the multiplier but
    // no collider, so these summons touch nothing.
    GeneralRotatingSummon* Build(std::vector<SkillLevelData> levels) {
        engine::GameObject* character = Make("Character");
        auto* s = Make("Orbit", character)->AddComponent<GeneralRotatingSummon>();
        s->skillLevels = std::move(levels);
        engine::GameObject* summon = w().CreateTemplate("Summon");
        summon->AddComponent<game::GeneralAttackFromPlayer>();
        s->summonPrefab = summon;
        return s;
    }
    // Wrapped to [0, 360), so a reading near 0 could jump to almost 360; the tests compare at 90,
    // 180 and 270, well clear of that.
    float Angle(const GeneralRotatingSummon* s) const { return Wrapped(s->transform().localRotation().z); }
};

TEST_F(RotatingSummon, SummonsStartAboveTheCentreAndFollowClockwiseFacingOutward) {
    struct Expected {
        float x, y, turn;
    };
    struct Case {
        int n;
        std::vector<Expected> summons;
    };
    const std::vector<Case> cases{
        {0, {}},
        {1, {{0, 2, 0}}},
        {3, {{0, 2, 0}, {1.7320508f, -1, -120}, {-1.7320508f, -1, -240}}},
        {4, {{0, 2, 0}, {2, 0, -90}, {0, -2, -180}, {-2, 0, -270}}},
    };
    for (const Case& c : cases) {
        // Size 1.25 and multiplier 0.7 differ from Ring()'s defaults, so a summon that got another
        // record's values would show.
        GeneralRotatingSummon* s = Build({Ring(c.n, 2.f, 5.f, 1.25f, 0.7f)});
        s->ActivateSkill();
        auto summons = s->Summons();
        ASSERT_EQ(summons.size(), c.summons.size()) << "N = " << c.n;
        for (size_t i = 0; i < summons.size(); ++i) {
            const engine::Transform& t = summons[i]->transform();
            EXPECT_NEAR(t.localPosition().x, c.summons[i].x, 1e-4f) << "N = " << c.n << ", summon " << i;
            EXPECT_NEAR(t.localPosition().y, c.summons[i].y, 1e-4f) << "N = " << c.n << ", summon " << i;
            // Compared without wrapping: the third of three must read -240, and the equal
            // direction 120 would fail.
            EXPECT_NEAR(t.localRotation().z, c.summons[i].turn, 1e-3f) << "N = " << c.n << ", summon " << i;
            EXPECT_EQ(t.localScale(), (engine::Vec3{1.25f, 1.25f, 1.25f}));
            EXPECT_EQ(summons[i]->GetComponent<game::GeneralAttackFromPlayer>()->damageMultiplier, 0.7f);
        }
    }
}

TEST_F(RotatingSummon, TheRingTurnsOnGameTimeAndAnUpgradeChangesTheRateFromTheCurrentAngle) {
    GeneralRotatingSummon* s = Build({Ring(0, 2, 5), Ring(0, 2, 2.5f)});  // an empty ring still turns
    s->ActivateSkill();
    // 50 frames of 0.025 s. One frame turns the ring by 1.8 degrees, so the tolerance of 1.5 does
    // not let a whole frame go missing.
    h->StepSeconds(1.25f, 0.025f);
    EXPECT_NEAR(Angle(s), 90.f, 1.5f);  // counter-clockwise, a quarter turn in a quarter of 5 s
    engine::Time::SetTimeScale(0);
    h->StepSeconds(1.f, 0.025f);
    EXPECT_NEAR(Angle(s), 90.f, 1.5f);
    engine::Time::SetTimeScale(1);
    h->StepSeconds(1.25f, 0.025f);
    EXPECT_NEAR(Angle(s), 180.f, 1.5f);

    // The angle must carry over: a ring that started again from 0 would read 90 at the next check,
    // not 270.
    s->UpgradeSkill();
    h->StepSeconds(0.625f, 0.025f);
    EXPECT_NEAR(Angle(s), 270.f, 1.5f);  // a quarter of the faster 2.5 s turn, on from 180
    h->StepSeconds(2.5f, 0.025f);
    EXPECT_NEAR(Angle(s), 270.f, 1.5f);  // a whole turn later it is back there
}

TEST_F(RotatingSummon, AnUpgradeReplacesTheSummonsAndTheLevelCapIsTen) {
    GeneralRotatingSummon* s = Build({Ring(2, 1.5f), Ring(3, 1.5f, 5, 1, 0.9f), Ring(3, 2.f, 5, 1, 1.1f)});
    s->ActivateSkill();
    // Taken before the upgrade, because afterwards Summons() gives the new ring.
    const auto before = s->Summons();
    ASSERT_EQ(before.size(), 2u);
    s->UpgradeSkill();
    for (engine::GameObject* old : before) EXPECT_FALSE(old->Alive());
    auto after = s->Summons();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0]->GetComponent<game::GeneralAttackFromPlayer>()->damageMultiplier, 0.9f);
    h->Step();  // the old ones leave the hierarchy at the end of the frame
    // Two old and three new summons would make five children if the old ones were still attached.
    EXPECT_EQ(s->transform().childCount(), 3);

    // Three records: the level stops at 3, but the skill stays on offer (its cap is level 10) and
    // every further pick rebuilds the ring from the last record.
    s->UpgradeSkill();
    EXPECT_EQ(s->SkillLevel(), 3);
    const auto third = s->Summons();
    s->UpgradeSkill();
    EXPECT_EQ(s->SkillLevel(), 3);
    EXPECT_FALSE(s->IsMaxLevel());
    EXPECT_FALSE(third[0]->Alive());
    // The radius of the last record, 2, and not the 1.5 of the first two.
    EXPECT_EQ(s->Summons()[0]->transform().localPosition().y, 2.f);

    GeneralRotatingSummon* full = Build(std::vector<SkillLevelData>(10, Ring(1)));
    full->ActivateSkill();
    // Activation gives level 1 and eight upgrades lead to 9, one below the cap; the ninth reaches
    // 10 and a tenth changes nothing.
    for (int i = 0; i < 8; ++i) full->UpgradeSkill();
    EXPECT_TRUE(full->IsNextLevelMax());
    EXPECT_FALSE(full->IsMaxLevel());
    full->UpgradeSkill();
    EXPECT_TRUE(full->IsMaxLevel());
    full->UpgradeSkill();
    EXPECT_EQ(full->SkillLevel(), 10);
}

class RingOnEnemies : public skill_test::AutoCastWorld {};

TEST_F(RingOnEnemies, ARingRebuiltByAnUpgradeKeepsHurtingTheEnemyInsideIt) {
    engine::GameObject* character = Make("Character");
    auto* s = Make("Orbit", character)->AddComponent<GeneralRotatingSummon>();
    // In the 2.4 s of this test a turn of 1000 s covers under one degree, about 0.03 units at
    // radius 2, so the summon stays on the enemy. The multipliers 1 and 2 tell the two rings' hits
    // apart.
    s->skillLevels = {Ring(1, 2, 1000, 1, 1), Ring(1, 2, 1000, 1, 2)};  // turning so slowly it stands
    engine::GameObject* summon = w().CreateTemplate("Summon");
    summon->SetTag("AttackFromPlayer");
    summon->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* circle = summon->AddComponent<engine::CircleCollider2D>();
    // A trigger reports the overlap without pushing the enemy out of the circle.
    circle->SetIsTrigger(true);
    circle->SetRadius(0.5f);
    summon->AddComponent<game::GeneralAttackFromPlayer>()->canDoContinuousDMG = true;
    s->summonPrefab = summon;
    skill_test::RecordingEnemy* e = SpawnEnemy({0, 2});  // where the one summon sits
    s->ActivateSkill();
    h->StepSeconds(1.2f, 0.02f);
    const size_t before = e->hits.size();
    EXPECT_GE(before, 2u) << "hit on entry and again while it stays";
    s->UpgradeSkill();
    h->StepSeconds(1.2f, 0.02f);
    // One hit on entry would add only 1, so the second shows that the repeated damage has started
    // again for the new summon.
    EXPECT_GE(e->hits.size(), before + 2) << "the new summon hits on its entry and keeps ticking";
    // Twice the base attack can only come from the second record.
    EXPECT_FLOAT_EQ(e->hits.back().damage, 2 * game::SharedStats().baseAttack);
}

TEST_F(RotatingSummon, SelfRotationSpinsOnGameTimeOnly) {
    auto* spin = Make("Spinner")->AddComponent<game::SelfRotation>();
    h->StepSeconds(0.5f, 0.025f);
    // Half a second gives 50 degrees, so the component's default is about 100 degrees a second;
    // the tolerance is a little over one frame's 2.5 degrees.
    EXPECT_NEAR(spin->transform().localRotation().z, 50.f, 3.f);
    engine::Time::SetTimeScale(0);
    h->StepSeconds(0.5f, 0.025f);
    // Turning on unscaled time would have brought it to about 100 by now.
    EXPECT_NEAR(spin->transform().localRotation().z, 50.f, 3.f);
    engine::Time::SetTimeScale(1);
}

}  // namespace
