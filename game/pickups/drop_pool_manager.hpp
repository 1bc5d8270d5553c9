#pragma once
// The stage's store of enemy drops (experience gems, currency coins, super magnets), keyed by the name
// of each drop's template ("ExpGem", "OrvelCollectable", "SMagnetCollectable"). When the stage starts it
// makes switched-off copies of every template; a dying enemy takes a drop out at a position, a collected
// pickup gives itself back, and the super magnet asks for every drop that is out. A request for a
// configured drop is never refused: an empty pool makes one more copy, which joins the pool when it comes
// back, so a pool never shrinks.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/core/transform.hpp"
#include "game/pickups/hand_out_list.hpp"
#include "game/pooling/object_pool.hpp"
#include "game/pooling/pools_by_name.hpp"

namespace game {

class DropPoolManager : public engine::ComponentT<DropPoolManager> {
public:
    struct DropPoolItem {
        engine::Ref<engine::GameObject> prefab;  // its name is the pool's key
        int initialSize = 0;                     // copies made when the stage starts
    };

    // The manager every enemy death and every pickup uses; the newest one.
    static inline engine::Ref<DropPoolManager> instance;

    std::vector<DropPoolItem> items;

    void Awake() override;

    // An active drop of the key, placed at the position and rotation before it is switched on (so its
    // activation reads the new place); null, with a warning, for a key with neither an idle copy nor a
    // template.
    engine::GameObject* GetFromPoolOrCreate(std::string_view type, engine::Vec3 position, engine::Rotation rotation = {});
    // Switches the drop off (a pickup then ends its own tweens) and files it as idle under the key.
    void ReturnToPool(std::string_view type, engine::GameObject* obj);
    // A copy of the list of drops of the key that are out, in hand-out order; later hand-outs and
    // give-backs do not change it.
    std::vector<engine::Ref<engine::GameObject>> GetAllActiveItemsOfType(std::string_view type) const;

    // Idle and handed-out counts of a key (0 for an unknown one); for tests and the benchmark.
    size_t IdleCount(std::string_view type) const;
    size_t ActiveCount(std::string_view type) const;

private:
    void InitializePool();
    // Idle copies, oldest given back first.
    engine::RuntimeOnly<PoolsByName<ObjectPool>> poolDictionary;
    // Copies that are out, in hand-out order, with room for the pool's own size reserved at load.
    // Pickups come back mostly in the order they went out, so the search from the front is short and
    // taking one out there moves only the few before it.
    engine::RuntimeOnly<PoolsByName<HandOutList>> activeItemsDictionary;
    engine::RuntimeOnly<bool> warnedDoubleReturn_ = false;
};

}  // namespace game
