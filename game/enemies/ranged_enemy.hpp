#pragma once
// An enemy that keeps its distance: it walks toward its target until it is within stopDistance, then
// stands and starts its "Shooting" animation whenever the cooldown allows. The animation's event
// (through ShootingAnimationEvent) releases a volley of one, three or five arrows in a fan, aimed at
// where the target stands at that moment; each arrow carries the enemy's current attack. The arrows
// come from the stage's PoolManager under their template's tag.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/enemies/basic_enemy.hpp"

namespace game {

// The volley's shape.
enum class ShootingMode : int { SingleArrow = 0, TripleArrow = 1, QuintupleArrow = 2 };

class RangedEnemy : public engine::ComponentT<RangedEnemy, BasicEnemy> {
public:
    float stopDistance = 5;                          // stops and shoots within this distance
    engine::Ref<engine::GameObject> projectilePrefab;  // carries EnemyProjectiles
    float shootingCooldown = 5;                      // game seconds between shooting animations
    engine::RuntimeOnly<float> lastShootTime{0.f};   // game time of the last one; never reset
    ShootingMode shootingMode = ShootingMode::SingleArrow;

    static constexpr const char* IsMovingParam = "isMoving";
    static constexpr const char* ShootingState = "Shooting";

    // The keep-distance step, in place of the chase.
    void FixedUpdate() override;
    void TryShoot();
    // One volley at the current target (the shooting animation's event, through the relay).
    void ShootProjectiles();
    // One arrow along `direction` turned anticlockwise by `angleOffset` degrees.
    void CreateProjectile(engine::Vec2 direction, float angleOffset);

    // The angles of a volley's arrows in creation order; empty for a mode outside the three.
    static int VolleyAngles(ShootingMode mode, float (&out)[5]);

    // The steps shared with the shielded archer, for any enemy and its ranged values.
    // The keep-distance step after the blocking checks: true when it stands within range.
    static bool KeepDistance(BasicEnemy& shooter, float stopDistance, int& isMovingParam);
    static void StartShooting(BasicEnemy& shooter, float shootingCooldown, float& lastShootTime);
    static void Volley(BasicEnemy& shooter, ShootingMode mode, engine::GameObject* prefab);
    static void Arrow(BasicEnemy& shooter, engine::GameObject* prefab, engine::Vec2 direction, float angleOffset);
    // One arrow of the template at `at`: from the stage's pool under the template's tag, or a new copy
    // when no pool has that tag.
    static engine::GameObject* TakeArrow(const engine::GameObject& prefab, engine::Vec3 at);

private:
    engine::RuntimeOnly<int> isMovingParam_{-2};
};

}  // namespace game
