// The melee and ranged normal attacks: extra slashes by count (and fewer authored than asked), the slash
// hitting and pushing what it touches, the special-projectile sequence (side projectiles counted), side
// projectiles (and more asked than there are spawn points), the launch at full speed before the ramp,
// pass limits, hits without cooldown or exception for resisted enemies, the lifetime fade, a stop during
// the speed ramp, the projectiles' pool, and the projectile errors.
#include "attack_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/player/attack/player_melee_att.hpp"
#include "game/player/attack/player_normal_ranged_projectile.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/attack/slash_activation.hpp"

namespace attack_test {
namespace {

using engine::LogLevel;

class Melee : public Stage {
protected:
    // With critical hits off, damage is a plain product that a test can compare exactly.
    Melee() : Stage(0) { stats().critRate = 0; }
    game::PlayerMeleeAtt& melee() { return *player().gameObject()->GetComponentInChildren<game::PlayerMeleeAtt>(); }
    game::SlashActivation& slash() { return *melee().mainSlashActivation.Get(); }
    // Reads each extra slash's own switch, so the count does not depend on whether the main slash
    // above it is on.
    int ActiveExtras() {
        int n = 0;
        for (auto& e : slash().extraAttacks) n += e->activeSelf() ? 1 : 0;
        return n;
    }
    // Gives the next AddAttackCount call a clean start, so that the extras counted after it are
    // the ones it switched on.
    void HideExtras() {
        for (auto& e : slash().extraAttacks) e->SetActive(false);
    }
};

TEST_F(Melee, TheSlashAddsAsManyExtraSlashesAsAskedAndNoneForAnOutOfRangeCount) {
    // Amounts outside 0 to 3 are not clamped: 5 shows none rather than three, and -1 shows none as
    // well.
    const struct {
        int amount, shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 0}, {-1, 0}};
    for (auto c : cases) {
        melee().extraAttackAmount = c.amount;
        slash().AddAttackCount();
        EXPECT_EQ(ActiveExtras(), c.shown) << "amount " << c.amount;
        HideExtras();
    }
    // The animation reaches the event on its own.
    melee().extraAttackAmount = 2;
    // Here the test does not call AddAttackCount itself. By 0.15 s the event has shown both
    // extras, and by 0.55 s in all the slashes have switched themselves off.
    melee().ClickToAttack(false);
    h->StepSeconds(0.15f);
    EXPECT_EQ(ActiveExtras(), 2);
    h->StepSeconds(0.4f);
    EXPECT_EQ(ActiveExtras(), 0) << "extra slashes end through their own animation";
    EXPECT_FALSE(slash().gameObject()->activeSelf()) << "and so does the main slash";
}

TEST_F(Melee, MoreExtraSlashesThanAuthoredShowWhatThereIsAndWarnOnce) {
    engine::log::Capture log;
    // Leaves two extras, so asking for three is a valid amount that still cannot be met in full.
    slash().extraAttacks.pop_back();
    melee().extraAttackAmount = 3;
    slash().AddAttackCount();
    EXPECT_EQ(ActiveExtras(), 2);
    HideExtras();
    // The same shortage a second time must add no further warning, which is why the count below
    // stays at 1.
    slash().AddAttackCount();
    EXPECT_EQ(log.Count(LogLevel::Warning, "extra slashes"), 1);
}

TEST_F(Melee, TheSlashHitsWhatItTouchesOnEveryAttackAndAlwaysPushesIt) {
    stats().baseAttack = 20;
    RecordingEnemy* e = SpawnEnemy(melee().transform().position().xy() + engine::Vec2{1.2f, 0}, 1.f);
    RecordingEnemy* resisted = SpawnEnemy(melee().transform().position().xy() + engine::Vec2{1.2f, 0.8f}, 1.f);
    resisted->isInterruptionResisted = true;
    // The start positions are read after a frame has passed, so a shift on spawning is not taken
    // for a push.
    h->Step();
    const float startX = e->transform().position().x;
    const engine::Vec2 resistedAt = resisted->transform().position().xy();
    // Isvel's shipped slash asks for the enemy's knock-back state (attacks.json); one that does not
    // must push all the same.
    slash().shouldKnockBack = false;
    melee().ClickToAttack(false);  // to the right, the start direction
    h->StepSeconds(0.3f);
    ASSERT_EQ(e->hits.size(), 1u);
    // With a base attack of 20, a multiplier of 1.5 would give exactly 30.
    EXPECT_FLOAT_EQ(e->hits[0].damage, 20.f * slash().damageMultiplier);
    EXPECT_FALSE(e->hits[0].knockBack) << "this slash does not ask for the enemy's knock-back state";
    EXPECT_GT(e->transform().position().x, startX + 0.3f) << "but pushes anyway";
    EXPECT_TRUE(resisted->hits.empty());
    // The small tolerance allows for physics settling, well below the 0.3 units demanded of the
    // pushed enemy.
    EXPECT_LT((resisted->transform().position().xy() - resistedAt).Length(), 0.05f);

    // No cooldown: the next slash that reaches it hits again.
    e->transform().SetPosition({melee().transform().position().x + 1.2f, melee().transform().position().y, 0});
    // With the 0.3 s before it, this makes 0.9 s since the first click, so the first slash is over
    // and the second hit can only come from the new one.
    h->StepSeconds(0.6f);
    melee().ClickToAttack(false);
    h->StepSeconds(0.2f);
    EXPECT_EQ(e->hits.size(), 2u);
}

class Ranged : public Stage {
protected:
    Ranged() : Stage(1) {}
    game::PlayerRangedAtt& ranged() { return *player().gameObject()->GetComponentInChildren<game::PlayerRangedAtt>(); }
    // Goes straight to FireProjectile, past the click and its interval, so a test may fire several
    // times in one frame. The shot starts 30 units above the player and flies right at speed 5,
    // far from the enemies the tests place at the player's height, so hits come only from the
    // tests' own OnTriggerEnter2D calls.
    game::PlayerNormalRangedProjectile* Fire(int passLimit = 1) {
        return ranged().FireProjectile(playerPos() + engine::Vec2{0, 30}, {1, 0}, 5, 1, 1, passLimit);
    }
    // Searches within the name instead of comparing it whole, so a suffix added to a copy's name
    // does no harm.
    static bool IsSpecial(const game::PlayerNormalRangedProjectile* p) {
        return p->gameObject()->name().find("Special") != std::string::npos;
    }
    int LiveProjectiles() {
        int n = 0;
        for (auto* p : h->world().FindObjectsOfType<game::PlayerNormalRangedProjectile>()) n += p ? 1 : 0;
        return n;
    }
    engine::Collider2D* ColliderOf(RecordingEnemy* e) { return e->gameObject()->GetComponent<engine::Collider2D>(); }
};

TEST_F(Ranged, EveryThirdProjectileIsTheSpecialOneAndASingleTemplateIsNeverCounted) {
    std::string sequence;
    // Six shots make two full rounds: the third brings the count to 3, fires the special one and
    // sets the count back to 0.
    for (int i = 0; i < 6; ++i) sequence += IsSpecial(Fire()) ? 'S' : 'N';
    EXPECT_EQ(sequence, "NNSNNS");

    ranged().projectilePrefabs.pop_back();
    // Starting at 1, a running count would reach 3 on the second of these four shots. It must
    // still be 1 afterwards.
    ranged().currentRangedAttackCount = 1;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(IsSpecial(Fire()));
    EXPECT_EQ(ranged().currentRangedAttackCount, 1);
}

TEST_F(Ranged, SideProjectilesFlyOutwardAtReducedSizeAndNeverPastTheSpawnPoints) {
    engine::log::Capture log;
    // Fired includes the main projectile: 4 sides give 5, and 7 sides also give 5 because there
    // are four side spawn points.
    const struct {
        int amount, fired;
    } cases[] = {{0, 1}, {2, 3}, {4, 5}, {7, 5}};
    for (auto c : cases) {
        ranged().extraAttackAmount = c.amount;
        const int before = ranged().firedCount();
        ranged().ClickToAttack(false);
        EXPECT_EQ(ranged().firedCount() - before, c.fired) << "amount " << c.amount;
        h->StepSeconds(0.6f);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "side projectiles"), 1);

    // Two sides: they leave at +-20 degrees and at 0.6 of the size.
    for (auto* p : h->world().FindObjectsOfType<game::PlayerNormalRangedProjectile>()) engine::Destroy(p->gameObject());
    h->Step();
    ranged().extraAttackAmount = 2;
    ranged().ClickToAttack(false);
    int sides = 0;
    for (auto* p : h->world().FindObjectsOfType<game::PlayerNormalRangedProjectile>()) {
        const float angle = p->transform().rotation().z;
        // The main projectile is told from the sides by its angle, as it flies straight along the
        // start direction at 0 degrees.
        if (std::fabs(angle) < 1e-3f) {
            EXPECT_FLOAT_EQ(p->transform().localScale().x, ranged().attackSize);
        } else {
            EXPECT_NEAR(std::fabs(angle), 20.f, 1e-2f);
            EXPECT_FLOAT_EQ(p->transform().localScale().x, ranged().attackSize * 0.6f);
            EXPECT_FLOAT_EQ(p->damageMultiplier, ranged().damageMultiplier * 0.6f);
            ++sides;
        }
    }
    // Without this count the loop would pass even if no side projectile had been fired.
    EXPECT_EQ(sides, 2);
}

TEST_F(Ranged, AProjectileStopsAtItsPassLimitAndStaysStoppedDuringItsRamp) {
    // A limit of 0 behaves as 1, since the projectile stops only after a hit has been counted.
    // With 3, enemies 1 to 3 are hit and the fourth is not.
    const struct {
        int limit, stopsAt;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}};
    for (auto c : cases) {
        game::PlayerNormalRangedProjectile* p = Fire(c.limit);
        engine::Collider2D* col = p->col.Get();
        for (int i = 1; i <= 4; ++i) {
            RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{50.f + i, 0});
            // The trigger is called by hand, so this check stands in for the physics, which
            // reports no contact for a disabled collider.
            if (col->enabled()) p->OnTriggerEnter2D(ColliderOf(e));
            const bool stopped = i >= c.stopsAt;
            EXPECT_EQ(!col->enabled(), stopped) << "limit " << c.limit << ", enemy " << i;
            EXPECT_EQ(e->hits.size(), i <= c.stopsAt ? 1u : 0u);
            e->gameObject()->SetActive(false);
        }
        // Stopped within the 0.4 s ramp: the ramp no longer sets a speed.
        h->Step(3);
        EXPECT_EQ(p->rb->velocity(), (engine::Vec2{0, 0})) << "limit " << c.limit;
    }
}

TEST_F(Ranged, AProjectileThatReachesNobodyFadesAfterItsLifetimeStillHittingAndIsGone) {
    game::PlayerNormalRangedProjectile* p = Fire();
    // A Ref, unlike a plain pointer, tells the test whether the object still exists, which
    // separates switched off from destroyed.
    engine::Ref<engine::GameObject> go = p->gameObject();
    const float life = p->lifeTime;
    // The checks fall 0.1 s before the lifetime ends, 0.02 s after it and 0.42 s after it: still
    // flying, stopped but fading, and put away.
    h->StepSeconds(life - 0.1f);
    EXPECT_GT(p->rb->velocity().Length(), 1.f);
    h->StepSeconds(0.12f);
    ASSERT_TRUE(go);
    EXPECT_EQ(p->rb->velocity(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(p->col->enabled()) << "the collider stays on while it fades";
    RecordingEnemy* late = SpawnEnemy(playerPos() + engine::Vec2{50, 0});
    p->OnTriggerEnter2D(ColliderOf(late));
    EXPECT_EQ(late->hits.size(), 1u);
    h->StepSeconds(0.4f);
    ASSERT_TRUE(go);
    EXPECT_FALSE(go->activeSelf()) << "the fade's last event puts it away, to be fired again";
}

// A volley makes no object: every projectile is one of the copies made with the attack, and one whose
// fade ended is fired again as a new one (collider on, nothing hit yet, its colour back, flying at full
// speed), hitting as the first flight did. A pool that runs dry makes one more copy.
TEST_F(Ranged, ProjectilesAreFiredFromCopiesMadeWithTheAttackAndFlyAgainAsNew) {
    stats().critRate = 0;
    auto everyCopy = [&] { return h->world().FindObjectsOfType<game::PlayerNormalRangedProjectile>(true).size(); };
    const size_t made = everyCopy();
    // The pool size counts per template, so a size of 10 would mean 20 copies for the two.
    EXPECT_EQ(made, size_t(2 * ranged().projectilePoolSize)) << "both templates' copies, made up front";
    ranged().projectilePrefabs.pop_back();  // the normal one only
    game::PlayerNormalRangedProjectile* first = Fire(1);
    const engine::Color colour = first->gameObject()->GetComponent<engine::SpriteRenderer>()->color;
    RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{50, 0});
    // With a pass limit of 1 this single hit stops the projectile and starts its fade.
    first->OnTriggerEnter2D(ColliderOf(e));
    ASSERT_FALSE(first->col->enabled());
    h->StepSeconds(0.4f);  // the fade runs out
    ASSERT_FALSE(first->gameObject()->activeSelf());
    // The idle copy keeps its faded colour, so the next firing has to restore it.
    EXPECT_LT(first->gameObject()->GetComponent<engine::SpriteRenderer>()->color.a, 0.1f) << "faded out";

    game::PlayerNormalRangedProjectile* again = Fire(1);
    // Getting the same object back is what gives the checks below their meaning: anything left
    // over from the first flight would show on it.
    ASSERT_EQ(again, first);
    EXPECT_TRUE(again->col->enabled());
    EXPECT_EQ(again->enemiesHit, 0);
    EXPECT_FALSE(again->isStopped());
    EXPECT_EQ(again->rb->velocity(), (engine::Vec2{5, 0}));
    EXPECT_EQ(again->gameObject()->GetComponent<engine::SpriteRenderer>()->color, colour);
    // The same enemy again: a hit remembered from the first flight must not block this one.
    again->OnTriggerEnter2D(ColliderOf(e));
    EXPECT_EQ(e->hits.size(), 2u);
    EXPECT_EQ(everyCopy(), made);

    // The idle copies go first, then each further shot makes one: with 3 idle, five shots add two
    // copies.
    const size_t idle = ranged().IdleProjectiles(ranged().projectilePrefabs[0].Get());
    for (size_t i = 0; i < idle + 2; ++i) ASSERT_NE(Fire(1), nullptr);
    EXPECT_EQ(everyCopy(), made + 2);
}

TEST_F(Ranged, MissingOrTooManyTemplatesAreLoggedAndTheIntervalStillRuns) {
    engine::log::Capture log;
    // A copy of the list, kept because the next line empties the original and the templates are
    // needed again below.
    auto templates = ranged().projectilePrefabs;
    ranged().projectilePrefabs.clear();
    ranged().ClickToAttack(false);
    EXPECT_TRUE(log.Has(LogLevel::Error, "No projectile prefabs assigned!"));
    // An attack that fired nothing still uses up its turn.
    EXPECT_FALSE(ranged().canDoNextAttack);
    // The third entry repeats the first, since it is the number of templates that is refused.
    ranged().projectilePrefabs = {templates[0], templates[1], templates[0]};
    const int count = ranged().currentRangedAttackCount;
    EXPECT_EQ(Fire(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "More than 2 projectile prefabs are assigned. Only 1 or 2 are supported."));
    // A refused shot must not advance the count, or the special projectile would come early
    // afterwards.
    EXPECT_EQ(ranged().currentRangedAttackCount, count);
}

TEST_F(Ranged, WithTwoSideProjectilesEveryAttackFiresOneSpecialAlwaysTheSecondSideOne) {
    // The count runs per projectile, side ones included: main, side 1, side 2 are counts 1, 2, 3.
    ranged().extraAttackAmount = 2;
    // Three projectiles per attack fit the round of three exactly, so the special one keeps its
    // place. With one side projectile it would wander: the main one in the second attack, the side
    // one in the third.
    ranged().currentRangedAttackCount = 0;
    for (int attack = 0; attack < 3; ++attack) {
        // The last volley is removed first, so specials counts this attack's projectiles only.
        for (auto* p : h->world().FindObjectsOfType<game::PlayerNormalRangedProjectile>()) engine::Destroy(p->gameObject());
        h->Step();
        ranged().ClickToAttack(false);  // to the right: side 1 at +20 degrees, side 2 at -20
        int specials = 0;
        for (auto* p : h->world().FindObjectsOfType<game::PlayerNormalRangedProjectile>()) {
            if (!IsSpecial(p)) continue;
            ++specials;
            EXPECT_NEAR(p->transform().rotation().z, -20.f, 1e-2f) << "attack " << attack;
        }
        EXPECT_EQ(specials, 1) << "attack " << attack;
        EXPECT_EQ(ranged().currentRangedAttackCount, 0);
    }
}

TEST_F(Ranged, AProjectileLeavesAtFullSpeedThenRampsUpFromATenthAndTakesTheProtagonistsElement) {
    stats().travellerCurrentElement = game::ElementType::Glacil;
    game::PlayerNormalRangedProjectile* p = Fire();
    // The copies were made with the attack, before the element was set, so it has to be taken at
    // firing.
    EXPECT_EQ(p->attackElement, game::ElementType::Glacil) << "Kasrin's arrows take the element when they are made";
    EXPECT_EQ(p->rb->velocity(), (engine::Vec2{5, 0})) << "the physics steps of the firing frame run at full speed";
    h->Step();
    // A tenth of 5 is 0.5, and one frame of the ramp lifts the speed only a little above that.
    const float ramped = p->rb->velocity().Length();
    EXPECT_GT(ramped, 0.5f);
    EXPECT_LT(ramped, 1.5f) << "from the next frame the ramp starts near a tenth";
    // With the frame before it, this passes the end of the 0.4 s ramp, so the speed is back at the
    // full 5.
    h->StepSeconds(0.45f);
    EXPECT_NEAR(p->rb->velocity().Length(), 5.f, 1e-4f);
}

TEST_F(Ranged, AProjectileHitsInterruptionResistedEnemiesAndTheSameEnemyAgainWithoutACooldown) {
    stats().critRate = 0;
    // A limit of 3 leaves one hit over, so the collider must still be on after two.
    game::PlayerNormalRangedProjectile* p = Fire(3);
    RecordingEnemy* e = SpawnEnemy(playerPos() + engine::Vec2{50, 0});
    e->isInterruptionResisted = true;
    p->OnTriggerEnter2D(ColliderOf(e));
    // The same enemy in the same frame counts again. Unlike the melee slash, the projectile does
    // not spare a resisted enemy.
    p->OnTriggerEnter2D(ColliderOf(e));
    ASSERT_EQ(e->hits.size(), 2u);
    EXPECT_FALSE(e->hits[0].knockBack) << "the normal arrow asks for no knock-back";
    EXPECT_TRUE(p->col->enabled()) << "two of its three hits";
}

}  // namespace
}  // namespace attack_test
