// The reaction effects through real contacts: the overload, superconduct and swirl areas scaled by the
// run level, who they hit and how often, and the lightning charge hopping through a group of enemies
// with Undril auras at level 5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aura_stage.hpp"
#include "game/elements/swirl_effect_attack.hpp"
#include "game/elements/voltic_charged_chain_vfx.hpp"
#include "game/player/player_movement_controller.hpp"

namespace {

using game::BasicEnemy;
using game::ElementType;
using test::AuraStage;
using E = ElementType;

// The first effect of the pool taken out at `at`, as the reaction does it.
engine::GameObject* Spawn(AuraStage& s, const char* tag, engine::Vec2 at, E swirled = E::Physical) {
    engine::GameObject* go = s.pools->SpawnFromPool(tag, {at.x, at.y, 0});
    // The element is set right after the take-out, before the next step can bring a contact. A
    // null object, or an effect without this component, skips the assignment.
    if (auto* swirl = go ? go->GetComponent<game::SwirlEffectAttack>() : nullptr) swirl->attackElement = swirled;
    return go;
}

// The damage is the base plus one for each level above the first: an overload does 30 at level 1
// and 30 + 5 = 35 at level 6, a swirl 10 and 15.
TEST(ReactionEffects, EachEffectHitsForItsBasePlusTheRunLevel) {
    const struct {
        const char* tag;
        int level;
        float damage;
    } cases[] = {
        {"OverloadedEffect", 1, 30}, {"SuperconductEffect", 1, 10}, {"SwirlAtt", 1, 10},
        {"OverloadedEffect", 6, 35}, {"SuperconductEffect", 6, 15}, {"SwirlAtt", 6, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at level " + std::to_string(c.level));
        // A new stage per case gives an enemy with its full 1000 HP and no effects left from the
        // case before.
        AuraStage s;
        s.SetRunLevel(c.level);
        BasicEnemy* enemy = s.Enemy(E::Null, {0.5f, 0});
        Spawn(s, c.tag, {0, 0}, E::Terral);  // a swirl of an element that leaves no aura
        s.Seconds(0.05f);
        EXPECT_FLOAT_EQ(1000 - enemy->currentHP, c.damage);
        s.SetRunLevel(c.level + 3);  // a level-up during the effect changes nothing
        s.Seconds(0.6f);
        // The enemy stayed inside the area all the time, so the unchanged total also shows that
        // staying there brings no second hit.
        EXPECT_FLOAT_EQ(1000 - enemy->currentHP, c.damage);
        EXPECT_EQ(s.Out(c.tag), 0) << "back in its pool when its animation ends";
    }
}

// Physical damage is divided by the resistance value: 30 / 0.75 = 40, a third more. A hit of
// another element still takes its plain 30.
TEST(ReactionEffects, SuperconductRaisesPhysicalDamageByAThirdUntilTheNextTakeOut) {
    AuraStage s;
    BasicEnemy* enemy = s.Enemy(E::Null);
    Spawn(s, "SuperconductEffect", {0, 0});
    s.Seconds(0.05f);
    EXPECT_FLOAT_EQ(enemy->physicalDmgResistance, 0.75f);
    // Taken after the effect has landed, so superconduct's own damage is not part of the
    // difference.
    float hp = enemy->currentHP;
    enemy->TakeDamage({30, E::Physical, false, false});
    EXPECT_FLOAT_EQ(hp - enemy->currentHP, 40);
    hp = enemy->currentHP;
    enemy->TakeDamage({30, E::Sylvar, false, false});
    EXPECT_FLOAT_EQ(hp - enemy->currentHP, 30);
    // This call puts the value back to 1, so a weakened enemy does not carry the weakness into its
    // next use.
    enemy->ApplyBuff(1);
    EXPECT_FLOAT_EQ(enemy->physicalDmgResistance, 1.f);
}

// The HP tell which effects landed: 1000 - 30 = 970 after the overload, still 970 after the swirl,
// then 970 - 10 = 960 after superconduct.
TEST(ReactionEffects, AnInterruptionResistedEnemyIsBlastedUnpushedSkippedBySwirlsAndWeakenedBySuperconduct) {
    AuraStage s;
    BasicEnemy* boss = s.Enemy(E::Null, {0.5f, 0});
    boss->isInterruptionResisted = true;
    Spawn(s, "OverloadedEffect", {0, 0});
    s.Seconds(0.05f);
    EXPECT_FLOAT_EQ(boss->currentHP, 970);
    EXPECT_FALSE(boss->isKnockedBack);
    // Long enough for the effect to end, so the next one is measured alone.
    s.Seconds(0.6f);
    Spawn(s, "SwirlAtt", {0, 0}, E::Fyrel);
    s.Seconds(0.05f);
    EXPECT_FLOAT_EQ(boss->currentHP, 970);
    s.Seconds(0.6f);
    Spawn(s, "SuperconductEffect", {0, 0});
    s.Seconds(0.05f);
    EXPECT_FLOAT_EQ(boss->currentHP, 960);
    EXPECT_FLOAT_EQ(boss->physicalDmgResistance, 0.75f);
}

TEST(ReactionEffects, ASwirlSpreadsItsElementOncePerEnemyAndCanSetOffTheirReactions) {
    AuraStage s;
    BasicEnemy* wet = s.Enemy(E::Undril, {0.6f, 0});
    BasicEnemy* bare = s.Enemy(E::Null, {-0.6f, 0});
    engine::GameObject* swirl = Spawn(s, "SwirlAtt", {0, 0}, E::Fyrel);
    s.Seconds(0.05f);
    // The swirl's 10 damage counts as a Fyrel hit on an Undril aura, so it is multiplied by 1.5.
    // The bare enemy takes the plain 10 and keeps Fyrel as its aura.
    EXPECT_FLOAT_EQ(wet->currentHP, 1000 - 15) << "Fyrel on Undril: vaporize";
    EXPECT_EQ(s.Labels(), std::vector<std::string>{"Vaporize"});
    EXPECT_FLOAT_EQ(bare->currentHP, 990);
    EXPECT_EQ(bare->currentBaseElement, E::Fyrel);

    // Out of the area and back in: a swirl hits each enemy once.
    bare->transform().SetPosition({-5, 0, 0});
    // The step between the two moves lets the enemy be seen outside the area. Moving it out and
    // back without one would not test a second entry.
    s.Seconds(0.05f);
    bare->transform().SetPosition({-0.6f, 0, 0});
    s.Seconds(0.05f);
    EXPECT_FLOAT_EQ(bare->currentHP, 990);

    s.Seconds(0.6f);
    // The pointer is still usable because a returned object is switched off and kept, not
    // destroyed. Its element must be back at Physical so the next take-out does not start with the
    // old Fyrel.
    EXPECT_FALSE(swirl->activeSelf());
    EXPECT_EQ(swirl->GetComponent<game::SwirlEffectAttack>()->attackElement, E::Physical);
}

// Unlike a swirl, an overload counts entries: leaving the blast and coming back while it lasts
// costs another 30, so the enemy ends at 1000 - 30 - 30 = 940.
TEST(ReactionEffects, AnOverloadHitsAnEnemyAgainEachTimeItEntersAndPushesItAway) {
    AuraStage s;
    // A player to push away from, left of the blast.
    engine::GameObject* player = s.h.world().CreateObject("Player");
    player->SetTag("Player");
    player->AddComponent<game::PlayerMovementController>();
    player->transform().SetPosition({-4, 0, 0});
    BasicEnemy* enemy = s.Enemy(E::Null, {0.5f, 0});
    Spawn(s, "OverloadedEffect", {0, 0});
    s.Seconds(0.05f);
    EXPECT_FLOAT_EQ(enemy->currentHP, 970);
    EXPECT_TRUE(enemy->isKnockedBack);
    s.Seconds(0.15f);
    EXPECT_GT(enemy->transform().position().x, 0.6f) << "pushed away from the player";
    // Moved by hand, since the push alone need not carry the enemy out of the area. The short
    // steps register the exit and the new entry before the blast ends.
    enemy->transform().SetPosition({-5, 0, 0});
    s.Seconds(0.03f);
    enemy->transform().SetPosition({0.3f, 0, 0});
    s.Seconds(0.03f);
    EXPECT_FLOAT_EQ(enemy->currentHP, 940);
}

// A frame is 0.01 s here. The charge hurts the first enemy 0.04 s after the hit and needs another
// 0.04 s per hop, so the checks sit just before and just after 0.04, 0.08 and 0.12 s.
TEST(ReactionEffects, ALevel5ChargeDamagesAfter004SecondsAndHopsThroughTheUndrilGroup) {
    AuraStage s;
    s.SetRunLevel(5);
    BasicEnemy* first = s.Enemy(E::Undril, {0, 0});
    BasicEnemy* second = s.Enemy(E::Undril, {1.5f, 0});
    BasicEnemy* third = s.Enemy(E::Undril, {3.f, 0});
    BasicEnemy* dry = s.Enemy(E::Null, {-1.f, 0});  // in reach, but no Undril aura

    // The hit itself takes 10, because the reaction has factor 1. The charge's 19 comes later and
    // separately, which is why the expected values start from 990.
    first->TakeDamage({10, E::Voltic, false, false});
    EXPECT_EQ(s.Labels(), std::vector<std::string>{"Charged"});
    EXPECT_FALSE(first->canReceiveVolticCharge);
    auto frames = [&](int n) { s.h.Step(n, AuraStage::kDt); };
    frames(3);  // 0.03 s
    EXPECT_FLOAT_EQ(first->currentHP, 990) << "the charge's own damage waits 0.04 s";

    frames(2);  // 0.05 s
    EXPECT_FLOAT_EQ(first->currentHP, 990 - 19);
    EXPECT_EQ(s.Out("VCChainVFX"), 1);
    EXPECT_EQ(s.Out("VCHitEffect"), 2) << "a flash at the charged enemy and one at the next link";
    auto* line = s.h.world().FindObjectOfType<game::VolticChargedChainVFX>();
    ASSERT_NE(line, nullptr);
    // The line runs from the charged enemy at point 0 to the next link at point 1.
    EXPECT_EQ(line->lineRenderer->GetPosition(0), first->transform().position());
    EXPECT_EQ(line->lineRenderer->GetPosition(1), second->transform().position());
    EXPECT_FLOAT_EQ(second->currentHP, 1000);
    // The next link is marked as soon as it is chosen, one delay before its damage, while its HP
    // are still full.
    EXPECT_FALSE(second->canReceiveVolticCharge);

    frames(2);  // 0.07 s
    EXPECT_FLOAT_EQ(second->currentHP, 1000);
    frames(2);  // 0.09 s
    EXPECT_FLOAT_EQ(second->currentHP, 1000 - 19);
    EXPECT_FLOAT_EQ(third->currentHP, 1000);
    frames(4);  // 0.13 s
    EXPECT_FLOAT_EQ(third->currentHP, 1000 - 19);
    // This enemy stands 1 away from the first and the second link 1.5, so it was passed over for
    // its missing aura and not for its distance.
    EXPECT_FLOAT_EQ(dry->currentHP, 1000);
    EXPECT_FLOAT_EQ(first->currentHP, 990 - 19) << "the hop never returns to a charging enemy";
    s.Seconds(0.2f);
    EXPECT_EQ(s.Out("VCChainVFX"), 0) << "every line is back in its pool";

    // A reaction on an enemy whose charge still runs shows the label but starts no second charge.
    first->volticChargedCooldown = 0;
    const size_t labels = s.Labels().size();
    // A hit of 0 damage triggers the reaction without touching the HP, so any loss afterwards can
    // only come from a charge.
    first->TakeDamage({0, E::Voltic, false, false});
    EXPECT_EQ(s.Labels().size(), labels + 1);
    s.Seconds(0.1f);
    EXPECT_FLOAT_EQ(first->currentHP, 990 - 19);
    s.Seconds(0.55f);  // 0.98 s after the first charge began
    EXPECT_TRUE(first->canReceiveVolticCharge);
    // The flag is back, so the same hit now starts a new charge: 990 - 19 - 19 = 952.
    first->TakeDamage({0, E::Voltic, false, false});
    s.Seconds(0.05f);
    EXPECT_FLOAT_EQ(first->currentHP, 990 - 19 - 19);
}

}  // namespace
