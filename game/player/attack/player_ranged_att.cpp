/*
 * Turns one attack into a volley of projectiles. ClickToAttack aims, turns the object, fires the
 * main shot and then the side shots, and reports the attack once at the end, however many were
 * fired. Each shot goes through FireProjectile, which chooses the template, creates the copy and
 * launches it; all shots share one counter for the special template.
 */
#include "game/player/attack/player_ranged_att.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/player/attack/player_normal_ranged_projectile.hpp"

namespace game {

void PlayerRangedAtt::ClickToAttack(bool isManual) {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(attackSound);
    engine::Vec2 aim = Aim(isManual);
    TurnTo(aim);
    // A manual aim carries the stick's deflection, which would otherwise scale the launch
    // velocity.
    engine::Vec2 direction = aim.Normalized();
    engine::Vec3 centre = transform().position();
    engine::Vec2 spawn = projectileSpawnPosition ? projectileSpawnPosition->transform().position().xy() : centre.xy();
    FireProjectile(spawn, direction, projectileSpeed, attackSize, damageMultiplier, enemyPassLimit);

    const int points = static_cast<int>(extraProjectileSpawnPositions.size());
    // Warns once per component, since the shortage would repeat on every attack.
    if (extraAttackAmount > points && !warnedExtra_.value) {
        warnedExtra_ = true;
        engine::log::Warning("PlayerRangedAtt: " + std::to_string(extraAttackAmount) + " side projectiles asked for but only " +
                             std::to_string(points) + " spawn points; firing " + std::to_string(points) + ".");
    }
    for (int i = 0; i < std::min(extraAttackAmount, points); ++i) {
        engine::GameObject* point = extraProjectileSpawnPositions[static_cast<size_t>(i)].Get();
        // An empty point still uses up its index, so the volley is one shot smaller.
        if (!point) continue;
        engine::Vec3 at = point->transform().position();
        engine::Vec3 d = at - centre;
        float length = d.Length();
        // Each side shot flies from the centre through its point; a point on the centre has no
        // direction and gets zero instead of a division by zero.
        engine::Vec2 side = length > 1e-5f ? engine::Vec2{d.x / length, d.y / length} : engine::Vec2{};
        FireProjectile(at.xy(), side, projectileSpeed, attackSize * kSideFactor, damageMultiplier * kSideFactor,
                       enemyPassLimit);
    }
    OnPlayerAttack();
}

PlayerNormalRangedProjectile* PlayerRangedAtt::FireProjectile(engine::Vec2 spawnPosition, engine::Vec2 direction,
                                                              float speed, float sizeMultiplier, float multiplier,
                                                              int passLimit) {
    if (projectilePrefabs.empty()) {
        engine::log::Error("No projectile prefabs assigned!");
        return nullptr;
    }
    if (projectilePrefabs.size() > 2) {
        engine::log::Error("More than 2 projectile prefabs are assigned. Only 1 or 2 are supported.");
        return nullptr;
    }
    engine::GameObject* prefab = projectilePrefabs[0].Get();
    if (projectilePrefabs.size() == 2) {
        // With threshold 3 the count runs 1, 2, then 3 picks the special and resets to 0. An
        // attack with two side shots fires three, so starting from 0 its last side shot is the
        // special one.
        ++currentRangedAttackCount;
        if (currentRangedAttackCount >= specialAttackTriggerThreshold) {
            prefab = projectilePrefabs[1].Get();
            currentRangedAttackCount = 0;
        }
    }
    if (!prefab) {
        engine::log::Error("No projectile prefabs assigned!");
        return nullptr;
    }
    // Created unrotated; Initialize turns it to its direction.
    engine::GameObject* copy = engine::Instantiate(prefab, {spawnPosition.x, spawnPosition.y, 0.f}, engine::Rotation{});
    auto* projectile = copy ? copy->GetComponent<PlayerNormalRangedProjectile>() : nullptr;
    if (!projectile) {
        engine::log::Error("PlayerNormalRangedProjectile component not found on the instantiated projectile.");
        return nullptr;
    }
    projectile->Initialize(direction, speed, multiplier, sizeMultiplier, passLimit);
    // Counts launched shots only; every failure above returns before this.
    ++fired_.value;
    if (LogAttacks())
        engine::log::Info("Projectile " + prefab->name() + " fired toward (" + std::to_string(direction.x) + ", " +
                          std::to_string(direction.y) + ")");
    return projectile;
}

}  // namespace game
