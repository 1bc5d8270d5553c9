#pragma once
// The stage's store of enemy objects: one first-in first-out queue of switched-off enemies per
// template, keyed by the template's name. Every enemy is made (or collected from the scene) when the
// component is created; afterwards a pool never grows or shrinks, so a take-out from an empty pool
// yields nothing and the wave simply fields one enemy fewer. The take-out raises the enemy to the
// run's stat coefficient; a slain enemy puts itself back at the end of its death.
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

class EnemyPoolManager : public engine::ComponentT<EnemyPoolManager> {
public:
    struct EnemyPoolItem {
        engine::Ref<engine::GameObject> prefab;  // the template; its name is the pool's key
        int size = 0;                            // objects the pool holds at least
        std::vector<engine::Ref<engine::GameObject>> preInstantiatedObjects;  // join before any copy
    };

    static inline engine::Ref<EnemyPoolManager> instance;

    std::vector<EnemyPoolItem> items;

    void Awake() override;

    // Builds every queue: pre-placed objects first, then copies up to `size`. Runs once, at creation.
    void InitializePool();
    // The oldest idle enemy of the template, placed, switched on, given the pool's key (which its death
    // returns it under) and raised to the coefficient; null
    // for an unknown name or an empty pool (nothing is logged: the wave fields one fewer).
    engine::GameObject* GetFromPool(std::string_view type, engine::Vec3 position, engine::Rotation rotation,
                                    float buffCoefficient);
    // Switches the object off and queues it at the end; an unknown name is logged and the object left
    // as it is.
    void ReturnToPool(std::string_view type, engine::GameObject* obj);

    // ---- diagnostics and tests
    bool HasPool(std::string_view type) const { return Find(type) != nullptr; }
    size_t IdleCount(std::string_view type) const;
    // Every object of the pool, idle or fielded, in the order they joined it.
    const std::vector<engine::Ref<engine::GameObject>>* Members(std::string_view type) const;
    std::vector<std::string> PoolNames() const;

private:
    // Every member, and the idle ones in a fixed pool with room for all members: taking out and
    // returning never allocate, and a return beyond the members is refused.
    struct Pool {
        std::vector<engine::Ref<engine::GameObject>> members;
        ObjectPool idle;
    };
    Pool* Find(std::string_view type) { return FindPool(poolDictionary_, type); }
    const Pool* Find(std::string_view type) const { return FindPool(poolDictionary_, type); }

    PoolsByName<Pool> poolDictionary_;
};

}  // namespace game
