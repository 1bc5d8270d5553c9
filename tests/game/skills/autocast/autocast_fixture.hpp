#pragma once
// The bare skill world plus enemies made on the spot (tagged "Enemy" on layer "Enemy", a dynamic body
// and a circle collider, never walking) that record every damage call.
#include <string>

#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "../../recording_enemy.hpp"
#include "../skill_world.hpp"

namespace skill_test {

using test::Hit;
using test::RecordingEnemy;

class AutoCastWorld : public SkillWorld {
protected:
    RecordingEnemy* SpawnEnemy(engine::Vec2 at, const std::string& name = "Enemy", float attack = 5) {
        engine::GameObject* go = Make(name.c_str());
        go->SetTag("Enemy");
        go->SetLayer(w().NameToLayer("Enemy"));
        go->transform().SetPosition({at.x, at.y, 0});
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetFixedRotation(true);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        auto* e = go->AddComponent<RecordingEnemy>();
        e->attack = attack;
        return e;
    }
};

}  // namespace skill_test
