#pragma once
// The character's automatic targeting. While automatic attack is on it keeps the nearest enemy (layer
// "Enemy", within searchRadius) as the target, switching only to one that is strictly nearer; a target
// found once is never cleared, so with nobody else in range the attacks keep aiming where it is (or
// was, if it died). The heads-up display's switch turns it on and off through the run manager.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/transform.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class AutoTargetingSystem : public engine::ComponentT<AutoTargetingSystem> {
public:
    float searchRadius = 10;
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> currentTarget;  // the target's object
    bool isAutoAttackEnabled = false;

    void Update() override;

    void UpdateTarget();
    // The nearest collider's object on layer "Enemy" within searchRadius (ties keep the query order).
    engine::GameObject* FindClosestEnemy();
    // Exists and is active in the hierarchy.
    static bool IsTargetValid(const engine::GameObject* target);
    // Unit direction (x, y) to the current target, (0, 0) with none.
    engine::Vec2 GetAttackDirection() const;
    engine::GameObject* GetCurrentTarget() const { return currentTarget.Get(); }

private:
    float Distance2D(const engine::GameObject& target) const;
    engine::RuntimeOnly<std::vector<engine::Collider2D*>> hits_;
    engine::RuntimeOnly<int> enemyLayer_;
};

}  // namespace game
