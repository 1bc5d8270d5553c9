// The aura and the reaction table on real enemies: what each pair of aura and hit does (label, factor,
// aura afterwards, effect), the cooldowns, the aura icons and their merge display, freezing and
// thawing, a kill while frozen, and the hits that have no aura step at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aura_stage.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "game/combat/element_type.hpp"

namespace {

using game::BasicEnemy;
using game::ElementType;
using test::AuraStage;
using E = ElementType;

// The index is the enum's underlying value, so this list has to follow the order of ElementType.
// Fyrel is 2, for instance, the same index the icon checks below use. A new element needs its name
// at its own place, or every trace after it names the wrong element.
std::string Name(E e) {
    static const char* kNames[] = {"Physical", "Undril", "Fyrel", "Glacil", "Voltic", "Terral", "Zephal", "Sylvar", "Null"};
    return kNames[static_cast<int>(e)];
}

// The aura an enemy without a native element has after a harmless hit of `aura` (Null: none;
// Physical: hit before its first frame, while the aura still reads Physical).
BasicEnemy* EnemyWithAura(AuraStage& s, E aura, bool immuneToFrozen = false) {
    // Without the first frame the aura is not set up yet, which is the state this case needs. The
    // early return also skips the immunity flag and the aura check, so immuneToFrozen has no
    // effect together with a Physical aura.
    if (aura == E::Physical) return s.Enemy(E::Null, {}, false);
    BasicEnemy* enemy = s.Enemy(E::Null);
    enemy->isImmunedToFrozen = immuneToFrozen;
    // The hit carries 0 damage so that the enemy still has its full 1000 hit points and a caller
    // can measure the next hit alone. For Null no hit is made, because the enemy starts without an
    // aura.
    if (aura != E::Null) enemy->TakeDamage({0, aura, false, false});
    EXPECT_EQ(enemy->currentBaseElement, aura);
    return enemy;
}

// The order within a pair matters: a hit of 10 costs 20 when Fyrel meets a Glacil aura, but 15
// when Glacil meets a Fyrel aura. No enemy here has a native element, so a reaction that uses up
// the aura leaves Null and not an element to fall back on.
TEST(ElementAura, EachPairOfAuraAndHitReactsAsTheTableSays) {
    const struct Case {
        E aura, hit;
        const char* label;  // English, or "" for none
        float hpLost;       // of a hit of 10
        E auraAfter;
        const char* effect;  // pool that handed out an object, or ""
        bool frozen = false;
        bool immuneToFrozen = false;
    } cases[] = {
        {E::Glacil, E::Undril, "Frozen", 10, E::Glacil, "", true},
        {E::Undril, E::Glacil, "Frozen", 10, E::Glacil, "", true},
        {E::Fyrel, E::Glacil, "Melt", 15, E::Null, ""},
        {E::Glacil, E::Fyrel, "Melt", 20, E::Null, ""},
        {E::Undril, E::Fyrel, "Vaporize", 15, E::Null, ""},
        {E::Fyrel, E::Undril, "Vaporize", 20, E::Null, ""},
        {E::Undril, E::Zephal, "Swirl", 10, E::Null, "SwirlAtt"},
        {E::Fyrel, E::Zephal, "Swirl", 10, E::Null, "SwirlAtt"},
        {E::Glacil, E::Zephal, "Swirl", 10, E::Null, "SwirlAtt"},
        {E::Voltic, E::Zephal, "Swirl", 10, E::Null, "SwirlAtt"},
        {E::Fyrel, E::Voltic, "Overload", 10, E::Null, "OverloadedEffect"},
        {E::Voltic, E::Fyrel, "Overload", 10, E::Null, "OverloadedEffect"},
        {E::Glacil, E::Voltic, "Superconduct", 10, E::Null, "SuperconductEffect"},
        {E::Voltic, E::Glacil, "Superconduct", 10, E::Null, "SuperconductEffect"},
        {E::Undril, E::Voltic, "Charged", 10, E::Null, ""},  // its damage and hop come 0.04 s later
        {E::Voltic, E::Undril, "Charged", 10, E::Null, ""},
        // Pairs that react with nothing and leave the aura as it was.
        {E::Null, E::Terral, "", 10, E::Null, ""},
        {E::Null, E::Zephal, "", 10, E::Null, ""},
        {E::Null, E::Sylvar, "", 10, E::Sylvar, ""},
        {E::Sylvar, E::Fyrel, "", 10, E::Sylvar, ""},
        {E::Fyrel, E::Sylvar, "", 10, E::Fyrel, ""},
        {E::Sylvar, E::Zephal, "", 10, E::Sylvar, ""},
        {E::Undril, E::Terral, "", 10, E::Undril, ""},
        {E::Fyrel, E::Fyrel, "", 10, E::Fyrel, ""},
        {E::Physical, E::Fyrel, "", 10, E::Physical, ""},
        {E::Glacil, E::Undril, "", 10, E::Glacil, "", false, true},
        {E::Undril, E::Null, "", 10, E::Undril, ""},
        {E::Null, E::Null, "", 10, E::Null, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.aura) + " aura, " + Name(c.hit) + " hit" + (c.immuneToFrozen ? ", cannot freeze" : ""));
        // A new stage for each case keeps cooldowns, labels and pooled objects of one pair out of
        // the next. The counts below rely on it.
        AuraStage s;
        BasicEnemy* enemy = EnemyWithAura(s, c.aura, c.immuneToFrozen);
        enemy->TakeDamage({10, c.hit, false, false});

        // Everything is read in the same instant as the hit, without stepping the world, so only
        // immediate results count. That is why the Charged rows expect plain damage of 10 and no
        // object from a pool.
        const std::vector<std::string> labels = s.Labels();
        if (*c.label) EXPECT_EQ(labels, std::vector<std::string>{c.label});
        else EXPECT_TRUE(labels.empty());
        EXPECT_FLOAT_EQ(1000 - enemy->currentHP, c.hpLost);
        EXPECT_EQ(enemy->currentBaseElement, c.auraAfter);
        EXPECT_EQ(enemy->isFrozen, c.frozen);
        // The reaction's factor may hold for this one hit only. If it stayed on the enemy, a
        // Melt's 2 would also double the next ordinary hit.
        EXPECT_FLOAT_EQ(enemy->takeDamageMultiplier, 1.f);
        // Each pool is checked, not just the expected one: the case's own pool must have exactly
        // one object out and the others none. An empty effect matches no tag, so then all five
        // must be untouched.
        for (const char* tag : {"SwirlAtt", "OverloadedEffect", "SuperconductEffect", "VCChainVFX", "VCHitEffect"})
            EXPECT_EQ(s.Out(tag), std::string(tag) == c.effect ? 1 : 0) << tag;
    }
}

TEST(ElementAura, TheIconShowsTheAuraAndTheMergeDisplayEndsAfter04Seconds) {
    AuraStage s;
    BasicEnemy* enemy = s.Enemy(E::Null);
    engine::GameObject* single = enemy->singleCurrentBaseElementIcon.Get();
    engine::GameObject* merge1 = enemy->doubleElementIcon1.Get();
    engine::GameObject* merge2 = enemy->doubleElementIcon2.Get();
    auto sprite = [&](engine::GameObject* icon) { return icon->GetComponent<engine::Image>()->sprite; };
    EXPECT_FALSE(single->activeSelf()) << "no aura, no native element: no icon";

    enemy->TakeDamage({10, E::Fyrel, false, false});
    EXPECT_TRUE(single->activeSelf());
    EXPECT_EQ(sprite(single), enemy->elementIcons[2]);

    enemy->TakeDamage({10, E::Glacil, false, false});  // melt
    // The first hit only lays the aura and costs 10. The second is a Glacil hit on Fyrel, 10 times
    // 1.5, so 975 remain.
    EXPECT_FLOAT_EQ(enemy->currentHP, 1000 - 10 - 15);
    EXPECT_FALSE(single->activeSelf());
    EXPECT_TRUE(merge1->activeSelf());
    EXPECT_TRUE(merge2->activeSelf());
    EXPECT_EQ(sprite(merge1), enemy->elementIcons[2]);
    // The first icon shows the aura that was there and the second the element that came in, so
    // swapping them would fail here.
    EXPECT_EQ(sprite(merge2), enemy->elementIcons[3]);
    // The resting place has to be read before any time passes, since the tween moves the icon from
    // the next step on.
    const engine::Vec3 start1 = merge1->transform().localPosition();
    s.Seconds(0.2f);
    EXPECT_LT(std::abs(merge1->transform().localPosition().x), std::abs(start1.x)) << "the icons slide together";
    // 0.2 s and 0.25 s make 0.45 s, just past the end of the display.
    s.Seconds(0.25f);
    EXPECT_FALSE(merge1->activeSelf());
    EXPECT_FALSE(merge2->activeSelf());
    EXPECT_FALSE(single->activeSelf()) << "the melt left no aura";
    EXPECT_EQ(merge1->transform().localPosition(), start1) << "back in place for the next display";

    // A native element always shows, even between reactions.
    BasicEnemy* native = s.Enemy(E::Undril);
    EXPECT_TRUE(native->singleCurrentBaseElementIcon->activeSelf());
    EXPECT_EQ(sprite(native->singleCurrentBaseElementIcon.Get()), native->elementIcons[1]);
}

// The freeze is included because it also disables the enemy's animator and stops its movement, and
// the display must run its full time regardless. Samples are taken at 0 s, 0.3 s and 0.45 s, on
// both sides of the 0.4 s end.
TEST(ElementAura, EveryReactionShowsTheMergeDisplayForItsWhole04SecondsTheFreezeIncluded) {
    const struct Case {
        const char* what;
        E aura, hit;
        bool frozenFirst;  // the enemy is frozen (Glacil aura) when the hit comes
        E iconAfter;       // the single icon's element once the display ends; Null: hidden
    } cases[] = {
        {"freeze", E::Glacil, E::Undril, false, E::Glacil},
        {"freeze", E::Undril, E::Glacil, false, E::Glacil},
        {"melt of a frozen enemy", E::Glacil, E::Fyrel, true, E::Null},
        {"melt", E::Fyrel, E::Glacil, false, E::Null},
        {"vaporize", E::Undril, E::Fyrel, false, E::Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AuraStage s;
        BasicEnemy* enemy = EnemyWithAura(s, c.aura);
        if (c.frozenFirst) {
            // Undril on the Glacil aura freezes without costing hit points. Waiting 0.5 s outlasts
            // that display but not the two-second freeze, so the icons seen later can only belong
            // to the hit under test.
            enemy->TakeDamage({0, E::Undril, false, false});
            s.Seconds(0.5f);  // the freeze's own display is over
            ASSERT_TRUE(enemy->isFrozen);
        }
        engine::GameObject* single = enemy->singleCurrentBaseElementIcon.Get();
        engine::GameObject* merge1 = enemy->doubleElementIcon1.Get();
        engine::GameObject* merge2 = enemy->doubleElementIcon2.Get();
        const engine::Vec3 start1 = merge1->transform().localPosition();
        enemy->TakeDamage({10, c.hit, false, false});
        EXPECT_TRUE(merge1->activeSelf());
        EXPECT_TRUE(merge2->activeSelf());
        EXPECT_FALSE(single->activeSelf());
        s.Seconds(0.3f);
        EXPECT_TRUE(merge1->activeSelf()) << "still sliding at 0.3 s";
        EXPECT_TRUE(merge2->activeSelf());
        EXPECT_FALSE(single->activeSelf());
        EXPECT_LT(std::abs(merge1->transform().localPosition().x), std::abs(start1.x));
        s.Seconds(0.15f);
        EXPECT_FALSE(merge1->activeSelf());
        EXPECT_FALSE(merge2->activeSelf());
        // A freeze leaves Glacil to show, while melt and vaporize use the aura up and the single
        // icon must stay hidden.
        EXPECT_EQ(single->activeSelf(), c.iconAfter != E::Null);
        if (c.iconAfter != E::Null) {
            EXPECT_EQ(single->GetComponent<engine::Image>()->sprite,
                      enemy->elementIcons[static_cast<size_t>(c.iconAfter)]);
        }
    }
}

// Terral on Undril causes no reaction and leaves the aura alone, yet still plays the merge
// display. That makes it a way to restart the display without a cooldown, a freeze or a changed
// aura interfering.
TEST(ElementAura, AMergeDisplayRestartedBeforeItsEndLeavesNoTweenOfTheFirstRunning) {
    AuraStage s;
    BasicEnemy* enemy = s.Enemy(E::Undril);
    engine::GameObject* merge1 = enemy->doubleElementIcon1.Get();
    enemy->TakeDamage({10, E::Terral, false, false});
    s.Seconds(0.2f);
    enemy->TakeDamage({10, E::Terral, false, false});
    EXPECT_EQ(merge1->transform().localPosition().x, enemy->doubleElementIconInitialPosition1.x)
        << "the new display starts from the icon's place";
    // The first display began 0.3 s ago and the second 0.1 s ago, so a leftover tween of the first
    // would be found here.
    s.Seconds(0.1f);  // the first display's tween would still be running
    EXPECT_TRUE(merge1->activeSelf());
    // Completed at once, the only tween on the icon ends the second display.
    EXPECT_EQ(engine::Tweens::Kill(merge1, true), 1) << "only the second display's tween moves the icon";
    EXPECT_FALSE(merge1->activeSelf());
    EXPECT_EQ(merge1->transform().localPosition().x, enemy->doubleElementIconInitialPosition1.x);
    EXPECT_EQ(enemy->currentBaseElement, E::Undril);
}

// Each enemy has a native element, which returns after the reaction. The same hit therefore meets
// the same pair every time, and only the cooldown can decide whether it reacts.
TEST(ElementAura, EffectReactionsWaitOutTheirCooldownWhileFreezeMeltAndVaporizeDoNot) {
    const struct {
        E native, hit;
        const char* label;
    } kinds[] = {
        {E::Undril, E::Zephal, "Swirl"},
        {E::Fyrel, E::Voltic, "Overload"},
        {E::Glacil, E::Voltic, "Superconduct"},
        {E::Undril, E::Voltic, "Charged"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.label);
        AuraStage s;
        // Far from each other, so an effect of one reaction never reaches the next enemy.
        BasicEnemy* enemy = s.Enemy(k.native);
        enemy->TakeDamage({0, k.hit, false, false});
        EXPECT_EQ(s.Labels(), std::vector<std::string>{k.label});
        // Each effect reaction keeps its own time stamp. Zephal is tested first because it means
        // Swirl whatever the aura; the other three all have a Voltic hit and are told apart by the
        // native element.
        const float stamp = (k.hit == E::Zephal)   ? enemy->lastSwirlTime
                            : (k.native == E::Fyrel) ? enemy->lastOverloadTime
                            : (k.native == E::Glacil) ? enemy->lastSuperconductTime
                                                      : enemy->lastVolticChargedTime;
        EXPECT_FLOAT_EQ(stamp, engine::Time::time());

        s.Seconds(0.5f);
        // Labels may have come or gone during the wait, so the count is taken right before the hit
        // and compared right after it.
        const size_t shown = s.Labels().size();
        enemy->TakeDamage({0, k.hit, false, false});
        EXPECT_EQ(s.Labels().size(), shown) << "refused within the cooldown: no label";
        EXPECT_EQ(enemy->currentBaseElement, k.native);

        // Together with the refusal at 0.5 s this places the cooldown's length between 0.5 s and
        // 1.2 s, counted from the first reaction.
        s.Seconds(0.7f);  // 1.2 s after the first
        enemy->TakeDamage({0, k.hit, false, false});
        EXPECT_EQ(s.Labels().back(), k.label) << "allowed again once the cooldown has passed";
    }

    // The counterexample: two vaporizes only 0.1 s apart both show their label and both cost 15,
    // which leaves 970.
    AuraStage s;
    BasicEnemy* wet = s.Enemy(E::Undril);
    wet->TakeDamage({10, E::Fyrel, false, false});
    s.Seconds(0.1f);
    wet->TakeDamage({10, E::Fyrel, false, false});
    EXPECT_EQ(s.Labels(), (std::vector<std::string>{"Vaporize", "Vaporize"}));
    EXPECT_FLOAT_EQ(wet->currentHP, 1000 - 15 - 15);
}

// The freeze is timed by steps just before and after its end, at 1.9 s and 2.1 s. The second half
// checks that a thaw brought forward by a melt also cancels the first freeze's own end.
TEST(ElementAura, AFreezeStopsTheEnemyForTwoSecondsAndAMeltThawsItAtOnce) {
    AuraStage s;
    engine::World& w = s.h.world();
    const int enemyLayer = w.NameToLayer("Enemy"), attackLayer = w.NameToLayer("AttFromPlayer");
    BasicEnemy* enemy = s.Enemy(E::Glacil);
    auto* sprite = enemy->enemySpriteObject->GetComponent<engine::SpriteRenderer>();
    auto* body = enemy->gameObject()->GetComponent<engine::Rigidbody2D>();
    // These six properties must switch together. A thaw that missed one would leave an enemy that
    // walks but stays on the attack layer, or one that keeps its frozen colour.
    auto frozenState = [&](bool frozen) {
        EXPECT_EQ(enemy->isFrozen, frozen);
        EXPECT_EQ(enemy->cannotMove, frozen);
        EXPECT_EQ(body->isKinematic(), frozen);
        EXPECT_EQ(enemy->gameObject()->layer(), frozen ? attackLayer : enemyLayer);
        EXPECT_EQ(enemy->anim->enabled(), !frozen);
        EXPECT_EQ(sprite->color, frozen ? enemy->frozenColor : engine::Color::White());
    };

    enemy->TakeDamage({10, E::Undril, false, false});
    frozenState(true);
    EXPECT_EQ(enemy->currentBaseElement, E::Glacil);
    s.Seconds(1.9f);
    frozenState(true);
    s.Seconds(0.2f);
    frozenState(false);
    EXPECT_EQ(enemy->currentBaseElement, E::Glacil) << "the native element";

    // Frozen again, then melted at 1 s: 20 damage, thawed at once; a second freeze at 1.5 s lasts
    // its full two seconds, untouched by the first freeze's end at 2 s.
    enemy->TakeDamage({0, E::Undril, false, false});
    // With the second freeze at 0 s, the melt comes at 1 s and the third freeze at 1.5 s. The
    // checks fall at 2.5 s, after the cancelled end at 2 s, and at 3.6 s, after the real end at
    // 3.5 s.
    s.Seconds(1.f);
    const float before = enemy->currentHP;
    enemy->TakeDamage({10, E::Fyrel, false, false});
    EXPECT_FLOAT_EQ(before - enemy->currentHP, 20);
    frozenState(false);
    s.Seconds(0.5f);
    enemy->TakeDamage({0, E::Undril, false, false});
    frozenState(true);
    s.Seconds(1.f);  // 2.5 s after the first freeze
    frozenState(true);
    s.Seconds(1.1f);
    frozenState(false);
}

TEST(ElementAura, ANullHitHasNoAuraStepLikeAPhysicalOne) {
    AuraStage s;
    BasicEnemy* wet = s.Enemy(E::Undril);
    wet->TakeDamage({10, E::Null, false, false});
    // The merge icon is picked by the element's value, so a Null hit has to be turned away before
    // the display begins. The Undril icon stays visible and the hit costs its plain 10.
    EXPECT_FALSE(wet->doubleElementIcon1->activeSelf()) << "no merge display with an icon Null does not have";
    EXPECT_TRUE(wet->singleCurrentBaseElementIcon->activeSelf());
    EXPECT_EQ(wet->newInputElement, E::Null);
    EXPECT_FLOAT_EQ(wet->currentHP, 990);
}

TEST(ElementAura, AnEnemyThatCannotFreezeOnlyShowsTheMerge) {
    AuraStage s;
    BasicEnemy* enemy = s.Enemy(E::Glacil);
    // The flag is read when the hit lands, so setting it after the enemy has spawned is enough.
    // The pair still plays its display, but without a freeze there is no label either.
    enemy->isImmunedToFrozen = true;
    enemy->TakeDamage({10, E::Undril, false, false});
    EXPECT_FALSE(enemy->isFrozen);
    EXPECT_TRUE(s.Labels().empty());
    EXPECT_TRUE(enemy->doubleElementIcon1->activeSelf());
    EXPECT_EQ(enemy->currentBaseElement, E::Glacil);
}

TEST(ElementAura, AnEnemyKilledWhileFrozenStaysFrozenUntilTheThawAndThenDies) {
    AuraStage s;
    BasicEnemy* enemy = s.Enemy(E::Undril);
    auto* body = enemy->gameObject()->GetComponent<engine::Rigidbody2D>();
    auto* sprite = enemy->enemySpriteObject->GetComponent<engine::SpriteRenderer>();
    enemy->TakeDamage({0, E::Glacil, false, false});
    ASSERT_TRUE(enemy->isFrozen);
    // 5000 is far above the enemy's 1000 hit points. The hit is Physical so that it causes no
    // reaction, as a Fyrel hit would melt the enemy and thaw it early.
    enemy->TakeDamage({5000, E::Physical, false, true});
    EXPECT_FALSE(enemy->canReceiveAttack);
    s.Seconds(1.5f);
    EXPECT_TRUE(enemy->isFrozen);
    EXPECT_TRUE(enemy->anim->IsInState("Idle")) << "the death clip waits for the thaw";
    EXPECT_FALSE(enemy->canReceiveAttack);

    // This is 2.02 s after the freeze, a narrow window: the thaw has come, but the 0.3 s death
    // clip is still playing. Body, colour and layer must not be restored here as an ordinary thaw
    // would, because the enemy is already dying.
    s.Seconds(0.52f);  // the thaw: the animator runs again, the rest stays as the death left it
    EXPECT_FALSE(enemy->isFrozen);
    EXPECT_TRUE(enemy->anim->enabled());
    EXPECT_TRUE(enemy->anim->IsInState("Dead"));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(sprite->color, enemy->frozenColor);
    EXPECT_EQ(enemy->gameObject()->layer(), s.h.world().NameToLayer("AttFromPlayer"));

    // At 2.42 s the clip has reached its OnEnemyDie event, which resets the enemy for its next
    // use, native element included.
    s.Seconds(0.4f);  // the death clip's end returns the enemy (no enemy pool here: it stays, reset)
    EXPECT_TRUE(enemy->canReceiveAttack);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(sprite->color, engine::Color::White());
    EXPECT_EQ(enemy->currentBaseElement, E::Undril);
}

TEST(ElementAura, AReactionWithoutItsEffectPoolKeepsTheHitsDamageAndWarnsOnce) {
    // The damage numbers and labels keep their pools, so the label can still be checked while the
    // effect itself has nowhere to come from.
    AuraStage s(AuraStage::Options{.effectPools = false});
    engine::log::Capture log;
    BasicEnemy* enemy = s.Enemy(E::Undril);
    enemy->TakeDamage({10, E::Zephal, false, false});
    EXPECT_FLOAT_EQ(enemy->currentHP, 990);
    EXPECT_EQ(s.Labels(), std::vector<std::string>{"Swirl"});
    EXPECT_EQ(enemy->currentBaseElement, E::Undril);
    // The wait gets past Swirl's cooldown, so the second hit really asks for the missing effect
    // again. One warning for two requests shows that the warning is not repeated.
    s.Seconds(1.1f);
    enemy->TakeDamage({10, E::Zephal, false, false});
    EXPECT_FLOAT_EQ(enemy->currentHP, 980);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SwirlAtt"), 1);

    // No pool manager at all (the lobby): the same.
    s.pools->gameObject()->SetActive(false);
    engine::World::Current().Destroy(s.pools->gameObject());
    s.Seconds(1.1f);
    enemy->TakeDamage({10, E::Voltic, false, false});
    // Charged costs its 10 at once and another 15 after 0.04 s, so the step has to cover that
    // delay: 980 becomes 970 and then 955.
    s.Seconds(0.1f);
    EXPECT_FLOAT_EQ(enemy->currentHP, 980 - 10 - 15);
    // The warning is kept per effect: SwirlAtt having been reported already does not silence the
    // first one for VCHitEffect.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "VCHitEffect"), 1);
}

}  // namespace
