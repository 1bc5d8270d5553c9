/*
 * Turns the authored records into pools once, in Awake; after that, enemies only move between a
 * pool's idle queue and the stage. GetFromPool takes one out and stamps it with the key it was
 * asked for, and ReturnToPool looks the pool up by the key it is given. The two keys must match,
 * or the enemy is not queued again.
 */
#include "game/enemies/enemy_pool_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/basic_enemy.hpp"

namespace game {

void EnemyPoolManager::Awake() {
    engine::ClaimLastWins(instance, this);
    InitializePool();
}

void EnemyPoolManager::InitializePool() {
    poolDictionary_.clear();
    for (const EnemyPoolItem& item : items) {
        engine::GameObject* prefab = item.prefab.Get();
        // Without a template the key comes from a pre-placed enemy; one destroyed before the pool woke
        // (or a record listing none) leaves nothing to name the pool by.
        engine::GameObject* firstPlaced = nullptr;
        for (const auto& placed : item.preInstantiatedObjects)
            if ((firstPlaced = placed.Get())) break;
        if (!prefab && !firstPlaced) {
            engine::log::Warning("An enemy pool record has no template and no pre-placed enemy; it is skipped");
            continue;
        }
        // Dropping "(Clone)" lets a placed "Slime(Clone)" and a template "Slime" share one key, so
        // the duplicate check below catches the pair.
        const std::string key = prefab ? prefab->name() : BasicEnemy::PoolKeyOf(firstPlaced->name());
        if (poolDictionary_.contains(key)) {
            engine::log::Error("Duplicate enemy pool \"" + key + "\"; the later record is skipped");
            continue;
        }
        Pool pool;
        for (const auto& placed : item.preInstantiatedObjects) {
            if (engine::GameObject* go = placed.Get()) {
                go->SetActive(false);
                pool.members.push_back(go);
            }
        }
        // Live placed enemies count toward the size: size 10 with 3 placed makes 7 copies, while
        // 12 placed makes none and all 12 stay.
        while (prefab && static_cast<int>(pool.members.size()) < item.size) {
            engine::GameObject* copy = engine::Instantiate(prefab);
            copy->SetActive(false);
            pool.members.push_back(copy);
        }
        pool.idle = ObjectPool::Fixed(pool.members.size());
        // Pushed in member order, so the placed enemies are the first to be fielded.
        for (const auto& m : pool.members) pool.idle.Push(m.Get());
        poolDictionary_.emplace(key, std::move(pool));
    }
}

engine::GameObject* EnemyPoolManager::GetFromPool(std::string_view type, engine::Vec3 position,
                                                  engine::Rotation rotation, float buffCoefficient) {
    Pool* pool = Find(type);
    if (!pool) return nullptr;
    engine::GameObject* go = pool->idle.Pop();
    if (!go) return nullptr;
    // Placed while still switched off, so whatever runs on activation already sees the new
    // position.
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    go->SetActive(true);
    if (BasicEnemy* enemy = go->GetComponent<BasicEnemy>()) {
        enemy->SetPoolKey(type);
        enemy->ApplyBuff(buffCoefficient);
    }
    return go;
}

void EnemyPoolManager::ReturnToPool(std::string_view type, engine::GameObject* obj) {
    if (!obj || !obj->Alive()) return;
    Pool* pool = Find(type);
    if (!pool) {
        engine::log::Warning("Pool for type " + std::string(type) + " does not exist.");
        return;
    }
    // Read before the switch-off below; afterwards it would be false for every return, and each
    // one would pay for the scan.
    const bool wasActive = obj->activeSelf();
    obj->SetActive(false);
    // A second return of an idle enemy would hand it to two waves at once. Only a switched-off object
    // can be idle, so the scan runs only for such returns.
    if (!wasActive && pool->idle.Contains(obj)) {
        engine::log::Warning("The enemy " + obj->name() + " was returned to its pool while already idle; ignored");
        return;
    }
    // A refused object has already been switched off, so it stays in the scene unseen and
    // unqueued.
    if (!pool->idle.Push(obj))
        engine::log::Warning("The enemy " + obj->name() + " does not belong to the pool " + std::string(type) + "; not queued");
}

// An unknown name gives 0 just as a drained pool does; HasPool tells them apart.
size_t EnemyPoolManager::IdleCount(std::string_view type) const {
    const Pool* pool = Find(type);
    return pool ? pool->idle.size() : 0;
}

// Points into the manager's own pool, so the result must not outlive the manager; null for an
// unknown name.
const std::vector<engine::Ref<engine::GameObject>>* EnemyPoolManager::Members(std::string_view type) const {
    const Pool* pool = Find(type);
    return pool ? &pool->members : nullptr;
}

std::vector<std::string> EnemyPoolManager::PoolNames() const {
    std::vector<std::string> names;
    for (const auto& [name, pool] : poolDictionary_) names.push_back(name);
    return names;
}

}  // namespace game
