#pragma once
// An enemy's arrow: flies straight at a fixed speed, hurts the player or the player's decoy on
// contact, is stopped by the player's attacks, and ends after its hit animation or 5 s of game time.
// Arrows come from the stage's PoolManager, under the pool tag their template carries, and go back
// there when they end; an arrow whose tag names no pool (a scene without one) is destroyed instead.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/runtime_only.hpp"

namespace game {

class EnemyProjectiles : public engine::ComponentT<EnemyProjectiles> {
public:
    static constexpr float kLifetime = 5.f;  // game seconds
    static constexpr const char* OnHitTrigger = "OnHit";

    float damage = 10;  // the shooter writes its attack here
    float speed = 5;    // world units per second

    static void DeclareOperations(engine::Operations<EnemyProjectiles>& ops);

    // Every flight starts whole: collider on, the lifetime counted from now.
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Stops it where it is, its collider off (one hit at most), and plays the hit animation.
    void TriggerOnHitAnimation();
    // Velocity along `direction` at `speed` (none for a zero direction); the art points along local -x.
    void SetDirection(engine::Vec2 direction);
    // Ends the arrow: back to its pool, or destroyed when no pool takes it. Ending twice is harmless.
    void DestroySelf();

private:
    engine::RuntimeOnly<float> firedAt_{0.f};  // game time of this flight's start
};

}  // namespace game
