// Chests on the stage: the landing bounce, the outline while the player is near, one opening per
// chest on touch, the reward only for the Exquisite kind (the chest panel, or currency when no skill is
// left), and a destruction that completes a bounce still playing.
#include <algorithm>

#include "content/templates/interactables.hpp"
#include "engine/core/log.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/ranged_shield_enemy.hpp"
#include "game/interactables/chests.hpp"
#include "game/skills/skill_card.hpp"
#include "game/skills/skill_selection_panel.hpp"
#include "lobby_fixture.hpp"

namespace lobby_test {
namespace {
using game::ChestType;

class ChestsOnStage : public Lobby {
protected:
    ChestsOnStage() {
        Open();
        h->LoadScene(1);
        h->Step(2);
    }
    engine::Vec3 PlayerFeet() { return player().transform().position(); }
    game::Chests& Drop(ChestType type, engine::Vec3 at) {
        engine::GameObject* copy = h->world().Instantiate(content::ChestTemplate(h->world(), type).Get(), at, {});
        return *copy->GetComponent<game::Chests>();
    }
};

TEST_F(ChestsOnStage, AChestBouncesAsItLandsAndOutlinesWhileThePlayerIsNear) {
    engine::Vec3 at = PlayerFeet() + engine::Vec3{4, 0, 0};
    game::Chests& chest = Drop(ChestType::Precious, at);
    engine::Ref<game::Chests> ref = &chest;
    h->Step();
    EXPECT_FALSE(chest.interactHint->activeSelf());
    EXPECT_EQ(chest.sr->sprite, chest.defaultSprite);
    float lowest = at.y;
    for (int i = 0; i < 100; ++i) {
        h->Step(1, 0.003f);
        lowest = std::min(lowest, chest.transform().position().y);
    }
    EXPECT_NEAR(lowest, at.y - 0.15f, 0.005f) << "the first dip";
    h->StepSeconds(0.3f);
    EXPECT_NEAR(chest.transform().position().y, at.y, 1e-4f) << "back at the landing height";
    EXPECT_FALSE(chest.bounceSequence.IsActive());
    EXPECT_FALSE(chest.isChestOpen);

    // The outline follows the player's collider in and out while the chest is closed.
    auto* feet = player().GetComponent<engine::Collider2D>();
    chest.OnTriggerEnter2D(feet);
    EXPECT_EQ(chest.sr->sprite, chest.outlinedSprite);
    chest.OnTriggerExit2D(feet);
    EXPECT_EQ(chest.sr->sprite, chest.defaultSprite);
    EXPECT_FALSE(chest.isChestOpen);

    // A player touching it: open within the frame of the contact, the opening animation switched on.
    chest.transform().SetPosition(PlayerFeet() + engine::Vec3{0.5f, 0, 0});
    h->Step();
    EXPECT_TRUE(ref->isPlayerInRange);
    EXPECT_TRUE(ref->isChestOpen);
    EXPECT_TRUE(ref->animator->enabled());
}

TEST_F(ChestsOnStage, OnlyTheExquisiteKindRewardsAndEachChestOpensOnce) {
    struct Case {
        ChestType type;
        bool panel;
    };
    for (Case c : {Case{ChestType::Exquisite, true}, Case{ChestType::Precious, false}, Case{ChestType::Luxurious, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::log::Capture logs;
        engine::GameObject* panel = gm().chestExquisiteSelectionPanel->gameObject();
        panel->SetActive(false);
        engine::Time::SetTimeScale(1);
        h->Step(10);  // past the open sound's cooldown
        int sounds = Plays("chestOpenSound");
        game::Chests& chest = Drop(c.type, PlayerFeet());
        engine::Ref<engine::GameObject> go = chest.gameObject();
        h->StepSeconds(1.2f);
        EXPECT_EQ(Plays("chestOpenSound"), sounds + 1);
        EXPECT_EQ(panel->activeSelf(), c.panel);
        EXPECT_EQ(logs.Count(engine::LogLevel::Info, "开启了精致的宝箱"), c.panel ? 1 : 0);
        if (c.panel) {
            // The panel stops time, so the animation's end waits for the pick.
            engine::Time::SetTimeScale(1);
            h->StepSeconds(1.f);
            EXPECT_EQ(logs.Count(engine::LogLevel::Info, "开启了精致的宝箱"), 1) << "one opening per chest";
        }
        EXPECT_FALSE(go) << "the chest removes itself";
    }
}

TEST_F(ChestsOnStage, TwoExquisiteChestsAtOnceEachAskOnceAndPayWhenNoSkillIsLeft) {
    gm().availableSkills.clear();
    int held = gm().currentHeldOrvel;
    Drop(ChestType::Exquisite, PlayerFeet());
    Drop(ChestType::Exquisite, PlayerFeet() + engine::Vec3{0.2f, 0, 0});
    h->StepSeconds(1.2f);
    EXPECT_EQ(gm().currentHeldOrvel, held + 500);
    EXPECT_FALSE(gm().chestExquisiteSelectionPanel->gameObject()->activeSelf());
}

TEST_F(ChestsOnStage, OpeningDuringTheBounceCompletesItWhenTheChestGoes) {
    engine::Vec3 at = PlayerFeet();
    game::Chests& chest = Drop(ChestType::Luxurious, at);
    engine::Transform* t = &chest.transform();
    h->Step(3);  // touched while still dipping
    EXPECT_TRUE(chest.isChestOpen);
    EXPECT_TRUE(chest.bounceSequence.IsActive());
    float yDuringBounce = t->position().y;
    EXPECT_LT(yDuringBounce, at.y);
    chest.ChestDestroySelf();
    EXPECT_NEAR(t->position().y, at.y, 1e-4f) << "the bounce was completed before the chest went";
}

// The whole way from the small boss to the chest panel: its death drops an Exquisite chest where it
// fell, and the player walking onto it opens the panel once. The boss's gems come with it and level
// the player up first; the level-up panel stops time, so the chest's turn comes after those picks.
TEST_F(ChestsOnStage, TheSmallBossesChestOpensTheChestPanelAfterTheLevelUpsItsGemsBring) {
    engine::log::Capture logs;
    const engine::Vec3 fell = PlayerFeet() + engine::Vec3{9, 0, 0};
    engine::GameObject* go = game::EnemyPoolManager::instance.Get()->GetFromPool("Gloomogre", fell, {}, 1);
    ASSERT_TRUE(go);
    auto* boss = go->GetComponent<game::RangedShieldEnemy>();
    h->Step();
    boss->cannotMove = true;  // it stays where it is and shoots nobody
    boss->TakeDamage({boss->maxShieldHP, game::ElementType::Physical, false, false});
    boss->TakeDamage({boss->currentHP, game::ElementType::Physical, false, false});
    for (int i = 0; i < 200 && go->activeSelf(); ++i) h->Step();
    ASSERT_FALSE(go->activeSelf()) << "the boss went back to its pool";

    const auto chests = h->world().FindObjectsOfType<game::Chests>();
    ASSERT_EQ(chests.size(), 1u);
    game::Chests* chest = chests[0];
    EXPECT_EQ(chest->chestType, ChestType::Exquisite);
    EXPECT_LT((chest->transform().position() - fell).Length(), 0.3f) << "dropped where it fell";
    game::SkillSelectionPanel& levelUp = *gm().skillSelectionPanel;
    engine::GameObject* panel = gm().chestExquisiteSelectionPanel->gameObject();
    EXPECT_FALSE(panel->activeSelf());

    PlacePlayer(chest->transform().position());
    h->StepSeconds(1.2f);
    int picks = 0;
    for (; picks < 8 && levelUp.gameObject()->activeSelf(); ++picks) {
        EXPECT_FALSE(panel->activeSelf()) << "one choice at a time";
        ASSERT_FALSE(levelUp.DealtCards().empty());
        levelUp.DealtCards()[0]->OnCardClicked();
        levelUp.ConfirmSkillSelection();
        h->StepSeconds(0.6f);
    }
    EXPECT_GT(picks, 0) << "the boss's gems brought a level-up";
    EXPECT_TRUE(panel->activeSelf()) << "the chest panel is open";
    EXPECT_EQ(logs.Count(engine::LogLevel::Info, "开启了精致的宝箱"), 1);
}

}  // namespace
}  // namespace lobby_test
