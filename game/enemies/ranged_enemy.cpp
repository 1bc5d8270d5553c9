/*
 * Moves and shoots for enemies that fight from a distance. Each physics step KeepDistance walks or
 * halts the enemy, and once in range StartShooting plays the animation when the cooldown is over.
 * Arrows appear only later, when ShootProjectiles calls Volley, which aims once and has Arrow
 * turn, take and launch each one. The shared steps are static and take the cooldown time and
 * parameter index by reference, so an enemy class outside RangedEnemy can keep its own.
 */
#include "game/enemies/ranged_enemy.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/enemy_projectiles.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/player/i_player_run.hpp"
#include "game/services.hpp"

namespace game {

namespace {
// Whether this world has said that its shooters make their arrows one by one.
struct ArrowPoolWarning {
    bool given = false;
};
}  // namespace

// Fills only the first n entries of out and returns n; the rest stay unset, so callers must stop
// at the returned count. The centre arrow comes first, then the pairs outwards.
int RangedEnemy::VolleyAngles(ShootingMode mode, float (&out)[5]) {
    static constexpr float kAngles[] = {0.f, 15.f, -15.f, 30.f, -30.f};
    int n = 0;
    switch (mode) {
        case ShootingMode::SingleArrow: n = 1; break;
        case ShootingMode::TripleArrow: n = 3; break;
        case ShootingMode::QuintupleArrow: n = 5; break;
    }
    for (int i = 0; i < n; ++i) out[i] = kAngles[i];
    return n;
}

void RangedEnemy::FixedUpdate() {
    // Comes before the checks so that it also runs on steps where the enemy is blocked and the
    // method returns early.
    TickPauses();
    const IPlayerRun* run = IPlayerRun::Current();
    if (cannotMove || (run && run->IsPlayerDead()) || isKnockedBack || !target) return;
    if (KeepDistance(*this, stopDistance, isMovingParam_.value)) TryShoot();
}

bool RangedEnemy::KeepDistance(BasicEnemy& e, float stopDistance, int& isMovingParam) {
    e.SpriteFlip();
    const engine::Vec3 own = e.transform().position(), to = e.target->transform().position();
    const float distance = engine::Vec2{to.x - own.x, to.y - own.y}.Length();
    // Standing at exactly stopDistance counts as in range. The distance ignores z, so a difference
    // in depth does not keep the enemy walking.
    const bool inRange = !(distance > stopDistance);
    if (!inRange) e.MoveTowardTarget();
    else if (engine::Rigidbody2D* body = e.rb.Get()) body->SetVelocity({});
    if (engine::Animator* a = e.anim.Get()) {
        // The value -2 means the index has not been looked up yet. The result is kept for later
        // steps, and a negative one skips the parameter.
        if (isMovingParam == -2) isMovingParam = a->ParameterIndex(IsMovingParam);
        if (isMovingParam >= 0) a->SetParameter(isMovingParam, inRange ? 0.f : 1.f);
    }
    return inRange;
}

void RangedEnemy::StartShooting(BasicEnemy& e, float shootingCooldown, float& lastShootTime) {
    const float now = engine::Time::time();
    // With a cooldown of 5 and the last shot at 8, a call at 12 returns and one at 13 plays the
    // animation. As the stored time starts at 0, the first shot waits until game time 5.
    if (now - lastShootTime < shootingCooldown) return;
    if (engine::Animator* a = e.anim.Get()) a->Play(ShootingState);
    lastShootTime = now;
}

void RangedEnemy::Volley(BasicEnemy& e, ShootingMode mode, engine::GameObject* prefab) {
    engine::GameObject* goal = e.target.Get();
    // The target may have gone (a decoy destroyed during the animation): nothing to aim at.
    if (!goal) return;
    const engine::Vec3 own = e.transform().position(), to = goal->transform().position();
    engine::Vec3 aim{to.x - own.x, to.y - own.y, to.z - own.z};
    const float length = std::sqrt(aim.x * aim.x + aim.y * aim.y + aim.z * aim.z);
    // When shooter and target stand on the same spot the direction is zero, which avoids dividing
    // by a length of about zero.
    aim = length > 1e-5f ? engine::Vec3{aim.x / length, aim.y / length, aim.z / length} : engine::Vec3{};
    float angles[5];
    const int n = VolleyAngles(mode, angles);
    if (BasicEnemy::LogEnemies()) engine::log::Info("Volley of " + std::to_string(n) + " arrows from " + e.LogName());
    for (int i = 0; i < n; ++i) Arrow(e, prefab, {aim.x, aim.y}, angles[i]);
}

engine::GameObject* RangedEnemy::TakeArrow(const engine::GameObject& prefab, engine::Vec3 at) {
    PoolManager* pools = PoolManager::Instance.Get();
    // The tag is checked first, so an unknown one falls through to the copy below. A null from an
    // existing pool is returned as it is, and Arrow then skips that shot.
    if (pools && pools->HasPool(prefab.tag())) return pools->SpawnFromPool(prefab.tag(), at, engine::Rotation{});
    // Without a pool the arrows still fly, each made for its shot; said once a world, not once a volley.
    if (bool& warned = Data().Keep<ArrowPoolWarning>().given; !warned) {
        warned = true;
        engine::log::Warning("No arrow pool \"" + prefab.tag() + "\" in the scene; enemy arrows are made one by one");
    }
    return engine::Instantiate(&prefab, at, engine::Rotation{});
}

void RangedEnemy::Arrow(BasicEnemy& e, engine::GameObject* prefab, engine::Vec2 direction, float angleOffset) {
    if (!prefab) return;
    // Converts degrees to radians for the rotation: the direction (1, 0) turned by 15 becomes
    // about (0.97, 0.26), and by -15 about (0.97, -0.26).
    const float a = angleOffset * 3.14159265f / 180.f;
    const engine::Vec2 d{direction.x * std::cos(a) - direction.y * std::sin(a),
                         direction.x * std::sin(a) + direction.y * std::cos(a)};
    engine::GameObject* arrow = TakeArrow(*prefab, e.transform().position());
    if (!arrow) return;
    if (auto* p = arrow->GetComponent<EnemyProjectiles>()) {
        // Set on every shot, because a pooled arrow can still hold the values of its previous
        // flight.
        p->damage = e.attack;
        p->SetDirection(d);
    }
}

void RangedEnemy::TryShoot() { StartShooting(*this, shootingCooldown, lastShootTime.value); }
void RangedEnemy::ShootProjectiles() { Volley(*this, shootingMode, projectilePrefab.Get()); }
void RangedEnemy::CreateProjectile(engine::Vec2 direction, float angleOffset) {
    Arrow(*this, projectilePrefab.Get(), direction, angleOffset);
}

}  // namespace game
