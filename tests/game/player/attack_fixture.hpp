#pragma once
// The stage with the chosen character, plus enemies made on the spot: each is tagged "Enemy" on layer
// "Enemy" with a dynamic body of a given mass, a circle collider and an enemy component that records
// every damage call.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/services.hpp"
#include "../recording_enemy.hpp"
#include "../stage_fixture.hpp"
#include "game/enemies/enemy_spawner.hpp"

namespace attack_test {

using test::Hit;
using test::RecordingEnemy;

class Stage : public test::GameStage {
protected:
    explicit Stage(int character = 0) : GameStage(character, 2) {
        // The attacks alone: the character's skills (an attachment strike rides on Isvel's slash) go.
        if (engine::GameObject* skills = gm().playerMovementController->gameObject()->FindChild("Skills"))
            for (engine::GameObject* skill : skills->transform().children()) h->world().Destroy(skill);
        // Nor do the waves come: an enemy of theirs walking into reach would take the automatic aim.
        if (auto* waves = h->world().FindObjectOfType<game::EnemySpawner>()) waves->gameObject()->SetActive(false);
    }

    game::PlayerBaseStats& stats() { return game::SharedStats(); }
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
};

}  // namespace attack_test
