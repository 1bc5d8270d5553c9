#include "game/enemies/ranged_enemy.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/enemy_projectiles.hpp"
#include "game/run/game_manager.hpp"

namespace game {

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
    TickPauses();
    const GameManager* gm = GameManager::instance.Get();
    engine::GameObject* goal = target.Get();
    if (cannotMove || (gm && gm->isPlayerDead) || isKnockedBack || !goal) return;
    SpriteFlip();
    const engine::Vec3 own = transform().position(), to = goal->transform().position();
    const float distance = engine::Vec2{to.x - own.x, to.y - own.y}.Length();
    if (distance > stopDistance) {
        MoveTowardTarget();
        SetMoving(true);
    } else {
        if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity({});
        SetMoving(false);
        TryShoot();
    }
}

void RangedEnemy::SetMoving(bool moving) {
    engine::Animator* a = anim.Get();
    if (!a) return;
    if (isMovingParam_.value == -2) isMovingParam_ = a->ParameterIndex(IsMovingParam);
    if (isMovingParam_.value >= 0) a->SetParameter(isMovingParam_, moving ? 1.f : 0.f);
}

void RangedEnemy::TryShoot() {
    const float now = engine::Time::time();
    if (now - lastShootTime.value < shootingCooldown) return;
    if (engine::Animator* a = anim.Get()) a->Play(ShootingState);
    lastShootTime = now;
}

void RangedEnemy::ShootProjectiles() {
    engine::GameObject* goal = target.Get();
    // The target may have gone (a decoy destroyed during the animation): nothing to aim at.
    if (!goal) return;
    const engine::Vec3 own = transform().position(), to = goal->transform().position();
    engine::Vec3 aim{to.x - own.x, to.y - own.y, to.z - own.z};
    const float length = std::sqrt(aim.x * aim.x + aim.y * aim.y + aim.z * aim.z);
    aim = length > 1e-5f ? engine::Vec3{aim.x / length, aim.y / length, aim.z / length} : engine::Vec3{};
    float angles[5];
    const int n = VolleyAngles(shootingMode, angles);
    for (int i = 0; i < n; ++i) CreateProjectile({aim.x, aim.y}, angles[i]);
}

void RangedEnemy::CreateProjectile(engine::Vec2 direction, float angleOffset) {
    engine::GameObject* prefab = projectilePrefab.Get();
    if (!prefab) return;
    const float a = angleOffset * 3.14159265f / 180.f;
    const engine::Vec2 d{direction.x * std::cos(a) - direction.y * std::sin(a),
                         direction.x * std::sin(a) + direction.y * std::cos(a)};
    engine::GameObject* arrow = engine::Instantiate(prefab, transform().position(), engine::Rotation{});
    if (auto* p = arrow->GetComponent<EnemyProjectiles>()) {
        p->damage = attack;
        p->SetDirection(d);
    }
}

}  // namespace game
