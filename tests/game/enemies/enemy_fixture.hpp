#pragma once
// The real stage on the harness's fixed clock, with helpers to field an enemy from its pool and read
// the pools back. The wave spawner runs as in a game; tests that want a quiet field stop it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/layers.hpp"
#include "content/setup.hpp"
#include "content/templates/physics_layers.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/enemies/enemy_spawner.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "harness/harness.hpp"

namespace test {


class StageFixture : public ::testing::Test {
protected:
    explicit StageFixture(bool render = true) {
        h = std::make_unique<Harness>(HarnessOptions{.setup = render ? std::function<void(engine::World&)>(content::InstallGame)
                                                                     : std::function<void(engine::World&)>(content::InstallGameWithoutRendering)});
    }
    ~StageFixture() override {
        h.reset();
    }

    // The lobby, then the stage, with its first frame run.
    void EnterStage(bool quietField = true) {
        h->LoadScene(0);
        h->Step();
        h->LoadScene(1);
        h->Step();
        if (quietField) h->Find("EnemySpawner")->SetActive(false);
    }
    game::EnemyPoolManager& pools() { return *game::EnemyPoolManager::instance.Get(); }
    game::EnemySpawner* spawner() {
        engine::GameObject* go = h->Find("EnemySpawner", true);
        return go ? go->GetComponent<game::EnemySpawner>() : nullptr;
    }
    engine::GameObject* player() { return h->FindWithTag("Player"); }
    // One enemy of the template out of its pool at the position; its first frame has not run yet.
    game::BasicEnemy* TakeOut(const std::string& type, engine::Vec3 at = {4, 0, 0}, float coefficient = 1) {
        engine::GameObject* go = pools().GetFromPool(type, at, {}, coefficient);
        EXPECT_NE(go, nullptr) << type;
        return go ? go->GetComponent<game::BasicEnemy>() : nullptr;
    }
    // Keeps the player alive whatever the field does to it.
    void ShieldPlayer() {
        if (game::GameManager* gm = game::GameManager::instance.Get()) gm->currentHP = 1e9f;
    }

    std::unique_ptr<Harness> h;
};

}  // namespace test
