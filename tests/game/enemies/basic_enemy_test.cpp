// The enemy core on the real stage: the damage step, immunity, death through the animation and the
// return to the pool, the walking pauses, the first target search, chasing and facing, taunts, and the
// faults the enemy must not fall into (a hit before the first frame, a hit trigger pending at death, a
// push outliving its enemy, missing stage services).
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"
#include "enemy_fixture.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/popups/damage_pop_up.hpp"

namespace {
using engine::LogLevel;
using game::BasicEnemy;
using game::ElementType;

// Fields pooled enemies on the running stage, hits, taunts or simply lets them walk, then compares
// their state, the pools' idle counts and the log with expected values. TakeOut runs no frame, so
// tests that need a started enemy step the harness before acting, and one test hits enemies
// earlier on purpose. Damage numbers are observed indirectly: a text handed out lowers the idle
// count of its pool by one. Deaths are followed by stepping until the enemy's object turns
// inactive, which marks its return to the pool.
class Enemy : public test::StageFixture {
protected:
    // EnterStage's default also deactivates the wave spawner, so waves take no enemies out of the
    // pools while idle counts are being compared.
    void SetUp() override { EnterStage(); }
    // Callers read this before and after a hit with no step in between, so a text going back to
    // its pool cannot disturb the difference.
    size_t IdleTexts() { return game::PoolManager::Instance->IdleCount("DamageText"); }
    // Takes every idle enemy of the template out (far away), so the next return is the next take-out.
    std::vector<BasicEnemy*> Drain(const std::string& type) {
        std::vector<BasicEnemy*> out;
        // Ends on the null that an exhausted pool gives, so it needs a pool that does not grow on
        // demand.
        while (engine::GameObject* go = pools().GetFromPool(type, {40, 40, 0}, {}, 1))
            out.push_back(go->GetComponent<BasicEnemy>());
        return out;
    }
    // Steps until the enemy has gone back to its pool, at most `seconds`.
    bool StepUntilReturned(BasicEnemy* e, float seconds = 2.f) {
        // Two seconds make about 120 steps of 1/60 s. The check comes before the step, so an enemy
        // already returned costs no frame, and the check after the loop catches a return on the
        // last step.
        for (float t = 0; t < seconds; t += 1.f / 60.f) {
            if (!e->gameObject()->activeSelf()) return true;
            h->Step();
        }
        return !e->gameObject()->activeSelf();
    }
};

TEST_F(Enemy, RoundsHalvesToTheEvenNeighbour) {
    // Ties separate this from rounding away from zero, which would turn 2.5 into 3 and 0.5 into 1.
    // Halves are exact in a float, so plain equality is enough.
    const struct { float in, out; } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.4f, 0}, {13.333f, 13}, {0.5f, 0}, {1.5f, 2}};
    for (auto c : cases) EXPECT_EQ(BasicEnemy::RoundHalfToEven(c.in), c.out) << c.in;
}

TEST_F(Enemy, DamageTakesTheDivisorTheFactorAndRounding) {
    // The loss is damage / resistance x factor, rounded last. The divisor counts for Physical
    // only: 10 at 0.75 loses 13, while the same Glacil hit loses 10. In the last row, rounding
    // before the factor would give 7 x 2 = 14 instead of 13.
    const struct {
        float damage;
        ElementType element;
        float resistance, factor;
        float lost;
    } cases[] = {
        {2.5f, ElementType::Physical, 1, 1, 2},    {3.5f, ElementType::Physical, 1, 1, 4},
        {0.4f, ElementType::Physical, 1, 1, 0},    {10, ElementType::Physical, 0.75f, 1, 13},
        {10, ElementType::Glacil, 0.75f, 1, 10},   {10, ElementType::Physical, 1, 1.5f, 15},
        {5, ElementType::Physical, 0.75f, 2, 13},  // 5 / 0.75 x 2 = 13.33
    };
    for (const auto& c : cases) {
        BasicEnemy* e = TakeOut("Thornbeetle");
        ASSERT_TRUE(e);
        h->Step();
        const float before = e->currentHP;
        e->physicalDmgResistance = c.resistance;
        e->takeDamageMultiplier = c.factor;
        const size_t texts = IdleTexts();
        e->TakeDamage({c.damage, c.element, false, false});
        EXPECT_FLOAT_EQ(before - e->currentHP, c.lost) << c.damage << " of element " << static_cast<int>(c.element);
        // The 0.4 row loses nothing yet takes a text, whereas a hit of exactly 0 takes none (see
        // the pause test). The incoming damage decides, not the rounded loss.
        EXPECT_EQ(IdleTexts(), texts - 1) << "every damaging hit shows its number, 0 included";
        EXPECT_EQ(e->takeDamageMultiplier, 1.f) << "the factor is spent on the hit";
    }
}

TEST_F(Enemy, AnImmuneHitShowsTheImmuneTextAndDoesNothingElse) {
    BasicEnemy* e = TakeOut("Thornbeetle");
    e->immunedElements = {ElementType::Fyrel};
    h->Step();
    const float hp = e->currentHP;
    const size_t texts = IdleTexts();
    // The last flag asks for a walking pause. It is on here so that the isKnockedBack check proves
    // the immunity blocked the pause too.
    e->TakeDamage({40, ElementType::Fyrel, false, true});
    EXPECT_EQ(e->currentHP, hp);
    EXPECT_FALSE(e->isKnockedBack);
    EXPECT_EQ(e->currentBaseElement, ElementType::Null) << "no aura";
    ASSERT_EQ(IdleTexts(), texts - 1);
    // The text just handed out is the immune one.
    bool found = false;
    // The wording is not checked, only that an active pop-up shows something other than 40, the
    // number this hit would have shown as damage.
    for (auto* popUp : h->world().FindObjectsOfType<game::DamagePopUp>())
        if (popUp->damageText && popUp->damageText->text() != "40") found = found || popUp->gameObject()->activeSelf();
    EXPECT_TRUE(found);
}

TEST_F(Enemy, PausesLastLongAfterAZeroHitAndShortAfterADamagingOne) {
    const struct { float damage, seconds; } cases[] = {{0, BasicEnemy::LONG_KNOCKBACK_DURATION}, {1, BasicEnemy::SHORT_KNOCKBACK_DURATION}};
    for (auto c : cases) {
        BasicEnemy* e = TakeOut("Thornbeetle");
        h->Step();
        const float hp = e->currentHP;
        const size_t texts = IdleTexts();
        e->TakeDamage({c.damage, ElementType::Physical, false, true});
        EXPECT_TRUE(e->isKnockedBack);
        if (c.damage == 0) {
            EXPECT_EQ(e->currentHP, hp);
            EXPECT_EQ(IdleTexts(), texts) << "a zero hit shows nothing";
        }
        // Looks 0.05 s before the pause should end and 0.05 s after it, about three frames either
        // side, so a duration that is clearly too long or too short fails.
        h->StepSeconds(c.seconds - 0.05f);
        EXPECT_TRUE(e->isKnockedBack) << c.damage;
        h->StepSeconds(0.1f);
        EXPECT_FALSE(e->isKnockedBack) << c.damage;
    }
    // Overlapping pauses each end on their own: the short one lets the enemy walk again.
    BasicEnemy* e = TakeOut("Thornbeetle");
    h->Step();
    e->TakeDamage({0, ElementType::Physical, false, true});
    e->TakeDamage({1, ElementType::Physical, false, true});
    // The short pause is over by now and the long one is not. Both share one flag, and whichever
    // ends first clears it.
    h->StepSeconds(0.25f);
    EXPECT_FALSE(e->isKnockedBack);
    e->TakeDamage({1, ElementType::Physical, false, true});
    // About 0.65 s after the long pause began, its end has passed as well as that of the newest
    // short one. A late end must leave the flag cleared.
    h->StepSeconds(0.4f);
    EXPECT_FALSE(e->isKnockedBack) << "the long pause's end came and went";
}

TEST_F(Enemy, AKillAtExactlyZeroDiesThroughItsAnimationAndGoesBackToItsPool) {
    BasicEnemy* e = TakeOut("Droplet", {3, 2, 0});
    h->Step();
    // Counted after the take-out, so the return has to raise it by exactly one.
    const size_t idle = pools().IdleCount("Droplet");
    // A hit of exactly the remaining hit points tests the border: 0 left counts as dead. This
    // needs whole hit points, since the loss is rounded.
    e->TakeDamage({e->currentHP, ElementType::Physical, false, true});
    EXPECT_EQ(e->currentHP, 0.f);
    EXPECT_FALSE(e->canReceiveAttack);
    EXPECT_TRUE(e->cannotMove);
    EXPECT_FALSE(e->isKnockedBack) << "the killing hit starts no pause";
    // Layer and body type change for the death along with the two flags above. The pool hands the
    // same object out again, so all four must be back to normal after the return, as checked
    // below.
    EXPECT_EQ(e->gameObject()->layer(), h->world().NameToLayer("AttFromPlayer"));
    EXPECT_TRUE(e->rb->isKinematic());

    e->TakeDamage({50, ElementType::Physical, false, false});
    EXPECT_EQ(e->currentHP, 0.f) << "hits after the killing one are ignored";

    // Read while the body still lies where it fell, so the gem check does not depend on where the
    // pool leaves the object.
    const engine::Vec3 at = e->transform().position();
    ASSERT_TRUE(StepUntilReturned(e));
    EXPECT_EQ(pools().IdleCount("Droplet"), idle + 1);
    EXPECT_TRUE(e->canReceiveAttack);
    EXPECT_FALSE(e->cannotMove);
    EXPECT_EQ(e->gameObject()->layer(), h->world().NameToLayer("Enemy"));
    EXPECT_FALSE(e->rb->isKinematic());

    // Its gem lies within half a unit of where it fell.
    auto* drops = game::DropPoolManager::instance.Get();
    ASSERT_TRUE(drops);
    auto gems = drops->GetAllActiveItemsOfType("ExpGem");
    ASSERT_FALSE(gems.empty());
    const engine::Vec3 g = gems.back()->transform().position();
    // Each axis is checked by itself, so the gem may lie anywhere in a square one unit wide: an
    // offset of (0.5, 0.5) passes although it is about 0.71 away.
    EXPECT_LE(std::fabs(g.x - at.x), 0.5f);
    EXPECT_LE(std::fabs(g.y - at.y), 0.5f);
}

TEST_F(Enemy, ADyingEnemysShadowAndAuraIconsGoWithItsBodyAndComeBackInItsNextLife) {
    struct Case {
        const char* what;
        bool frozenFirst;  // killed while frozen: the thaw comes first, then the death clip
        ElementType killingElement;
    };
    const Case cases[] = {{"a kill that vaporizes (its merge display starts)", false, ElementType::Fyrel},
                          {"a kill while frozen (the thaw updates the aura)", true, ElementType::Physical}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BasicEnemy* e = TakeOut("Droplet", {3, 2, 0});  // native Undril: its aura icon always shows
        h->Step();
        // These pointers are kept through the death and the return, so the checks concern the same
        // two objects throughout.
        engine::GameObject* shadow = e->shadowObject.Get();
        engine::GameObject* icon = e->singleCurrentBaseElementIcon.Get();
        ASSERT_TRUE(shadow && icon);
        ASSERT_TRUE(shadow->activeSelf());
        ASSERT_TRUE(icon->activeSelf());
        if (c.frozenFirst) {
            // Glacil on the native Undril freezes, and zero damage leaves the hit points whole for
            // the killing hit.
            e->TakeDamage({0, ElementType::Glacil, false, false});
            ASSERT_TRUE(e->isFrozen);
        }
        // Ten times the remaining hit points, so that the kill does not hinge on the factor a
        // reaction puts on the hit.
        e->TakeDamage({e->currentHP * 10, c.killingElement, false, false});
        ASSERT_FALSE(e->canReceiveAttack);
        // Run once right after the kill and again after the moment when the merge display's end or
        // the thaw could switch an icon back on.
        auto gone = [&] {
            EXPECT_FALSE(shadow->activeSelf());
            EXPECT_FALSE(icon->activeSelf());
            EXPECT_FALSE(e->doubleElementIcon1->activeSelf());
            EXPECT_FALSE(e->doubleElementIcon2->activeSelf());
        };
        gone();
        // Past the merge display's end (and the thaw), still dying.
        for (int i = 0; i < (c.frozenFirst ? 130 : 27) && e->gameObject()->activeSelf(); ++i) h->Step();
        // Without this, an enemy returned early would end the loop and the next check would look
        // at a pooled body. The waits are 27 frames (0.45 s) and 130 frames (about 2.2 s).
        ASSERT_TRUE(e->gameObject()->activeSelf()) << "still in its death clip";
        gone();
        ASSERT_TRUE(StepUntilReturned(e));
        // The enemy is inactive in its pool here. activeSelf reads each object's own switch, so
        // this shows they were restored by the return and not by the next take-out.
        EXPECT_TRUE(shadow->activeSelf()) << "ready for the next life";
        EXPECT_TRUE(icon->activeSelf());
    }
}

TEST_F(Enemy, AHitTriggerPendingAtTheKillCannotPullItOutOfItsDeath) {
    BasicEnemy* e = TakeOut("Emberling");
    h->Step();
    // Two hits in one frame, the second one killing: the first one's "getHit" is still pending.
    e->TakeDamage({1, ElementType::Physical, false, false});
    // currentHP is read after the first hit, so this one takes exactly what is left. If the
    // pending trigger broke off the death clip, the enemy would stay active and the wait below
    // would run out.
    e->TakeDamage({e->currentHP, ElementType::Physical, false, false});
    ASSERT_TRUE(StepUntilReturned(e)) << "the death ran to its end and handed the enemy back";
}

TEST_F(Enemy, AHitBeforeTheFirstFrameUsesTheBodyAndCounts) {
    BasicEnemy* wounded = TakeOut("Thornbeetle");
    BasicEnemy* slain = TakeOut("Thornbeetle", {-4, 0, 0});
    // The frame it was fielded: no first frame yet.
    wounded->TakeDamage({10, ElementType::Physical, false, true});
    slain->TakeDamage({slain->maxHP, ElementType::Physical, false, false});
    // Still no step since the take-out: the death needs the body at once, so it cannot wait for
    // the first frame to fetch it.
    ASSERT_TRUE(slain->rb);
    EXPECT_TRUE(slain->rb->isKinematic()) << "the body was taken at creation";
    EXPECT_TRUE(slain->localAudioSource);
    h->Step();
    EXPECT_EQ(wounded->currentHP, wounded->maxHP - 10) << "the first frame does not undo the hit";
    EXPECT_LE(slain->currentHP, 0.f);
    EXPECT_TRUE(StepUntilReturned(slain));
}

TEST_F(Enemy, APushStillRunningDoesNotDragTheEnemyBackAfterItsReturn) {
    // Leaves no droplet idle, so the one killed below is the only one the pool can hand out next.
    std::vector<BasicEnemy*> others = Drain("Droplet");
    ASSERT_FALSE(others.empty());
    BasicEnemy* e = others.back();
    e->transform().SetPosition({2, 0, 0});
    h->Step();
    // The push must outlast the whole test to prove anything: the death may take up to 2 s and the
    // later wait 0.5 s, which stays under its 3 s.
    engine::Tweens::Move(e->transform(), {3, 0, 0}, 3.f).SetEase(engine::Ease::OutQuad);
    e->TakeDamage({e->currentHP, ElementType::Physical, false, false});
    ASSERT_TRUE(StepUntilReturned(e));

    engine::GameObject* again = pools().GetFromPool("Droplet", {12, 5, 0}, {}, 1);
    ASSERT_EQ(again, e->gameObject()) << "the only idle droplet";
    h->StepSeconds(0.5f);
    // A push still at work would hold x between 2 and 3. Half a second of walking from 12 does not
    // reach 10.
    EXPECT_GT(e->transform().position().x, 10.f) << "still near its spawn point";
}

TEST_F(Enemy, MissingStageServicesAreWarnedOnceAndTheDeathFinishes) {
    engine::log::Capture log;
    // Both statics are saved because the test clears them. Each has to be put back, the texts
    // before the second round and the drops at the end.
    auto texts = game::PoolManager::Instance;
    auto drops = game::DropPoolManager::instance;
    game::PoolManager::Instance = nullptr;
    game::DropPoolManager::instance = nullptr;
    // Two enemies die in each round, so a count of 1 tells a warning given once from one given per
    // death.
    std::vector<BasicEnemy*> slain{TakeOut("Droplet", {3, 0, 0}), TakeOut("Droplet", {-3, 0, 0})};
    h->Step();
    for (BasicEnemy* e : slain) e->TakeDamage({e->currentHP, ElementType::Physical, false, false});
    // Waiting for the first enemy steps the second as well, so the second wait may find it already
    // returned.
    for (BasicEnemy* e : slain) EXPECT_TRUE(StepUntilReturned(e));
    EXPECT_EQ(log.Count(LogLevel::Warning, "DamageText"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "drop pool manager"), 1);

    // A drop manager without templates: its own warning once, then that drop is skipped quietly.
    game::PoolManager::Instance = texts;
    engine::GameObject* bare = h->world().CreateObject("BareDrops");
    // The static is still null here, and the round below relies on this new, empty manager
    // becoming the instance the enemies find.
    bare->AddComponent<game::DropPoolManager>();
    log.Clear();
    slain = {TakeOut("Droplet", {3, 0, 0}), TakeOut("Droplet", {-3, 0, 0})};
    h->Step();
    for (BasicEnemy* e : slain) e->TakeDamage({e->currentHP, ElementType::Physical, false, false});
    for (BasicEnemy* e : slain) EXPECT_TRUE(StepUntilReturned(e));
    EXPECT_EQ(log.Count(LogLevel::Warning, "ExpGem"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "OrvelCollectable"), 1);
    // The static outlives this test's objects, so it must not be left on the bare manager.
    game::DropPoolManager::instance = drops;
}

TEST_F(Enemy, FindsThePlayerAfterHalfASecondOfRealTimeEvenWithTimeStopped) {
    BasicEnemy* e = TakeOut("Droplet", {5, 0, 0});
    h->Step();
    EXPECT_FALSE(e->target);
    // Scaled time stands still from here, so a search timed by it would never finish. The two
    // waits bracket the half second: 0.4 s is too early, 0.55 s is enough.
    engine::Time::SetTimeScale(0);
    h->StepSeconds(0.4f);
    EXPECT_FALSE(e->target);
    h->StepSeconds(0.15f);
    EXPECT_EQ(e->target.Get(), player());
    EXPECT_FLOAT_EQ(e->transform().position().x, 5.f) << "no physics step at time scale 0";
    // The time scale is global and would freeze whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(Enemy, ChasesAndFacesItsTargetAndStandsWhenThePlayerIsDead) {
    ShieldPlayer();
    const engine::Vec3 p = player()->transform().position();
    BasicEnemy* right = TakeOut("Droplet", {p.x + 5, p.y, 0});
    BasicEnemy* left = TakeOut("Droplet", {p.x - 5, p.y, 0});
    h->StepSeconds(1.5f);
    // Taken from the enemy's own fields, so the expected distance follows a change to the
    // template's speed.
    const float speed = right->moveSpeed * right->moveSpeedMultiplier;
    const float walked = (p.x + 5) - right->transform().position().x;
    EXPECT_NEAR(walked, speed * 1.0f, 0.2f) << "a second of walking after the half-second search";
    EXPECT_FALSE(right->enemySpriteObject->transform().rotation().flipY) << "the art faces left";
    EXPECT_TRUE(left->enemySpriteObject->transform().rotation().flipY);

    game::GameManager::instance->isPlayerDead = true;
    const engine::Vec3 held = right->transform().position();
    h->StepSeconds(0.5f);
    EXPECT_NEAR(right->transform().position().x, held.x, 0.02f);
    game::GameManager::instance->isPlayerDead = false;
}

TEST_F(Enemy, KeepsItsFacingWithinATenthOfAUnit) {
    BasicEnemy* e = TakeOut("Droplet", {3, 0, 0});
    // Lets the first search finish. Otherwise it would put the player in the decoy's place as
    // target partway through.
    h->StepSeconds(0.6f);
    engine::GameObject* decoy = h->world().CreateObject("Decoy");
    e->SetTauntedBy(decoy);
    // The facing is measured from the sprite object, which may sit off the enemy's root, so the
    // decoy is placed relative to it.
    const engine::Vec3 s = e->enemySpriteObject->transform().position();
    for (float dx : {-0.05f, 0.1f}) {
        decoy->transform().SetPosition({s.x + dx, s.y, 0});
        const bool before = e->enemySpriteObject->transform().rotation().flipY;
        // Called directly with no step, so the enemy cannot walk and change the distance between
        // placing the decoy and the check. An offset of 0.1 still keeps the facing, while 0.2 to
        // the right flips it.
        e->SpriteFlip();
        EXPECT_EQ(e->enemySpriteObject->transform().rotation().flipY, before) << dx;
    }
    decoy->transform().SetPosition({s.x + 0.2f, s.y, 0});
    e->SpriteFlip();
    EXPECT_TRUE(e->enemySpriteObject->transform().rotation().flipY);
}

TEST_F(Enemy, TheFirstDecoyKeepsTheEnemyUntilItIsReleased) {
    BasicEnemy* e = TakeOut("Droplet");
    h->StepSeconds(0.6f);
    engine::GameObject* first = h->world().CreateObject("Decoy");
    engine::GameObject* second = h->world().CreateObject("Decoy");
    e->RemoveTaunt();
    EXPECT_EQ(e->target.Get(), player()) << "releasing an untaunted enemy changes nothing";
    e->SetTauntedBy(first);
    // A second taunt is ignored while the first one holds: it neither replaces the target nor
    // waits for its turn.
    e->SetTauntedBy(second);
    EXPECT_TRUE(e->IsTaunted());
    EXPECT_EQ(e->target.Get(), first);
    e->RemoveTaunt();
    EXPECT_FALSE(e->IsTaunted());
    // The player is the target again at once, without another half-second search.
    EXPECT_EQ(e->target.Get(), player());

    e->SetTauntedBy(second);
    // Does what a take-out does to a reused enemy, with the coefficient it already had, so the
    // taunt cannot carry over into the next life.
    e->ApplyBuff(e->lastAppliedBuffCoefficient);
    EXPECT_FALSE(e->IsTaunted()) << "a take-out drops the taunt";
}

TEST_F(Enemy, ATauntDuringTheFirstSearchGivesWayToThePlayerButStillCounts) {
    BasicEnemy* e = TakeOut("Droplet");
    h->Step();
    engine::GameObject* decoy = h->world().CreateObject("Decoy");
    // Set after one frame, while the search is still running. Its end overwrites the target with
    // the player but leaves the taunted state alone, so IsTaunted does not guarantee that the
    // target is the decoy.
    e->SetTauntedBy(decoy);
    h->StepSeconds(0.6f);
    EXPECT_EQ(e->target.Get(), player());
    EXPECT_TRUE(e->IsTaunted());
}

}  // namespace
