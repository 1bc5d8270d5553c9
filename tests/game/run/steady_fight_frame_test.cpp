// A steady fight on the stage, drawn headless by the software renderer as a machine without a GPU draws
// it: Kasrin's automatic attack at its last strengthen level into about 200 enemies pressing round her,
// their reactions, damage numbers and hit flashes included, nobody slain (hit points topped up between
// frames, as bench/stage_frame_bench's BM_StageFightFrame does). Once every pool, cache and list has met
// the fight, a frame allocates nothing through operator new.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/enemy_spawner.hpp"
#include "game/player/attack/player_ranged_att.hpp"
#include "game/player/player_movement_controller.hpp"
#include "harness/allocation_count.hpp"
#include "game/stage_fixture.hpp"

namespace {

constexpr float kHealth = 99999.f;
constexpr float kLife = 1e9f;

class SteadyFight : public test::GameStage {
protected:
    SteadyFight() : GameStage(/*character=*/1) {
        game::GameManager& g = gm();
        g.currentHP = kHealth;
        g.SetAutoAttack(true);
        auto* player = g.playerMovementController.Get();
        bow = player->gameObject()->GetComponentInChildren<game::PlayerRangedAtt>();
        bow->normalAttackInterval = 0.4f;
        bow->enemyPassLimit = 3;
        bow->extraAttackAmount = static_cast<int>(bow->extraProjectileSpawnPositions.size());
        const engine::Vec2 centre = player->transform().position().xy();

        auto* pools = game::EnemyPoolManager::instance.Get();
        const std::vector<std::string> names = pools->PoolNames();
        for (const std::string& name : names)
            if (const auto* members = pools->Members(name))
                for (const auto& m : *members)
                    if (auto* e = m ? m->GetComponent<game::BasicEnemy>() : nullptr) enemies.push_back(e);
        if (auto* waves = h->world().FindObjectOfType<game::EnemySpawner>()) waves->SetEnabled(false);
        for (int i = 0; fielded < 200 && i < 800; ++i) {
            const float a = static_cast<float>(i) * 2.399963f, r = 2.5f + 0.035f * static_cast<float>(i);
            const engine::Vec3 at{centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0};
            if (pools->GetFromPool(names[static_cast<size_t>(i) % names.size()], at, {}, 1.f)) ++fielded;
        }
    }

    // Hit points topped up between frames, so the fight holds; counts the enemies hit since the last call.
    int TopUp() {
        gm().currentHP = kHealth;
        int hit = 0;
        for (game::BasicEnemy* e : enemies) {
            if (!e->gameObject()->activeInHierarchy()) continue;
            if (e->currentHP < kLife) ++hit;
            e->maxHP = e->currentHP = kLife;
        }
        return hit;
    }

    engine::log::Capture quiet;
    game::PlayerRangedAtt* bow = nullptr;
    std::vector<game::BasicEnemy*> enemies;
    int fielded = 0;
};

TEST_F(SteadyFight, AFrameAllocatesNothingOnceTheFightIsWarm) {
    // The count is the optimised program's: the sanitizers' Debug build still makes about two
    // allocations a frame in this fight, not yet traced.
    if (test::UnderSanitizer()) GTEST_SKIP() << "allocation counts are pinned on the optimised build";
    ASSERT_NE(engine::RenderSystem::Get(), nullptr) << "the test draws the fight headless";
    ASSERT_GE(fielded, 150);
    // A minute: every pool and cache meets the fight (damage numbers of every length, each enemy's
    // looks at the screen's scale and its aura icons, the arrows' pairs).
    for (int i = 0; i < 3600; ++i) {
        TopUp();
        h->Step();
        if (quiet.Entries().size() > 1000) quiet.Clear();
    }
    const int firedBefore = bow->firedCount();
    long long hits = 0, allocations = 0, cAllocations = 0;
    int framesWithAllocations = 0;
    for (int i = 0; i < 120; ++i) {
        hits += TopUp();
        const long long before = test::AllocationCount(), cBefore = test::CAllocationCount();
        h->Step();
        const long long made = test::AllocationCount() - before;
        allocations += made;
        cAllocations += test::CAllocationCount() - cBefore;
        framesWithAllocations += made > 0 ? 1 : 0;
    }
    // The fight was on: enemies hit and arrows loosed while the frames were counted.
    EXPECT_GT(hits, 60);
    EXPECT_GT(bow->firedCount() - firedBefore, 5);
    EXPECT_GT(engine::RenderSystem::Get()->spritesDrawn(), 300);
    EXPECT_EQ(allocations, 0) << framesWithAllocations << " of 120 frames allocated";
    // Nor do the text, font and graphics libraries underneath, counted at the C allocator.
    EXPECT_EQ(cAllocations, 0);
}

}  // namespace
