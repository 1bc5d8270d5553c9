#pragma once
// An enemy's arrow: flies straight at a fixed speed, hurts the player or the player's decoy on
// contact, is stopped by the player's attacks, and goes after its hit animation or 5 s of game time.
// Made for each shot and destroyed, not pooled: the shooters' cooldowns and the lifetime bound them.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class EnemyProjectiles : public engine::ComponentT<EnemyProjectiles> {
public:
    static constexpr float kLifetime = 5.f;  // game seconds
    static constexpr const char* OnHitTrigger = "OnHit";

    float damage = 10;  // the shooter writes its attack here
    float speed = 5;    // world units per second

    static void DeclareOperations(engine::Operations<EnemyProjectiles>& ops);

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Stops it where it is, its collider off (one hit at most), and plays the hit animation.
    void TriggerOnHitAnimation();
    // Velocity along `direction` at `speed` (none for a zero direction); the art points along local -x.
    void SetDirection(engine::Vec2 direction);
    void DestroySelf();
};

}  // namespace game
