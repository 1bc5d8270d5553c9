// Chests on the stage: the landing bounce, the outline while the player is near, one opening per
// chest on touch, the reward only for the Exquisite kind (the chest panel, or currency when no skill is
// left), and a destruction that completes a bounce still playing.
#include <algorithm>

#include "content/templates/interactables.hpp"
#include "engine/core/log.hpp"
#include "game/interactables/chests.hpp"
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

}  // namespace
}  // namespace lobby_test
