// The shielded enemy on the real stage: the shield takes hits in full and shows its thirds, breaks
// with the excess lost, lets the hit points alone until then, pauses by its own rules, and is whole
// again in the enemy's next life.
#include <algorithm>
#include <string>
#include <vector>

#include "enemy_fixture.hpp"
#include "engine/ui/label.hpp"
#include "game/popups/element_interaction_pop_up.hpp"
#include "game/enemies/shield_enemy.hpp"

namespace {
using game::ElementType;
using game::ShieldEnemy;

// Gives each test a fresh stage and one shielded enemy drawn from the real pool, so shield values
// come from the game's own set-up. The tests strike it through TakeDamage and read its public
// fields straight afterwards, stepping frames only where something needs time to run out.
class Shielded : public test::StageFixture {
protected:
    void SetUp() override { EnterStage(); }
    // Runs one frame before returning, so the enemy has lived through a step when the test first
    // touches it. A failed draw is recorded but does not end the test; the null it returns has to
    // be caught by the caller's own assertion.
    ShieldEnemy* Field() {
        engine::GameObject* go = pools().GetFromPool("Cragguard", {6, 3, 0}, {}, 1);
        EXPECT_TRUE(go);
        h->Step();
        return go ? go->GetComponent<ShieldEnemy>() : nullptr;
    }
};

TEST_F(Shielded, TakesHitsInFullByThirdsAndBreaksWithTheExcessLost) {
    ShieldEnemy* e = Field();
    ASSERT_TRUE(e && e->hasShield);
    // The numbers below are worked out from 500, so a different authored value stops the test
    // here.
    ASSERT_EQ(e->maxShieldHP, 500.f);
    const float hp = e->currentHP;
    // Three hits of 200 take 500 to 300, 100 and then -100. The broken shield keeps its negative
    // remainder instead of being clamped to zero, and its sprite stays the lowest one.
    const struct { float left; engine::SpriteRef sprite; bool standing; } steps[] = {
        {300, e->midShieldSprite, true}, {100, e->minShieldSprite, true}, {-100, e->minShieldSprite, false}};
    for (const auto& s : steps) {
        e->TakeDamage({200, ElementType::Physical, true, false});
        EXPECT_FLOAT_EQ(e->currentShieldHP, s.left);
        EXPECT_EQ(e->shieldSR->sprite, s.sprite) << s.left;
        EXPECT_EQ(e->hasShield, s.standing);
        EXPECT_EQ(e->currentHP, hp) << "the hit points wait behind the shield";
    }
    EXPECT_FALSE(e->shieldSR->gameObject()->activeSelf()) << "a broken shield is hidden";
    // No frame has run since the hits, so the flash material is still on.
    EXPECT_EQ(e->shieldSR->material, e->shieldGetHitSpriteMaterial) << "the last hit's flash";
    h->StepSeconds(0.15f);
    e->TakeDamage({20, ElementType::Physical, false, false});
    EXPECT_FLOAT_EQ(e->currentHP, hp - 20) << "after the break hits reach the hit points";

    // Exactly a third and two thirds of the way down.
    e->maxShieldHP = 500;
    // 330 is 66% of 500 and 165 is 33%, and each already shows the lower sprite, while one point
    // more keeps the higher. Thresholds at the true fractions, 333.3 and 166.7, would fail the 331
    // and 166 cases.
    for (auto [left, sprite] : {std::pair{330.f, e->midShieldSprite}, std::pair{165.f, e->minShieldSprite},
                                std::pair{331.f, e->maxShieldSprite}, std::pair{166.f, e->midShieldSprite}}) {
        e->currentShieldHP = left;
        // The shield is already broken here, so this also shows that the sprite is chosen from the
        // points alone, not from hasShield.
        e->UpdateShieldStatus();
        EXPECT_EQ(e->shieldSR->sprite, sprite) << left;
    }
}

TEST_F(Shielded, AReactionFiresThroughTheShieldAndItsMeltFactorWaitsForTheFirstHitOnHitPoints) {
    ShieldEnemy* e = Field();
    ASSERT_TRUE(e && e->hasShield);
    ASSERT_EQ(e->initialBaseElement, ElementType::Terral);
    // The aura is set by hand to differ from the native Terral, so the coming Fyrel hit has
    // something to react with.
    e->currentBaseElement = ElementType::Glacil;
    const float hp = e->currentHP;
    e->TakeDamage({10, ElementType::Fyrel, false, false});  // melt, x2
    std::vector<std::string> labels;
    for (auto* pop : h->world().FindObjectsOfType<game::ElementInteractionPopUp>())
        if (pop->interactionText) labels.push_back(pop->interactionText->text());
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Melt"), 1) << "the label shows through the shield";
    EXPECT_EQ(e->currentBaseElement, ElementType::Terral) << "the aura is back to the native element";
    // 500 - 10 = 490; had the factor of 2 applied to the shield, 480 would be left.
    EXPECT_FLOAT_EQ(e->currentShieldHP, 490.f) << "the shield takes the raw damage";
    EXPECT_FLOAT_EQ(e->takeDamageMultiplier, 2.f) << "the factor waits";
    EXPECT_EQ(e->currentHP, hp);

    // Takes exactly what is left: a shield at zero counts as broken, and the breaking hit does not
    // use up the waiting factor.
    e->TakeDamage({490, ElementType::Physical, false, false});  // the break, still on the shield
    ASSERT_FALSE(e->hasShield);
    EXPECT_FLOAT_EQ(e->takeDamageMultiplier, 2.f);
    EXPECT_EQ(e->currentHP, hp);
    e->TakeDamage({20, ElementType::Physical, false, false});  // the first hit on hit points takes it
    // 20 x 2 = 40, after which the factor returns to 1 and the next 20 counts once, 60 in all.
    EXPECT_FLOAT_EQ(e->currentHP, hp - 40);
    EXPECT_FLOAT_EQ(e->takeDamageMultiplier, 1.f);
    e->TakeDamage({20, ElementType::Physical, false, false});
    EXPECT_FLOAT_EQ(e->currentHP, hp - 60);
}

TEST_F(Shielded, PausesByItsOwnRulesWhileTheShieldStands) {
    ShieldEnemy* e = Field();
    e->canGetKnockBackWithShield = false;
    e->TakeDamage({0, ElementType::Physical, false, true});
    EXPECT_TRUE(e->isKnockedBack) << "a zero hit pauses whatever the flag";
    // Lets the first pause run out, otherwise the next check would see the old one and not the new
    // hit's result.
    h->StepSeconds(0.65f);
    EXPECT_FALSE(e->isKnockedBack);
    e->TakeDamage({10, ElementType::Physical, false, true});
    EXPECT_FALSE(e->isKnockedBack);
    e->canGetKnockBackWithShield = true;
    e->TakeDamage({10, ElementType::Physical, false, true});
    EXPECT_TRUE(e->isKnockedBack);
}

TEST_F(Shielded, ImmunitiesAreTheShieldsWhileItStands) {
    ShieldEnemy* e = Field();
    e->immunedElements = {ElementType::Fyrel};
    e->shieldImmuneElements = {ElementType::Voltic};
    e->TakeDamage({50, ElementType::Fyrel, false, false});
    EXPECT_FLOAT_EQ(e->currentShieldHP, 450) << "the enemy's immunity does not cover its shield";
    e->TakeDamage({50, ElementType::Voltic, false, false});
    EXPECT_FLOAT_EQ(e->currentShieldHP, 450);
    e->TakeDamage({1000, ElementType::Physical, false, false});
    // Read after the break, so the comparison covers the Fyrel hit alone.
    const float hp = e->currentHP;
    e->TakeDamage({50, ElementType::Fyrel, false, false});
    EXPECT_EQ(e->currentHP, hp) << "after the break the enemy's own immunity holds";
}

TEST_F(Shielded, IsWholeAgainInItsNextLife) {
    ShieldEnemy* e = Field();
    e->TakeDamage({600, ElementType::Physical, false, false});
    // The 100 points beyond the shield's 500 were lost, so the full hit points are still there and
    // this hit takes exactly all of them.
    e->TakeDamage({e->currentHP, ElementType::Physical, false, false});
    // Waits for the death to finish, with a limit of 120 frames so that an enemy that never leaves
    // fails the assertion below instead of hanging the test.
    for (int i = 0; i < 120 && e->gameObject()->activeSelf(); ++i) h->Step();
    ASSERT_FALSE(e->gameObject()->activeSelf()) << "back in its pool";
    // Checked while the enemy is still inactive: the shield is restored by the time it is back in
    // the pool, not when it is next drawn.
    EXPECT_TRUE(e->hasShield);
    EXPECT_EQ(e->currentShieldHP, e->maxShieldHP);
    EXPECT_TRUE(e->shieldSR->gameObject()->activeSelf());
    EXPECT_EQ(e->shieldSR->sprite, e->maxShieldSprite);
}

}  // namespace

#include "game/enemies/ranged_shield_enemy.hpp"
#include "game/interactables/chests.hpp"

namespace {

// The small boss: a shielded archer that drops a chest on every death and loses its native element
// when its shield breaks, for that life only.
TEST_F(Shielded, TheSmallBossDropsAChestEveryDeathAndIsWholeAgainAfterIt) {
    auto* boss = pools().GetFromPool("Gloomogre", {9, 5, 0}, {}, 1)->GetComponent<game::RangedShieldEnemy>();
    ASSERT_TRUE(boss);
    ASSERT_TRUE(boss->shouldDropChest && boss->chestPrefab);
    EXPECT_EQ(boss->shootingMode, game::ShootingMode::QuintupleArrow);
    h->Step();
    ASSERT_EQ(boss->initialBaseElement, ElementType::Terral) << "its native element, to lose";
    // The second life shows that the chest and the lost element are not one-time effects, and that
    // the reset leaves the boss ready to go through both again.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        // Counted anew in each life, since the chest from the first death may still be lying on
        // the stage.
        const size_t chests = h->world().FindObjectsOfType<game::Chests>().size();
        boss->TakeDamage({boss->maxShieldHP, ElementType::Physical, false, false});
        EXPECT_FALSE(boss->hasShield);
        EXPECT_EQ(boss->initialBaseElement, ElementType::Null) << "the break takes the native element";
        boss->TakeDamage({boss->currentHP, ElementType::Physical, false, false});
        for (int i = 0; i < 120 && boss->gameObject()->activeSelf(); ++i) h->Step();
        ASSERT_FALSE(boss->gameObject()->activeSelf());
        EXPECT_EQ(h->world().FindObjectsOfType<game::Chests>().size(), chests + 1);
        EXPECT_TRUE(boss->hasShield);
        EXPECT_EQ(boss->initialBaseElement, ElementType::Terral) << "given back for the next life";
        EXPECT_EQ(boss->currentBaseElement, ElementType::Terral);
        // Out again: the pool has three of them, so drain to reach this one.
        engine::GameObject* next = nullptr;
        // Every boss drawn on the way stays out, so the loop cannot be handed the same one twice.
        // It ends at this boss or at null, and null fails the assertion that follows.
        while ((next = pools().GetFromPool("Gloomogre", {9, 5, 0}, {}, 1)) && next != boss->gameObject()) {}
        ASSERT_EQ(next, boss->gameObject());
        h->Step();
    }
}

}  // namespace
