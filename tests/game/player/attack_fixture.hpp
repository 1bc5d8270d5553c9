#pragma once
// The stage with the chosen character, plus enemies made on the spot: each is tagged "Enemy" on layer
// "Enemy" with a dynamic body of a given mass, a circle collider and an enemy component that records
// every damage call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "harness/harness.hpp"

namespace attack_test {

struct Hit {
    float damage;
    game::ElementType element;
    bool isCrit;
    bool knockBack;
};

// An enemy that only records what reaches it.
class RecordingEnemy : public engine::ComponentT<RecordingEnemy, game::BasicEnemy> {
public:
    std::vector<Hit> hits;
    void TakeDamage(float damage, game::ElementType element, bool isCrit, bool shouldKnockBack) override {
        hits.push_back({damage, element, isCrit, shouldKnockBack});
    }
};

class Stage : public ::testing::Test {
protected:
    explicit Stage(int character = 0) {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
        game::PlayerBaseStats::ResetShared();
        game::PlayerBaseStats::Shared().selectedCharacterIndex = character;
        h->LoadScene(0);
        h->Step();
        h->LoadScene(1);
        h->Step(2);
        // The attacks alone: the character's skills (an attachment strike rides on Isvel's slash) go.
        if (engine::GameObject* skills = gm().playerMovementController->gameObject()->FindChild("Skills"))
            for (engine::GameObject* skill : skills->transform().children()) h->world().Destroy(skill);
    }
    ~Stage() override {
        game::PlayerBaseStats::ResetShared();
        h.reset();
    }

    game::GameManager& gm() { return *game::GameManager::instance.Get(); }
    game::PlayerBaseStats& stats() { return game::PlayerBaseStats::Shared(); }
    game::PlayerMovementController& player() { return *gm().playerMovementController.Get(); }
    engine::Vec2 playerPos() { return player().transform().position().xy(); }
    game::AutoTargetingSystem& targeting() { return *player().gameObject()->GetComponent<game::AutoTargetingSystem>(); }

    // An enemy at a world position; it does not move on its own.
    RecordingEnemy* SpawnEnemy(engine::Vec2 at, float mass = 1.f, const std::string& name = "TestEnemy") {
        engine::GameObject* go = h->world().CreateObject(name);
        go->SetTag("Enemy");
        go->SetLayer(h->world().NameToLayer("Enemy"));
        go->transform().SetPosition({at.x, at.y, 0});
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetMass(mass);
        body->SetFixedRotation(true);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        return go->AddComponent<RecordingEnemy>();
    }
    // Game time set exactly (the cooldowns compare stamps on this clock).
    void SetTime(double t) { h->world().clock().time = t; }

    std::unique_ptr<test::Harness> h;
};

}  // namespace attack_test
