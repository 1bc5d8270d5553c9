// Real stage enemies against the player and the drop pools: a touch's contact damage ends when the
// touching enemy dies, freezes or goes back to its pool, and a slain enemy's gem and coin carry its
// own experience and currency values.
#include <algorithm>
#include <string>

#include "enemy_fixture.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pickups/exp_gem.hpp"
#include "game/pickups/orvel_collectable.hpp"
#include "game/player/player_take_damage.hpp"
#include "game/services.hpp"

namespace {
using game::BasicEnemy;
using game::ElementType;

class EnemyContact : public test::StageFixture {
protected:
    void SetUp() override {
        EnterStage();
        game::SharedStats().damageResistanceRate = 0;
        gm().playerTakeDamage->knockbackDistance = 0;  // the toucher stays in touch
        gm().SetAutoAttack(false);
    }
    game::GameManager& gm() { return *game::GameManager::instance.Get(); }
    // A Droplet (native Undril) standing still on the player's contact trigger, hurting 10 a touch.
    BasicEnemy* Toucher() {
        const engine::Vec3 p = player()->transform().position();
        BasicEnemy* e = TakeOut("Droplet", p + engine::Vec3{0, 0.5f, 0});
        e->moveSpeedMultiplier = 0;
        e->attack = 10;
        e->maxHP = e->currentHP = 1000;
        e->gameObject()->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        return e;
    }
};

TEST_F(EnemyContact, ContactDamageEndsWhenTheTouchingEnemyDiesFreezesOrGoesBackToItsPool) {
    struct Case {
        const char* what;
        void (*end)(BasicEnemy*);
        float quietFor;  // seconds after which nothing more may have landed
    };
    const Case cases[] = {
        {"dies", [](BasicEnemy* e) { e->TakeDamage({e->currentHP * 10, ElementType::Physical, false, false}); }, 3.f},
        {"freezes", [](BasicEnemy* e) { e->TakeDamage({1, ElementType::Glacil, false, false}); }, 1.8f},
        {"goes back to its pool",
         [](BasicEnemy* e) { game::EnemyPoolManager::instance->ReturnToPool("Droplet", e->gameObject()); }, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm().currentHP = 1000;
        BasicEnemy* e = Toucher();
        h->StepSeconds(0.1f);
        ASSERT_FLOAT_EQ(gm().currentHP, 990.f) << "the touch hurts at once";
        h->StepSeconds(0.8f);  // the next tick is due 1 s after the touch
        c.end(e);
        h->StepSeconds(c.quietFor);
        EXPECT_FLOAT_EQ(gm().currentHP, 990.f) << "no tick after the touch ended";
        EXPECT_TRUE(gm().playerTakeDamage->damageCoroutines.empty());
        if (e->isFrozen) {
            h->StepSeconds(0.4f);  // thawed on the enemies' layer again: a new touch hurts at once
            EXPECT_FLOAT_EQ(gm().currentHP, 980.f);
        }
        if (e->gameObject()->activeSelf()) game::EnemyPoolManager::instance->ReturnToPool("Droplet", e->gameObject());
        h->Step(2);
    }
}

TEST_F(EnemyContact, ASlainEnemysGemCarriesItsDropExpAndItsCoinItsDropOrvel) {
    auto* drops = game::DropPoolManager::instance.Get();
    ASSERT_NE(drops, nullptr);
    struct Case {
        const char* type;
        float exp;
        int orvel;
    };
    // The authored values, and values no template ships, so the drop cannot be taking a default.
    const Case cases[] = {{"Droplet", 0, 0}, {"Sparkwisp", 0, 0}, {"Droplet", 7.5f, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BasicEnemy* e = TakeOut(c.type, player()->transform().position() + engine::Vec3{12, 0, 0});
        h->Step();
        const float exp = c.orvel ? c.exp : e->dropExp;
        const int orvel = c.orvel ? c.orvel : e->dropOrvel;
        e->dropExp = exp;
        e->dropOrvel = orvel;
        const auto gemsBefore = drops->GetAllActiveItemsOfType("ExpGem");
        const auto coinsBefore = drops->GetAllActiveItemsOfType("OrvelCollectable");
        e->TakeDamage({e->currentHP * 10, ElementType::Physical, false, false});
        for (int i = 0; i < 240 && e->gameObject()->activeSelf(); ++i) h->Step();
        ASSERT_FALSE(e->gameObject()->activeSelf()) << "back in its pool";
        // The drop this death handed out: the one that was not out before.
        auto fresh = [](const auto& before, const auto& after) -> engine::GameObject* {
            for (const auto& a : after)
                if (std::find(before.begin(), before.end(), a) == before.end()) return a.Get();
            return nullptr;
        };
        engine::GameObject* gem = fresh(gemsBefore, drops->GetAllActiveItemsOfType("ExpGem"));
        engine::GameObject* coin = fresh(coinsBefore, drops->GetAllActiveItemsOfType("OrvelCollectable"));
        ASSERT_TRUE(gem && coin);
        EXPECT_FLOAT_EQ(gem->GetComponent<game::ExpGem>()->expToAdd, exp);
        EXPECT_EQ(coin->GetComponent<game::OrvelCollectable>()->orvelToAdd, orvel);
        EXPECT_EQ(e->CalculateExpDrop(), exp);
        EXPECT_EQ(e->CalculateOrvelDrop(), orvel);
    }
}

}  // namespace
