// Damage zones and the large fire slime on the real stage: a zone hurts the player and enemies (five
// times, in its element) on entry only; the slime's death switches its blast on, its return off.
#include "engine/physics/circle_collider2d.hpp"
#include "enemy_fixture.hpp"
#include "game/enemies/enemy_large_fyrel_slime.hpp"
#include "game/enemies/neutral_damage.hpp"
#include "game/enemies/on_enemy_die_event.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace {
using game::ElementType;

class Zone : public test::StageFixture {
protected:
    void SetUp() override { EnterStage(); }
    engine::GameObject* MakeZone(engine::Vec3 at, float value, ElementType element) {
        engine::GameObject* go = h->world().CreateObject("Zone");
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* circle = go->AddComponent<engine::CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(0.8f);
        auto* zone = go->AddComponent<game::NeutralDamage>();
        zone->damageValue = value;
        zone->damageElement = element;
        return go;
    }
};

TEST_F(Zone, HurtsThePlayerAndEnemiesOnEntryOnly) {
    ShieldPlayer();
    game::GameManager& gm = *game::GameManager::instance.Get();
    gm.currentHP = 100;
    const engine::Vec3 p = player()->transform().position();
    game::BasicEnemy* e = TakeOut("Thornbeetle", {p.x + 6, p.y, 0});
    h->Step();
    e->cannotMove = true;
    const float hp = e->currentHP;
    engine::GameObject* onPlayer = MakeZone({p.x, p.y + 0.3f, 0}, 20, ElementType::Fyrel);
    engine::GameObject* onEnemy = MakeZone({p.x + 6, p.y + 0.4f, 0}, 20, ElementType::Fyrel);
    onPlayer->SetActive(true);
    onEnemy->SetActive(true);
    h->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(gm.currentHP, 80.f);
    EXPECT_FLOAT_EQ(e->currentHP, hp - 100) << "five times, in the zone's element";
    h->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(e->currentHP, hp - 100) << "staying inside hurts no more";
    // Out and in again: hurt again.
    onEnemy->SetActive(false);
    onEnemy->SetActive(true);
    h->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(e->currentHP, hp - 200);
}

TEST_F(Zone, ATargetWithoutItsComponentOrARelayWithoutItsEnemyIsSkipped) {
    for (const char* tag : {"Enemy", "PlayerSummon"}) {
        engine::GameObject* bare = h->world().CreateObject("Bare");
        bare->SetTag(tag);
        bare->transform().SetPosition({20, 20, 0});
        bare->AddComponent<engine::Rigidbody2D>();
        bare->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    }
    MakeZone({20, 20, 0}, 20, ElementType::Fyrel)->SetActive(true);
    h->StepSeconds(0.2f);  // nothing to hurt, nothing breaks
    game::OnEnemyDieEvent relay;
    relay.OnEnemyDie();
    relay.StartExplosion();
}

TEST_F(Zone, TheSlimesBlastIsOnFromItsDeathAndOffAtItsReturn) {
    engine::GameObject* go = pools().GetFromPool("Magmaslime", {8, 4, 0}, {}, 1);
    ASSERT_TRUE(go);
    auto* slime = go->GetComponent<game::EnemyLargeFyrelSlime>();
    ASSERT_TRUE(slime && slime->explosionArea);
    h->Step();
    EXPECT_FALSE(slime->explosionArea->activeSelf());
    game::BasicEnemy* neighbour = TakeOut("Thornbeetle", {8.5f, 4.2f, 0});
    h->Step();
    neighbour->cannotMove = slime->cannotMove = true;
    const float hp = neighbour->currentHP;
    slime->TakeDamage({slime->currentHP, ElementType::Physical, false, false});
    h->Step(3);
    EXPECT_TRUE(slime->explosionArea->activeSelf()) << "the death clip's first event";
    h->Step(3);  // the touch is reported a step or two after the blast is switched on
    EXPECT_LT(neighbour->currentHP, hp) << "the blast burns its neighbours";
    for (int i = 0; i < 120 && go->activeSelf(); ++i) h->Step();
    ASSERT_FALSE(go->activeSelf());
    EXPECT_FALSE(slime->explosionArea->activeSelf()) << "fielded again, it starts without its blast";

    // Without an area it dies and returns all the same.
    slime->explosionArea = nullptr;
    ASSERT_EQ(pools().GetFromPool("Magmaslime", {8, 4, 0}, {}, 1) != nullptr, true);
}

}  // namespace
