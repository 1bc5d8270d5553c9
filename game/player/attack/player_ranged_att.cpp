/*
 * Turns an attack into launched projectiles and recycles them. ClickToAttack works out the spawn
 * points and directions, and FireProjectile chooses the template, takes a copy through
 * TakeProjectile and initializes it. When that copy has faded it comes back through
 * ReturnProjectile. The idle lists in pools_ hold just the switched-off copies: one in flight is
 * in no list and is known only by the link PooledBy gave it.
 */
#include "game/player/attack/player_ranged_att.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/player/attack/player_normal_ranged_projectile.hpp"

namespace game {

// Fills the pools up front so that the first volleys need no instantiation. Empty template slots
// are skipped, and a size of 0 or less makes no copies here, leaving TakeProjectile to create them
// on demand.
void PlayerRangedAtt::Awake() {
    PlayerBaseAtt::Awake();
    for (const auto& prefab : projectilePrefabs) {
        if (!prefab) continue;
        ProjectilePool& pool = PoolOf(prefab.Get());
        // Both slots may name the same template; they then share one pool, which is filled once.
        if (!pool.idle.empty()) continue;  // the same template twice
        for (int i = 0; i < projectilePoolSize; ++i)
            if (engine::GameObject* copy = MakeProjectile(prefab.Get(), prefab->transform().position())) {
                copy->SetActive(false);
                pool.idle.emplace_back(copy);
            }
    }
}

// Finds the template's pool or adds an empty one. Adding may move the pools in memory, so a
// reference from an earlier call must not be kept across a call for another template.
PlayerRangedAtt::ProjectilePool& PlayerRangedAtt::PoolOf(engine::GameObject* prefab) {
    for (ProjectilePool& pool : pools_)
        if (pool.prefab.Get() == prefab) return pool;
    // The default size of 24 reserves 24 * 2 + 16 = 64 entries. The clamp to 0 keeps a negative
    // size from turning into a huge unsigned number.
    ProjectilePool& pool = pools_.emplace_back();
    pool.prefab = prefab;
    // Room for every copy there will be, give or take a crowd's worth, so returning never grows it.
    pool.idle.reserve(size_t(std::max(projectilePoolSize, 0)) * 2 + 16);
    return pool;
}

// The copy comes back still switched on: Awake switches it off for the pool, while TakeProjectile
// passes it on to be launched at once.
engine::GameObject* PlayerRangedAtt::MakeProjectile(engine::GameObject* prefab, engine::Vec3 at) {
    engine::GameObject* copy = engine::Instantiate(prefab, at, engine::Rotation{});
    if (auto* projectile = copy ? copy->GetComponent<PlayerNormalRangedProjectile>() : nullptr) projectile->PooledBy(this, prefab);
    return copy;
}

// Reuses the copy returned last, or makes a new one when the list is empty. That extra copy joins
// the pool when its own fade ends.
engine::GameObject* PlayerRangedAtt::TakeProjectile(engine::GameObject* prefab, engine::Vec3 at) {
    ProjectilePool& pool = PoolOf(prefab);
    // Copies destroyed while idle (a stray Destroy) are skipped.
    while (!pool.idle.empty()) {
        engine::GameObject* go = pool.idle.back().Get();
        pool.idle.pop_back();
        if (!go) continue;
        // Position, rotation and scale are reset before switching on, so the copy does not wake up
        // where its last flight ended.
        go->transform().SetPosition(at);
        go->transform().SetRotation(engine::Rotation{});
        go->transform().SetLocalScale(prefab->transform().localScale());
        go->SetActive(true);
        return go;
    }
    return MakeProjectile(prefab, at);
}

void PlayerRangedAtt::ReturnProjectile(PlayerNormalRangedProjectile& projectile) {
    engine::GameObject* go = projectile.gameObject();
    // A copy that is already switched off is already idle. Listing it a second time would let two
    // shots take the same object.
    if (!go->Alive() || !go->activeSelf()) return;
    // Routines and tweens are ended before the copy is stored, so nothing from this flight acts on
    // the next one.
    projectile.StopAllRoutines();
    engine::Tweens::Kill(go, false);
    go->SetActive(false);
    PoolOf(projectile.pooledFrom()).idle.emplace_back(go);
}

// Looks up without adding a pool, unlike PoolOf. Copies destroyed while idle still count until
// TakeProjectile drops them.
size_t PlayerRangedAtt::IdleProjectiles(const engine::GameObject* prefab) const {
    for (const ProjectilePool& pool : pools_)
        if (pool.prefab.Get() == prefab) return pool.idle.size();
    return 0;
}

void PlayerRangedAtt::ClickToAttack(bool isManual) {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(attackSound);
    engine::Vec2 aim = Aim(isManual);
    // The spawn positions below are read after the turn, so they match the new aim.
    TurnTo(aim);
    engine::Vec2 direction = aim.Normalized();
    engine::Vec3 centre = transform().position();
    engine::Vec2 spawn = projectileSpawnPosition ? projectileSpawnPosition->transform().position().xy() : centre.xy();
    FireProjectile(spawn, direction, projectileSpeed, attackSize, damageMultiplier, enemyPassLimit);

    const int points = static_cast<int>(extraProjectileSpawnPositions.size());
    if (extraAttackAmount > points && !warnedExtra_.value) {
        warnedExtra_ = true;
        engine::log::Warning("PlayerRangedAtt: " + std::to_string(extraAttackAmount) + " side projectiles asked for but only " +
                             std::to_string(points) + " spawn points; firing " + std::to_string(points) + ".");
    }
    // An amount of 5 with 3 points fires 3. An empty point is skipped without another taking its
    // place.
    for (int i = 0; i < std::min(extraAttackAmount, points); ++i) {
        engine::GameObject* point = extraProjectileSpawnPositions[static_cast<size_t>(i)].Get();
        if (!point) continue;
        engine::Vec3 at = point->transform().position();
        engine::Vec3 d = at - centre;
        float length = d.Length();
        // The side shot flies from the centre outwards through its point: an offset of (3, 4) has
        // length 5 and gives (0.6, 0.8). A point on the centre has no direction, and the check
        // avoids dividing by zero.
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
        // The count runs on across attacks. With a threshold of 3 and two side projectiles, the
        // main shot counts 1 and the sides 2 and 3, so the last side shot of each volley is the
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
    engine::GameObject* copy = TakeProjectile(prefab, {spawnPosition.x, spawnPosition.y, 0.f});
    auto* projectile = copy ? copy->GetComponent<PlayerNormalRangedProjectile>() : nullptr;
    if (!projectile) {
        engine::log::Error("PlayerNormalRangedProjectile component not found on the instantiated projectile.");
        return nullptr;
    }
    // Comes after the copy is switched on, and replaces the template scale that TakeProjectile
    // restored with the size of this shot.
    projectile->Initialize(direction, speed, multiplier, sizeMultiplier, passLimit);
    ++fired_.value;
    if (LogAttacks())
        engine::log::Info("Projectile " + prefab->name() + " fired toward (" + std::to_string(direction.x) + ", " +
                          std::to_string(direction.y) + ")");
    return projectile;
}

}  // namespace game
