// The timed-cast pattern and the heal area: when casts happen (first frame, each cooldown, never while
// paused), what an upgrade changes, and what an area does to entering enemies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "game/services.hpp"
#include "game/skills/autocast/auto_cast_with_heal_skill.hpp"
#include "game/skills/autocast/general_auto_cast_skill.hpp"
#include "game/skills/autocast/mirel_thornspark_auto_cast_skill.hpp"
#include "game/skills/autocast/tavia_bramblejack_auto_cast_skill.hpp"
#include "autocast_fixture.hpp"

namespace {

using game::AutoCastLevelData;
using game::AutoCastWithHealSkill;
using game::GeneralAutoCastSkill;

// Without a heal argument the record heals 0, which suits the tests that only look at when casts
// happen.
AutoCastLevelData Level(float cooldown, float size = 1, float multiplier = 0.5f, float heal = 0) {
    return {cooldown, size, multiplier, heal};
}

// Counts casts by the areas they leave in the world. Build gives a skill that is still switched
// off, the test activates it and switches its object on, and CastTimes steps the world and notes
// when the number of areas grows.
class TimedCast : public skill_test::AutoCastWorld {
protected:
    // A skill on a switched-off object (on offer) whose area template carries the heal area.
    GeneralAutoCastSkill* Build(std::vector<AutoCastLevelData> levels) {
        engine::GameObject* o = Make("Area skill");
        // Switched off before the skill is added, so it cannot run until a test has finished
        // setting it up.
        o->SetActive(false);
        auto* s = o->AddComponent<GeneralAutoCastSkill>();
        s->skillLevels = std::move(levels);
        // The area has no collider, so these casts hurt nobody; damage is tested on an area built
        // by hand further down.
        engine::GameObject* area = w().CreateTemplate("Area");
        area->AddComponent<AutoCastWithHealSkill>();
        s->autoCastObjectPrefab = area;
        return s;
    }
    // Finds areas in the world but not the template, which is why a skill that has not cast yet
    // gives an empty list.
    std::vector<AutoCastWithHealSkill*> Areas() { return w().FindObjectsOfType<AutoCastWithHealSkill>(); }
    // Steps frames of 0.01 s for the given seconds, noting the game time of every frame that cast.
    std::vector<float> CastTimes(float seconds) {
        std::vector<float> out;
        size_t seen = Areas().size();
        // The small margin absorbs the rounding of repeated 0.01 s additions; without it a sum
        // ending just short of the target would run one frame too many.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) {
            h->Step(1, 0.01f);
            if (Areas().size() > seen) out.push_back(engine::Time::time());
            // Updated each frame, not only on a cast, so an area that goes away does not hide a
            // later one. One going in the very frame another appears would still go unnoticed.
            seen = Areas().size();
        }
        return out;
    }
};

TEST_F(TimedCast, CastsOnItsFirstFrameThenEveryCooldownAndNeverWhilePaused) {
    GeneralAutoCastSkill* s = Build({Level(2.f)});
    h->StepSeconds(0.5f, 0.01f);
    EXPECT_TRUE(Areas().empty()) << "a skill on offer casts nothing";
    s->ActivateSkill();  // the pick, then the panel switches the object on
    s->gameObject()->SetActive(true);
    const float t0 = engine::Time::time();
    std::vector<float> casts = CastTimes(3.f);
    // Casts fall at 0.01 s and 2.01 s; the next, at 4.01 s, lies outside the 3 s window.
    ASSERT_EQ(casts.size(), 2u);
    EXPECT_NEAR(casts[0], t0 + 0.01f, 1e-3f);
    EXPECT_NEAR(casts[1], casts[0] + 2.f, 0.011f);

    // The time scale is shared by the whole program, so it must be put back to 1. The check in
    // between is an EXPECT, which lets the test carry on to that line even when it fails.
    engine::Time::SetTimeScale(0);
    EXPECT_TRUE(CastTimes(5.f).empty());
    engine::Time::SetTimeScale(1);
    casts = CastTimes(1.5f);
    ASSERT_EQ(casts.size(), 1u);
    // 3 s had passed before the pause, so the cast due at 4.01 s falls about 1 s into this window.
    // The tolerance is two frames, one for each wait.
    EXPECT_NEAR(casts[0], t0 + 0.01f + 4.f, 0.021f) << "the wait goes on where the pause stopped it";
}

TEST_F(TimedCast, AnUpgradeChangesTheNextAreaAndTheWaitAfterItNotTheWaitRunning) {
    GeneralAutoCastSkill* s = Build({Level(2.f, 1.f, 0.5f, 5.f), Level(0.5f, 2.f, 0.9f, 12.f)});
    s->ActivateSkill();
    s->gameObject()->SetActive(true);
    std::vector<float> casts = CastTimes(0.5f);
    ASSERT_EQ(casts.size(), 1u);
    s->UpgradeSkill();
    casts = CastTimes(2.6f);
    // The upgrade comes at 0.5 s. The running wait still ends at 2.01 s, then 2.51 and 3.01
    // follow; the window closes at 3.1 s.
    ASSERT_EQ(casts.size(), 3u) << "the 2 s wait runs out first, then 0.5 s waits";
    EXPECT_NEAR(casts[1] - casts[0], 0.5f, 0.011f);
    std::vector<AutoCastWithHealSkill*> areas = Areas();
    // Relies on the list ending with a later area: the first one was cast at level 1 and has the
    // old numbers.
    AutoCastWithHealSkill* last = areas.back();
    EXPECT_EQ(last->damageMultiplier, 0.9f);
    EXPECT_EQ(last->healAmount, 12.f);
    EXPECT_EQ(last->transform().localScale().x, 2.f);
    EXPECT_EQ(last->transform().parent(), nullptr) << "not following: it stays where it was cast";
}

TEST_F(TimedCast, TheStartingLevelIsKeptInsideTheTableAndTheCapsFollowTheirRules) {
    struct Case {
        int initial, level;
    };
    // The table has 3 levels, so 99 comes down to 3, while 0 and -4 come up to 1.
    for (Case c : {Case{0, 1}, Case{-4, 1}, Case{2, 2}, Case{99, 3}}) {
        GeneralAutoCastSkill* s = Build({Level(1), Level(1), Level(1)});
        // Set before ActivateSkill, which is where the starting level is taken over.
        s->initialSkillLevel = c.initial;
        s->ActivateSkill();
        EXPECT_EQ(s->SkillLevel(), c.level) << c.initial;
    }
    GeneralAutoCastSkill* s = Build({Level(1), Level(1), Level(1)});
    s->ActivateSkill();
    s->UpgradeSkill();
    s->UpgradeSkill();
    EXPECT_TRUE(s->IsMaxLevel());
    EXPECT_FALSE(s->IsNextLevelMax()) << "the cap label needs level 9, whatever the table";
    // At the top level a further upgrade changes nothing, so the level cannot run past the table.
    s->UpgradeSkill();
    EXPECT_EQ(s->SkillLevel(), 3);
}

TEST_F(TimedCast, AFollowingAreaWithoutAPlayerIsSkippedWithAnErrorAndTheNextCastStillComes) {
    GeneralAutoCastSkill* s = Build({Level(1.f)});
    s->shouldFollowPlayer = true;
    s->ActivateSkill();
    s->gameObject()->SetActive(true);
    engine::log::Capture log;
    h->StepSeconds(1.5f, 0.01f);
    // Attempts at 0.01 s and 1.01 s give one error each. A failed cast still uses up its cooldown;
    // otherwise there would be an error every frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PlayerMovementController not found in the scene."), 2);
    EXPECT_TRUE(Areas().empty());
}

TEST_F(TimedCast, TheAreaHurtsEachEnteringEnemyOncePerEntryByMaximumHitPoints) {
    // Gives the expected 60: 120 * 0.5. There is no run in this world to add a bonus.
    game::SharedStats().maxHealth = 120;
    engine::GameObject* area = Make("Area");
    area->transform().SetPosition({0, 0, 0});
    area->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* circle = area->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    circle->SetRadius(1.f);
    auto* heal = area->AddComponent<AutoCastWithHealSkill>();
    heal->damageMultiplier = 0.5f;
    heal->elementType = game::ElementType::Undril;
    skill_test::RecordingEnemy* inside = SpawnEnemy({0.5f, 0});
    skill_test::RecordingEnemy* outside = SpawnEnemy({5, 0});
    h->StepSeconds(1.f, 0.02f);
    ASSERT_EQ(inside->hits.size(), 1u) << "staying inside hits no more";
    EXPECT_FLOAT_EQ(inside->hits[0].damage, 60.f);
    EXPECT_EQ(inside->hits[0].element, game::ElementType::Undril);
    EXPECT_FALSE(inside->hits[0].isCrit);
    EXPECT_TRUE(inside->hits[0].knockBack);
    EXPECT_TRUE(outside->hits.empty());

    // The steps after each move matter: the physics has to see the enemy outside before its return
    // can count as a new entry.
    inside->transform().SetPosition({5, 5, 0});
    h->StepSeconds(0.2f, 0.02f);
    inside->transform().SetPosition({0.2f, 0, 0});
    h->StepSeconds(0.2f, 0.02f);
    EXPECT_EQ(inside->hits.size(), 2u) << "leaving and coming back hits again";

    heal->doDamage = false;
    // This enemy has not been inside before, so its arrival is a real entry and the missing hit is
    // due to doDamage alone.
    outside->transform().SetPosition({-0.3f, 0, 0});
    h->StepSeconds(0.2f, 0.02f);
    EXPECT_TRUE(outside->hits.empty());
    heal->DoHeal();  // doHeal off (and no run here): nothing happens
}

// A template whose table came out empty (built by hand, not by the loaders) must not read past it.
TEST_F(TimedCast, ASkillWithoutRecordsStaysIdleWithOneWarningInEveryFamily) {
    // The three skills start differently: this one is activated and switched on below, while the
    // other two sit on active objects and are never activated, so the warning must not depend on
    // ActivateSkill.
    GeneralAutoCastSkill* area = Build({});
    area->skillNameKey = "skill_Area";
    engine::GameObject* decoyObject = Make("Decoy skill");
    auto* decoy = decoyObject->AddComponent<game::TaviaBramblejackAutoCastSkill>();
    decoy->skillNameKey = "skill_Decoy";
    decoy->bramblejackPrefab = w().CreateTemplate("Decoy");
    engine::GameObject* fieldObject = Make("Field skill");
    auto* field = fieldObject->AddComponent<game::MirelThornsparkAutoCastSkill>();
    field->skillNameKey = "skill_Field";
    field->thornsparkPrefab = w().CreateTemplate("Field");

    // Opened before the first step, so the warnings of all three are caught. The 1 s that follows
    // is 50 frames, enough to show that the warning is not repeated each frame.
    engine::log::Capture log;
    area->ActivateSkill();
    area->gameObject()->SetActive(true);
    h->StepSeconds(1.f, 0.02f);
    EXPECT_TRUE(Areas().empty());
    for (const char* key : {"skill_Area", "skill_Decoy", "skill_Field"})
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, std::string(key) + " has no level records; it never casts."), 1)
            << key;
    // Keeping the level within an empty table would give 0, so the lower bound of 1 has to win.
    EXPECT_EQ(area->SkillLevel(), 1) << "the level still reads as learned";
}

}  // namespace
