// The kits in the real run: a level-up deals cards of the character's own kit, a re-roll deals again,
// and picking Isvel's Frost Orbit puts a turning ring around her that hurts the enemies it reaches.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/time.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/skills/skill_card.hpp"
#include "game/skills/skill_selection_panel.hpp"
#include "game/skills/summon/general_rotating_summon.hpp"
#include "skill_fixture.hpp"

namespace {

// Levels up a character with her own skills and follows a pick through to the damage it does.
// Experience opens the panel, the dealt cards are compared with the skills found under the
// character, and a confirm switches the picked skill on. The second test then lets game time run,
// which resumes only after the confirm, to see the ring turn and strike an enemy from the pool.
class Kit : public test::SkillStage {
protected:
    game::SkillSelectionPanel& panel() { return *gm().skillSelectionPanel.Get(); }
    std::vector<game::ISkill*> Dealt() {
        std::vector<game::ISkill*> out;
        for (game::SkillCard* c : panel().DealtCards()) out.push_back(c->skill.Get());
        return out;
    }
};

TEST_F(Kit, ALevelUpDealsThreeDistinctCardsOfTheKitAndAReRollDealsAgain) {
    std::set<game::ISkill*> kit;
    // The true argument includes inactive objects, which matters because a skill that has not been
    // picked yet is switched off.
    for (game::ISkill* s : character()->GetComponentsInChildren<game::ISkill>(true)) kit.insert(s);
    ASSERT_GE(kit.size(), 6u);
    gm().AddExp(gm().expToNextLevel);
    ASSERT_TRUE(panel().gameObject()->activeSelf());
    std::vector<game::ISkill*> first = Dealt();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(std::set<game::ISkill*>(first.begin(), first.end()).size(), 3u);
    for (game::ISkill* s : first) EXPECT_TRUE(kit.count(s)) << s->SkillNameKey();

    const std::vector<game::SkillCard*> before = panel().DealtCards();
    gm().currentHeldOrvel = 100;
    panel().RefreshSkillSelection();
    EXPECT_EQ(gm().currentHeldOrvel, 50);
    const std::vector<game::SkillCard*> after = panel().DealtCards();
    ASSERT_EQ(after.size(), 3u);
    for (game::SkillCard* c : after) EXPECT_EQ(std::count(before.begin(), before.end(), c), 0) << "new cards";
}

TEST_F(Kit, PickingFrostOrbitPutsATurningRingAroundIsvelThatHurtsEnemies) {
    gm().AddExp(gm().expToNextLevel);
    game::SkillCard* orbit = nullptr;
    for (int tries = 0; tries < 40 && !orbit; ++tries) {
        // The search goes by the skill's name key, and the loop ends as soon as a dealt card
        // matches.
        for (game::SkillCard* c : panel().DealtCards())
            if (c->skill->SkillNameKey() == "skill_FrostOrbit") orbit = c;
        if (!orbit) {
            gm().currentHeldOrvel = 1000000;
            panel().RefreshSkillSelection();
        }
    }
    ASSERT_NE(orbit, nullptr) << "Frost Orbit is never dealt";
    // Sets the shared pick directly instead of clicking the card; the confirm reads it from there.
    game::SkillCard::preSelectedCard = orbit;
    panel().ConfirmSkillSelection();
    // Without the true argument the search skips inactive objects, so finding the ring proves that
    // it was switched on.
    auto* ring = character()->GetComponentInChildren<game::GeneralRotatingSummon>();
    ASSERT_NE(ring, nullptr) << "the pick switched the skill on";
    EXPECT_EQ(ring->SkillLevel(), 1);
    ASSERT_EQ(ring->Summons().size(), 1u);
    h->StepSeconds(0.7f);  // the pick's grace and the next frames run
    const float angle = ring->transform().localRotation().z;
    h->StepSeconds(0.5f);
    EXPECT_GT(ring->transform().localRotation().z, angle + 10.f) << "the ring turns";

    // An enemy standing on the ring's path is hit when a summon passes.
    const engine::Vec3 summonAt = ring->Summons()[0]->transform().position();
    // The enemy appears where a summon is at this moment, so it is at the right distance from the
    // centre for the ring to reach it.
    auto* pools = game::EnemyPoolManager::instance.Get();
    engine::GameObject* e = pools->GetFromPool("Droplet", summonAt, {}, 1.f);
    ASSERT_NE(e, nullptr);
    auto* enemy = e->GetComponent<game::BasicEnemy>();
    // Enough hit points to outlast a second of hits, so the drop can be read from a living enemy.
    enemy->maxHP = enemy->currentHP = 1e6f;
    h->StepSeconds(1.f);
    EXPECT_LT(enemy->currentHP, 1e6f);
}

}  // namespace
