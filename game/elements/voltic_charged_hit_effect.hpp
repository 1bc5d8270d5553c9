#pragma once
// The short flash at an enemy struck by lightning (the "VCHitEffect" pool). The flash is the object's
// own animation, which starts when the pool switches the object on; its last event calls ReturnToPool.
#include "engine/core/component.hpp"
#include "game/pooling/i_pooled_object.hpp"

namespace game {

class VolticChargedHitEffect : public engine::ComponentT<VolticChargedHitEffect>, public IPooledObject {
public:
    static void DeclareOperations(engine::Operations<VolticChargedHitEffect>& ops);

    // Nothing to set: the animation carries the whole flash.
    void OnObjectSpawn() override {}
    // Gives the object back to the pool (the flash animation's last event).
    void ReturnToPool();
};

}  // namespace game
