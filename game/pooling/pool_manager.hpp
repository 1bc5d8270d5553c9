#pragma once
// The stage's pool of short-lived effect objects (damage numbers, reaction labels, reaction effects,
// lightning chains), keyed by pool tag. Copies are made when the scene starts and kept switched off
// until handed out; an empty pool grows by one copy per spawn, and Reserve makes copies ahead for a
// crowd larger than the sizes were authored for. Objects go back under the engine tag they carry,
// which for every pooled template equals its pool tag.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "game/pooling/object_pool.hpp"
#include "game/pooling/pools_by_name.hpp"

namespace game {

class PoolManager : public engine::ComponentT<PoolManager> {
public:
    struct Pool {
        std::string tag;
        engine::Ref<engine::GameObject> prefab;
        int size = 0;
    };

    static inline engine::Ref<PoolManager> Instance;

    std::vector<Pool> pools;

    void Awake() override;

    // One object of the pool tag, switched on, placed, rotated and told through IPooledObject; null
    // (with a warning) for a tag that names no pool.
    engine::GameObject* SpawnFromPool(std::string_view tag, engine::Vec3 position, engine::Rotation rotation = {});
    // Switches the object off and files it under its own engine tag.
    void ReturnToPool(engine::GameObject* object);
    // One more switched-off copy of the pool's template, not yet in the queue.
    engine::GameObject* AddObjectToPool(std::string_view tag);
    void InitializePools();
    // Makes idle copies until the pool has made `count` in all (idle and out), so that a fight that
    // needs that many never makes one while it runs; an unknown tag is logged and changes nothing.
    void Reserve(std::string_view tag, size_t count);

    // Idle objects of a pool (0 for an unknown tag); for tests and diagnostics.
    size_t IdleCount(std::string_view tag) const;
    // Copies the pool has made, idle and out (0 for an unknown tag).
    size_t MadeCount(std::string_view tag) const;
    // Whether a pool of the tag exists (callers that skip an effect quietly check first).
    bool HasPool(std::string_view tag) const { return Find(tag) != nullptr; }

private:
    // The idle objects of each pool, oldest returned first; a pool grows as copies come back.
    ObjectPool* Find(std::string_view tag) { return FindPool(poolDictionary_, tag); }
    const ObjectPool* Find(std::string_view tag) const { return FindPool(poolDictionary_, tag); }

    PoolsByName<ObjectPool> poolDictionary_;
    // Copies made per pool: at the start, on demand and ahead. Looked up only when a copy is made.
    PoolsByName<size_t> made_;
};

}  // namespace game
