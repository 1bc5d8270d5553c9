// The two strengthen skills: each character starts with the one that fits its attack, its level
// records rewrite that attack at activation and every upgrade, and the shared level rules of the
// skill contract (clamping, description keys, the cap label) hold for it.
#include <gtest/gtest.h>

#include <fstream>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/player_melee_att.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/attack/slash_activation.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "game/skills/strengthen/melee_attack_strengthen_skill.hpp"
#include "game/skills/strengthen/ranged_attack_strengthen_skill.hpp"
#include "game/skills/strengthen/strengthen_levels.hpp"
#include "engine/platform/platform.hpp"
#include "harness/harness.hpp"

namespace {
using game::MeleeAttackStrengthenSkill;
using game::RangedAttackStrengthenSkill;

// Plays the strengthen skills inside the whole game and compares the attack components with the
// level record that should have been written into them. The fixture builds a harness with the full
// content, Play() walks through the lobby scene into the stage and hands back the character, and
// the tests then raise the level through the game manager as a player's pick would. The clamping
// test needs no stage and works on a bare skill object, while the level file test writes its own
// JSON into the harness's data directory. The last test looks up the text keys that the skills
// build from their name and level.
class Strengthen : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each TEST_F, so every test starts on a harness of its
    // own and no level or character choice is carried over.
    Strengthen() {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
    }
    ~Strengthen() override {
        h.reset();
    }
    // The stage with the character of the roster index.
    engine::GameObject* Play(int index) {
        game::SharedStats().selectedCharacterIndex = index;
        h->LoadScene(0);
        h->Step();
        // Written again after the lobby's frame, so the stage loads with this index whatever scene
        // 0 left in the stats.
        game::SharedStats().selectedCharacterIndex = index;
        h->LoadScene(1);
        h->Step();
        // Needs the stage to have set both the manager instance and its controller, so it comes
        // after scene 1 has loaded and run a frame.
        return game::GameManager::instance->playerMovementController->gameObject();
    }
    // Compares by identity: another skill of the same type in playerSkills does not count as this
    // one.
    bool Owned(game::ISkill* s) {
        for (auto& r : game::GameManager::instance->playerSkills)
            if (r.Get() == s) return true;
        return false;
    }
    std::unique_ptr<test::Harness> h;
};

TEST_F(Strengthen, AMeleeCharacterStartsWithItsSlashesAtLevelOneAndEachUpgradeWritesTheNextRecord) {
    engine::GameObject* isvel = Play(0);
    auto* skill = isvel->GetComponentInChildren<MeleeAttackStrengthenSkill>(true);
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->gameObject()->activeSelf()) << "a starting skill";
    EXPECT_TRUE(Owned(skill));
    EXPECT_EQ(skill->ElementType(), game::ElementType::Physical);
    EXPECT_EQ(skill->SkillLevel(), 1);
    // An ASSERT, because the checks below index levels[0] to levels[9] and a shorter table would
    // be read past its end.
    ASSERT_EQ(skill->levels.size(), 10u);
    auto* melee = isvel->GetComponentInChildren<game::PlayerMeleeAtt>(true);
    auto* slash = melee->mainSlashActivation.Get();

    // Levels count from 1 and records from 0, so level 1 is checked against levels[0] and level 10
    // against levels[9]. It reads the live components at each call, so it can be repeated after
    // every upgrade.
    auto expectLevel = [&](int level) {
        const game::MeleeAttackLevelData& r = skill->levels[static_cast<size_t>(level - 1)];
        EXPECT_FLOAT_EQ(melee->normalAttackInterval, r.attackInterval) << level;
        EXPECT_EQ(melee->extraAttackAmount, r.extraAttackAmount) << level;
        EXPECT_FLOAT_EQ(slash->damageMultiplier, r.damageMultiplier) << level;
        // The size goes on the group that holds the slashes, in x and y only; z has to stay at
        // exactly 1.
        engine::Vec3 scale = melee->attacksGroup->transform().localScale();
        EXPECT_FLOAT_EQ(scale.x, r.attackSize);
        EXPECT_FLOAT_EQ(scale.y, r.attackSize);
        EXPECT_EQ(scale.z, 1.f);
        // Extra slashes carry 60% of the main slash's multiplier: a record with 1.5 gives each of
        // them 0.9.
        for (auto& extra : slash->extraAttacks)
            EXPECT_FLOAT_EQ(extra->GetComponent<game::GeneralAttackFromPlayer>()->damageMultiplier,
                            0.6f * r.damageMultiplier);
    };
    // Checked before any pick, so the activation alone must have written the first record.
    expectLevel(1);
    // Nine picks take the skill from level 1 to 10. They go through OnSkillSelected, not
    // UpgradeSkill, so the manager's pool is kept up to date for the check after the loop.
    for (int level = 2; level <= 10; ++level) {
        game::GameManager::instance->OnSkillSelected(skill);
        expectLevel(level);
    }
    EXPECT_GT(skill->levels[9].damageMultiplier, skill->levels[0].damageMultiplier);
    EXPECT_EQ(skill->levels[9].extraAttackAmount, 3);
    for (auto& r : game::GameManager::instance->availableSkills) EXPECT_NE(r.Get(), skill) << "at its cap it leaves the pool";
    skill->UpgradeSkill();  // at the last record nothing changes
    EXPECT_EQ(skill->SkillLevel(), 10);
    expectLevel(10);
}

TEST_F(Strengthen, ARangedCharacterStartsWithItsShotsAtLevelOneAndUpgradesRewriteThem) {
    engine::GameObject* kasrin = Play(1);
    auto* skill = kasrin->GetComponentInChildren<RangedAttackStrengthenSkill>(true);
    ASSERT_NE(skill, nullptr);
    // The character gets only the skill that fits its attack, so the melee one must not be
    // anywhere below it.
    EXPECT_EQ(kasrin->GetComponentInChildren<MeleeAttackStrengthenSkill>(true), nullptr);
    EXPECT_TRUE(Owned(skill));
    auto* ranged = kasrin->GetComponentInChildren<game::PlayerRangedAtt>(true);
    for (int level = 1; level <= 10; ++level) {
        // Level 1 is already there from the start of the run; a pick here would put the level one
        // ahead of the record being compared.
        if (level > 1) game::GameManager::instance->OnSkillSelected(skill);
        const game::RangedAttackLevelData& r = skill->levels[static_cast<size_t>(level - 1)];
        EXPECT_FLOAT_EQ(ranged->attackSize, r.attackSize) << level;
        EXPECT_FLOAT_EQ(ranged->damageMultiplier, r.damageMultiplier) << level;
        EXPECT_FLOAT_EQ(ranged->normalAttackInterval, r.attackInterval) << level;
        EXPECT_EQ(ranged->enemyPassLimit, r.enemyPassLimit) << level;
        EXPECT_EQ(ranged->extraAttackAmount, r.extraAttackAmount) << level;
        EXPECT_FLOAT_EQ(ranged->projectileSpeed, r.projectileSpeed) << level;
        for (auto& point : ranged->extraProjectileSpawnPositions)
            EXPECT_FLOAT_EQ(point->transform().localScale().x, r.attackSize);
    }
    // The last level must not ask for more extra attacks than there are extra spawn positions.
    EXPECT_LE(skill->levels[9].extraAttackAmount, static_cast<int>(ranged->extraProjectileSpawnPositions.size()));
}

// The skill lives on the stack with no game object and no attack, so the level rules have to work
// from the records and the level alone.
TEST_F(Strengthen, LevelRulesClampDescribeAndNameTheCap) {
    MeleeAttackStrengthenSkill skill;
    skill.skillNameKey = "MeleeAttackStrengthen";
    skill.levels.resize(3);
    struct Write {
        int value, stored;
    };
    // With three records the setter keeps the level within 1 to 3: 0 and -4 become 1, and 11
    // becomes 3.
    for (Write w : {Write{0, 1}, Write{-4, 1}, Write{2, 2}, Write{3, 3}, Write{11, 3}}) {
        skill.SetSkillLevel(w.value);
        EXPECT_EQ(skill.SkillLevel(), w.stored) << w.value;
    }
    struct Key {
        int level;
        const char* offer;
        const char* equipped;
    };
    // Only levels 1 to 3 have a record; 0 and 4, one step outside on either side, both give the
    // invalid key instead of a key without a text.
    for (Key k : {Key{0, "invalid_skill_level", "invalid_skill_level"},
                  Key{1, "MeleeAttackStrengthen_description_1", "MeleeAttackStrengthen_descriptionEquipped_1"},
                  Key{3, "MeleeAttackStrengthen_description_3", "MeleeAttackStrengthen_descriptionEquipped_3"},
                  Key{4, "invalid_skill_level", "invalid_skill_level"}}) {
        EXPECT_EQ(skill.GetDescriptionForLevel(k.level), k.offer) << k.level;
        EXPECT_EQ(skill.GetSkillEquippedDescriptionForLevel(k.level), k.equipped) << k.level;
    }
    // Set on the field itself from here on, since SetSkillLevel would clamp the 0 needed further
    // down to 1. At level 1 of 3 the next level is 2, not yet the cap.
    skill.skillLevel = 1;
    EXPECT_FALSE(skill.IsNextLevelMax());
    skill.skillLevel = 2;  // with three records the card shows the cap from level 2
    EXPECT_TRUE(skill.IsNextLevelMax());
    EXPECT_FALSE(skill.IsMaxLevel());
    EXPECT_EQ(skill.SkillDescriptionKey(), "MeleeAttackStrengthen_description_2");
    skill.levels.resize(1);
    skill.skillLevel = 0;  // a single record: the cap before the first pick
    EXPECT_TRUE(skill.IsNextLevelMax());
    skill.ActivateSkill();  // no attack wired: only the level moves
    EXPECT_EQ(skill.SkillLevel(), 1);
    EXPECT_TRUE(skill.IsMaxLevel());
}

TEST_F(Strengthen, ABrokenLevelFileKeepsOnePlainLevelAndABadEntryEndsTheTable) {
    const auto dir = h->dataDir();
    {
        // The stream is a temporary that is closed at the end of its statement, so the text is on
        // disk before the loader opens the file.
        std::ofstream(dir / "broken.json") << "{ not json";
        // The second melee entry has an interval of 0 and the only ranged entry has -1 extra
        // attacks, so one table breaks after a good level and the other at its first.
        std::ofstream(dir / "bad.json")
            << R"({"melee": [{"damageMultiplier": 1, "attackSize": 1, "attackInterval": 1, "extraAttackAmount": 0},
                             {"damageMultiplier": 1.2, "attackSize": 1, "attackInterval": 0, "extraAttackAmount": 0}],
                   "ranged": [{"damageMultiplier": 1, "attackSize": 1, "attackInterval": 1, "extraAttackAmount": -1,
                               "enemyPassLimit": 0, "projectileSpeed": 1}]})";
    }
    // Has to exist before the first load, as the error checks below look for what was logged
    // during the loads.
    engine::log::Capture log;
    game::StrengthenLevels broken = game::LoadStrengthenLevels(dir / "broken.json");
    // Even an unreadable file leaves one level in each table, so there is still a first record for
    // a skill to use.
    EXPECT_EQ(broken.melee.size(), 1u);
    EXPECT_EQ(broken.ranged.size(), 1u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "broken.json"));
    game::StrengthenLevels bad = game::LoadStrengthenLevels(dir / "bad.json");
    EXPECT_EQ(bad.melee.size(), 1u) << "an interval of 0 would attack every frame";
    EXPECT_EQ(bad.ranged.size(), 1u) << "nothing usable: one plain level";
    // The message counts levels from 1, so the entry at index 1 is reported as level 2.
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "level 2 of \"melee\""));
    // The shipped table is whole.
    game::StrengthenLevels shipped = game::LoadStrengthenLevels(engine::platform::AssetsDir() / "skills" / "strengthen.json");
    EXPECT_EQ(shipped.melee.size(), 10u);
    EXPECT_EQ(shipped.ranged.size(), 10u);
}

TEST_F(Strengthen, EveryLevelHasItsTextsInBothLanguages) {
    Play(0);
    auto* loc = game::LocalizationManager::Instance.Get();
    ASSERT_NE(loc, nullptr);
    for (const char* language : {"English", "简体中文"}) {
        loc->SetLanguage(language, false);
        for (const std::string name : {"MeleeAttackStrengthen", "RangedAttackStrengthen"}) {
            EXPECT_NE(loc->GetLocalizedValue(name), game::LocalizationManager::kNotFound) << name << " " << language;
            for (int level = 1; level <= 10; ++level)
                for (const char* kind : {"_description_", "_descriptionEquipped_"}) {
                    // Builds the same form of key as the skill does, such as
                    // RangedAttackStrengthen_descriptionEquipped_7. With the name itself that
                    // makes 21 lookups per skill and language.
                    const std::string key = name + kind + std::to_string(level);
                    EXPECT_NE(loc->GetLocalizedValue(key), game::LocalizationManager::kNotFound) << key << " " << language;
                }
        }
    }
    // Leaves the manager in English instead of the last language of the loop.
    loc->SetLanguage("English", false);
}

}  // namespace
