// The timed skills in the real run: the damage they deal with the run's bonuses, Dorran's heal area
// on the stage, and the decoy and field of a lobby character leaving nothing behind.
#include <gtest/gtest.h>

#include <memory>

#include "content/setup.hpp"
#include "engine/core/log.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "game/skills/autocast/auto_cast_with_heal_skill.hpp"
#include "game/skills/autocast/general_auto_cast_skill.hpp"
#include "game/skills/autocast/taunt_summon.hpp"
#include "game/skills/autocast/thornspark_skill_behaviour.hpp"
#include "harness/harness.hpp"

namespace {

// Runs the installed game in a harness, from the lobby (scene 0) or on to the stage (scene 1),
// with the character chosen by index. A test calls Start before anything else, then reads the run
// through gm().
class TimedSkillsRun : public ::testing::Test {
protected:
    // The character is chosen after the harness has installed the game and before the lobby loads.
    // The stage is entered from the lobby, as in play. A harness from an earlier call must be
    // reset first: make_unique builds the new one before the assignment destroys the old.
    void Start(int character, int scene) {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
        game::SharedStats().selectedCharacterIndex = character;
        h->LoadScene(0);
        h->Step();
        if (scene == 1) {
            h->LoadScene(1);
            h->Step();
        }
    }
    ~TimedSkillsRun() override {
        h.reset();
    }
    // Dereferences the running instance without a check, so the tests here call it only after
    // starting on the stage.
    game::GameManager& gm() { return *game::GameManager::instance.Get(); }
    std::unique_ptr<test::Harness> h;
};

TEST_F(TimedSkillsRun, SkillDamageIsMultiplierTimesTheStatPlusItsRunBonus) {
    Start(0, 1);
    game::PlayerBaseStats& stats = game::SharedStats();
    // Set after Start, so that loading the scenes cannot overwrite them.
    stats.baseAttack = 100;
    stats.maxHealth = 100;
    gm().extraAtt = 20;
    gm().extraHP = 20;
    // These stand alone without a game object, which is enough because the damage comes from the
    // multiplier and the shared numbers: (100 + 20) * 2 = 240 for the decoy and (100 + 20) * 0.5 =
    // 60 for the field.
    game::TauntSummon decoy;
    decoy.damageMultiplier = 2;
    game::ThornsparkSkillBehaviour field;
    field.damageMultiplier = 0.5f;
    game::AutoCastWithHealSkill area;
    area.damageMultiplier = 0.5f;
    EXPECT_FLOAT_EQ(decoy.ExplosionDamage(), 240.f);
    EXPECT_FLOAT_EQ(field.StrikeDamage(), 60.f);
    EXPECT_FLOAT_EQ(area.Damage(), 60.f) << "the area scales with maximum hit points";
}

TEST_F(TimedSkillsRun, DorransSpringHealsHimOnTheStage) {
    Start(2, 1);
    gm().currentHP = 40;
    h->StepSeconds(1.f);
    EXPECT_GT(gm().currentHP, 40.f);
    // Healing may not pass the maximum, which on the stage includes the run's bonus hit points.
    EXPECT_LE(gm().currentHP, game::SharedStats().maxHealth + gm().extraHP);
}

TEST_F(TimedSkillsRun, DorransSpringHurtsTheEnemiesItCatches) {
    Start(2, 1);
    h->StepSeconds(0.5f);
    engine::GameObject* dorran = gm().playerMovementController->gameObject();
    auto* pools = game::EnemyPoolManager::instance.Get();
    const engine::Vec3 at = dorran->transform().position() + engine::Vec3{0.8f, 0.3f, 0};
    auto* enemy = pools->GetFromPool("Droplet", at, {}, 1.f)->GetComponent<game::BasicEnemy>();
    // Enough hit points to survive the area, yet a float near a million still resolves steps of
    // 0.0625, so an ordinary hit shows.
    enemy->maxHP = enemy->currentHP = 1e6f;
    h->Step(2);
    // Cast directly rather than waiting for the cooldown, so the area appears while the enemy is
    // still close by.
    dorran->GetComponentInChildren<game::GeneralAutoCastSkill>()->AutoCast();
    h->StepSeconds(0.3f);
    EXPECT_LT(enemy->currentHP, 1e6f);
}

TEST_F(TimedSkillsRun, ALobbyDecoyOrFieldDoesNoHarmAndIsGoneWhenTheStageLoads) {
    for (int character : {4, 3}) {  // Tavia's decoy, Mirel's field
        engine::log::Capture log;
        Start(character, 0);
        h->StepSeconds(6.f);  // a decoy's whole life, a field's whole life
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().back().message);
        h->LoadScene(1);
        // Checked before the first stage frame: loading alone must clear them. The step after it
        // then shows whether something left behind logs an error.
        EXPECT_TRUE(h->world().FindObjectsOfType<game::TauntSummon>().empty());
        EXPECT_TRUE(h->world().FindObjectsOfType<game::ThornsparkSkillBehaviour>().empty());
        h->Step();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().back().message);
        // Ends this game before the next pass starts another, so the two never exist side by side.
        h.reset();
    }
}

}  // namespace
