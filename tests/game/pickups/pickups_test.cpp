// The gem, coin and super magnet on the real stage: arming, the pull through the character's magnet
// area, payment, tints, the super magnet's pop-in and pull-all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pickups/exp_gem.hpp"
#include "game/pickups/orvel_collectable.hpp"
#include "game/pickups/s_magnet_collectable.hpp"
#include "game/player/player_movement_controller.hpp"
#include "../stage_fixture.hpp"

namespace {
using game::DropPoolManager;
using game::ExpGem;

// Each test takes drops from the stage's own pools, steps the harness clock and then reads the run
// manager's totals, the pool counts or the audio play count. Drops placed at Far lie outside the
// character's magnet area, so they move only when a test pulls them by hand. Time matters
// throughout: a drop is unarmed for its first 0.1 s, and a pull needs further steps to arrive.
class Pickups : public test::GameStage {
protected:
    Pickups() {
        gm().availableSkills.clear();  // level-ups pay instead of stopping time
    }
    DropPoolManager& drops() { return *DropPoolManager::instance.Get(); }
    engine::Vec3 Character() { return gm().playerMovementController->transform().position(); }
    // Pooled gems are reused, so the worth is set after every hand-out; otherwise a gem could
    // still carry the amount from its last use.
    ExpGem* Gem(engine::Vec3 at, float exp) {
        auto* gem = drops().GetFromPoolOrCreate("ExpGem", at)->GetComponent<ExpGem>();
        gem->SetExpAndColor(exp);
        return gem;
    }
    engine::Vec3 Far() { return Character() + engine::Vec3{8, 0, 0}; }
};

TEST_F(Pickups, GemsTakeTheTintOfTheirWorth) {
    struct Case {
        float exp;
        int tint;
    };
    // Both limits belong to the lower tint: 3 is still tint 1 and 10 still tint 2, while 3.5 and
    // 10.01 fall just past them.
    const Case cases[] = {{3.f, 1}, {3.5f, 2}, {10.f, 2}, {10.01f, 3}};
    for (const Case& c : cases) {
        ExpGem* gem = Gem(Far(), c.exp);
        const engine::Color expected = c.tint == 1 ? gem->lv1Color : c.tint == 2 ? gem->lv2Color : gem->lv3Color;
        EXPECT_TRUE(gem->gameObject()->GetComponent<engine::SpriteRenderer>()->color == expected) << c.exp;
    }
}

TEST_F(Pickups, AGemInTheMagnetAreaArmsFliesToTheCharacterAndPaysOnce) {
    h->Step(2);
    // About 0.58 units from the character, close enough for the magnet area to start the pull
    // without a call to MoveToPlayer.
    ExpGem* gem = Gem(Character() + engine::Vec3{0.5f, 0.3f, 0}, 5.f);
    h->Step();
    EXPECT_FALSE(gem->cd2D->enabled()) << "no pickup reacts in its first 0.1 s";
    EXPECT_TRUE(gem->gameObject()->activeSelf());
    // 25 steps of 0.02 s, enough for the rest of the arming delay and the flight.
    h->StepSeconds(0.5f, 0.02f);
    EXPECT_FALSE(gem->gameObject()->activeSelf()) << "collected and given back";
    EXPECT_FLOAT_EQ(gm().currentExp, 5.f);
    EXPECT_EQ(drops().ActiveCount("ExpGem"), 0u);
}

TEST_F(Pickups, AGemPulledTwiceInFlightPaysOncePlaysOnceAndGoesBack) {
    h->Step(2);
    ExpGem* gem = Gem(Far(), 5.f);
    h->Step(2);
    auto* audio = engine::AudioSystem::Get();
    // The count runs for the whole stage, so only the difference from here belongs to this gem.
    const uint64_t plays = audio->playCount();
    gem->MoveToPlayer();
    gem->MoveToPlayer();  // a second pull in flight pays nothing more
    h->StepSeconds(0.2f, 0.02f);
    EXPECT_FLOAT_EQ(gm().currentExp, 5.f);
    EXPECT_EQ(audio->playCount() - plays, 1u);
    EXPECT_FALSE(gem->gameObject()->activeSelf());
}

TEST_F(Pickups, TheSuperMagnetPullsEveryGemAndCoinButNoOtherMagnet) {
    h->Step(2);
    for (int i = 0; i < 5; ++i) Gem(Far() + engine::Vec3{0, static_cast<float>(i), 0}, 1.f);
    auto* coin = drops().GetFromPoolOrCreate("OrvelCollectable", Far())->GetComponent<game::OrvelCollectable>();
    coin->orvelToAdd = 7;
    h->Step(2);
    Gem(Far(), 1.f);  // not armed yet: pulled all the same
    // Both magnets are out before the pull, so the one left behind shows that the pull skips its
    // own kind.
    auto* other = drops().GetFromPoolOrCreate("SMagnetCollectable", Far())->GetComponent<game::SMagnetCollectable>();
    auto* magnet = drops().GetFromPoolOrCreate("SMagnetCollectable", Far())->GetComponent<game::SMagnetCollectable>();
    h->Step(2);
    magnet->CollectMagnet();
    h->StepSeconds(0.3f, 0.02f);
    // Five armed gems and the unarmed one, each worth 1.
    EXPECT_FLOAT_EQ(gm().currentExp, 6.f);
    EXPECT_EQ(gm().currentHeldOrvel, 7);
    EXPECT_EQ(drops().ActiveCount("ExpGem"), 0u);
    EXPECT_TRUE(other->gameObject()->activeSelf());
    EXPECT_FALSE(magnet->gameObject()->activeSelf());
}

TEST_F(Pickups, ASuperMagnetPopsInFromItsSecondHandOutOn) {
    h->Step(2);
    auto* magnet = drops().GetFromPoolOrCreate("SMagnetCollectable", Far())->GetComponent<game::SMagnetCollectable>();
    h->Step(2);
    EXPECT_EQ(magnet->transform().localScale().x, 1.f) << "the first hand-out shows as the template looks";
    drops().ReturnToPool("SMagnetCollectable", magnet->gameObject());
    // The pool hands out its oldest copy first: take until this one comes back.
    engine::GameObject* again = nullptr;
    // The given-back copy queues behind the idle ones: with a pool of four, three come first and
    // it returns on the fourth take. The check before each take stops the loop there, and the
    // limit of 8 ends it if the copy never comes.
    for (int i = 0; i < 8 && again != magnet->gameObject(); ++i)
        again = drops().GetFromPoolOrCreate("SMagnetCollectable", Far() + engine::Vec3{0, 2, 0});
    ASSERT_EQ(again, magnet->gameObject());
    // Read before any step, so the small scale and zero alpha below must be set during the
    // hand-out itself.
    const float y0 = magnet->transform().position().y;
    EXPECT_FLOAT_EQ(magnet->transform().localScale().x, 0.1f);
    EXPECT_EQ(magnet->sprite->color.a, 0.f);
    h->StepSeconds(0.2f, 0.02f);
    EXPECT_LT(magnet->transform().position().y, y0) << "bouncing down";
    // 0.8 s after the hand-out in total, by which time the pop-in has ended and the resting values
    // are back.
    h->StepSeconds(0.6f, 0.02f);
    EXPECT_FLOAT_EQ(magnet->transform().position().y, y0);
    EXPECT_FLOAT_EQ(magnet->transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(magnet->sprite->color.a, 1.f);
}

TEST_F(Pickups, NothingIsPickedUpAfterDeathNotEvenAPullAlreadyInFlight) {
    struct Case {
        const char* what;
        bool coin;
        bool diesInFlight;  // the pull starts before the death, else after it
    };
    const Case cases[] = {{"gem pulled after death", false, false},
                          {"gem in flight at death", false, true},
                          {"coin pulled after death", true, false},
                          {"coin in flight at death", true, true}};
    h->Step(2);
    auto* audio = engine::AudioSystem::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four cases share one stage, so the death left by the previous case is undone first.
        gm().isPlayerDead = false;
        game::CollectablePickup* pickup = nullptr;
        if (c.coin) {
            auto* coin = drops().GetFromPoolOrCreate("OrvelCollectable", Far())->GetComponent<game::OrvelCollectable>();
            coin->orvelToAdd = 3;
            pickup = coin;
        } else {
            pickup = Gem(Far(), 5.f);
        }
        h->StepSeconds(0.2f, 0.02f);  // armed
        const int held = gm().currentHeldOrvel;
        const std::string shown = gm().orvelCount->text();
        const uint64_t plays = audio->playCount();
        if (c.diesInFlight) pickup->MoveToPlayer();
        gm().isPlayerDead = true;
        // Runs in every case: for a drop already in flight it is a second pull, now after the
        // death.
        pickup->MoveToPlayer();
        h->StepSeconds(0.3f, 0.02f);
        EXPECT_EQ(gm().currentHeldOrvel, held);
        EXPECT_EQ(gm().orvelCount->text(), shown);
        EXPECT_EQ(gm().currentExp, 0.f);
        const auto recent = audio->RecentPlays();
        // Looks only at plays made since the baseline, taken from the end of the list. The smaller
        // of the two counts is used because the list may hold fewer entries than were played, and
        // stepping back further would pass its beginning.
        const size_t fresh = std::min<size_t>(recent.size(), audio->playCount() - plays);
        EXPECT_EQ(std::count_if(recent.end() - static_cast<std::ptrdiff_t>(fresh), recent.end(),
                                [](const auto& p) { return p.clip == "expGainSound" || p.clip == "orvelGainSound"; }),
                  0)
            << "no pickup sound";
        EXPECT_TRUE(pickup->gameObject()->activeSelf()) << "it stays out";
    }
}

TEST_F(Pickups, APullInFlightWhenTheGemGoesBackDoesNotCollectItsNextAppearance) {
    h->Step(2);
    ExpGem* gem = Gem(Far(), 5.f);
    h->Step(2);
    gem->MoveToPlayer();
    drops().ReturnToPool("ExpGem", gem->gameObject());  // given back mid-flight (a scene change, a stray call)
    engine::GameObject* again = nullptr;
    // A pool of 300 gems brings this one back on the 300th take; a pool larger than 400 would need
    // a higher limit.
    for (int i = 0; i < 400 && again != gem->gameObject(); ++i) again = drops().GetFromPoolOrCreate("ExpGem", Far());
    ASSERT_EQ(again, gem->gameObject());
    const engine::Vec3 placed = gem->transform().position();
    h->StepSeconds(0.2f, 0.02f);
    EXPECT_TRUE(gem->gameObject()->activeSelf());
    EXPECT_EQ(gm().currentExp, 0.f);
    // Far is offset along x alone, so a leftover pull towards the character would show in this
    // coordinate.
    EXPECT_EQ(gem->transform().position().x, placed.x) << "the old pull no longer drags it";
}

}  // namespace
