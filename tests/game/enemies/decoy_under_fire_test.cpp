// The enemy side's hits on Tavia's decoy on the real stage, next to the same hits on the player: an
// archer's arrow, a damage zone and the large slime's blast each take their damage off whichever of
// the two they reach, through the real templates' colliders and layers.
#include <functional>
#include <string>

#include "engine/core/time.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "enemy_fixture.hpp"
#include "game/enemies/enemy_large_fyrel_slime.hpp"
#include "game/enemies/enemy_projectiles.hpp"
#include "game/enemies/neutral_damage.hpp"
#include "game/enemies/ranged_enemy.hpp"
#include "game/services.hpp"
#include "game/skills/autocast/taunt_summon.hpp"
#include "game/skills/autocast/tavia_bramblejack_auto_cast_skill.hpp"

namespace {
using game::ElementType;

class DecoyUnderFire : public test::StageFixture {
protected:
    void SetUp() override {
        game::SharedStats().selectedCharacterIndex = 4;  // Tavia, who sets decoys down
        EnterStage();
        auto* skill = player()->GetComponentInChildren<game::TaviaBramblejackAutoCastSkill>(true);
        ASSERT_TRUE(skill && skill->bramblejackPrefab);
        decoyPrefab = skill->bramblejackPrefab.Get();
        skill->gameObject()->SetActive(false);  // no decoys of her own in the way
        game::SharedStats().damageResistanceRate = 0;
        game::GameManager::instance.Get()->extraResistance = 0;
    }
    // A grown decoy whose trigger is centred on the point, with hit points to spare.
    game::TauntSummon* SetDownDecoy(engine::Vec3 centre) {
        engine::GameObject* go = h->world().Instantiate(decoyPrefab, centre - engine::Vec3{0, 0.6f, 0}, engine::Rotation{});
        auto* decoy = go->GetComponent<game::TauntSummon>();
        decoy->Initialize(1, 1, 1000, 60);
        h->StepSeconds(0.5f);  // grown in
        return decoy;
    }
    engine::GameObject* decoyPrefab = nullptr;
};

TEST_F(DecoyUnderFire, ArrowsZonesAndTheSlimesBlastHurtTheDecoyAsTheyHurtThePlayer) {
    game::GameManager& gm = *game::GameManager::instance.Get();
    // Each source hits the point and returns the damage it was authored to deal.
    const struct Source {
        const char* name;
        std::function<float(engine::Vec3)> fire;
    } sources[] = {
        {"an archer's arrow",
         [&](engine::Vec3 at) {
             game::BasicEnemy* archer = TakeOut("Bramblearcher", at + engine::Vec3{3, 0, 0});
             h->Step();
             archer->cannotMove = true;  // one arrow, ours
             static_cast<game::RangedEnemy*>(archer)->CreateProjectile({-1, 0}, 0);
             h->StepSeconds(1.f);
             archer->transform().SetPosition({60, 60, 0});
             return archer->attack;
         }},
        {"a damage zone",
         [&](engine::Vec3 at) {
             engine::GameObject* go = h->world().CreateObject("Zone");
             go->transform().SetPosition(at);
             auto* circle = go->AddComponent<engine::CircleCollider2D>();
             circle->SetIsTrigger(true);
             circle->SetRadius(0.6f);
             auto* zone = go->AddComponent<game::NeutralDamage>();
             zone->damageValue = 20;
             zone->damageElement = ElementType::Fyrel;
             h->StepSeconds(0.5f);
             engine::Destroy(go);
             return 20.f;
         }},
        {"the large slime's blast",
         [&](engine::Vec3 at) {
             // Below the point, near enough for the blast, too far for its body to touch.
             game::BasicEnemy* slime = TakeOut("Magmaslime", at - engine::Vec3{0, 2.2f, 0});
             h->Step();
             slime->cannotMove = true;
             const float blast = static_cast<game::EnemyLargeFyrelSlime*>(slime)
                                     ->explosionArea->GetComponent<game::NeutralDamage>()->damageValue;
             slime->TakeDamage({slime->currentHP, ElementType::Physical, false, false});
             for (int i = 0; i < 200 && slime->gameObject()->activeSelf(); ++i) h->Step();
             EXPECT_FALSE(slime->gameObject()->activeSelf()) << "the slime went back to its pool";
             return blast;
         }},
    };
    const engine::Vec3 feet = player()->transform().position();
    const engine::Vec3 playerCentre = feet + engine::Vec3{0, 0.3f, 0};
    const engine::Vec3 decoyCentre = feet + engine::Vec3{0, 9, 0};
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        gm.currentHP = 100;
        const float toPlayer = s.fire(playerCentre);
        EXPECT_GT(toPlayer, 0.f);
        EXPECT_FLOAT_EQ(gm.currentHP, 100 - toPlayer) << "the player";

        game::TauntSummon* decoy = SetDownDecoy(decoyCentre);
        engine::Ref<game::TauntSummon> alive = decoy;
        const float toDecoy = s.fire(decoyCentre);
        ASSERT_TRUE(alive);
        EXPECT_FLOAT_EQ(decoy->currentHealth, 1000 - toDecoy) << "the decoy";
        engine::Destroy(decoy->gameObject());
        h->Step();
    }
    for (auto* arrow : h->world().FindObjectsOfType<game::EnemyProjectiles>())
        EXPECT_FALSE(arrow->gameObject()->Alive()) << "every arrow ended on its hit";
}

}  // namespace
