#pragma once
// Implemented by components of pooled objects: PoolManager calls OnObjectSpawn each time it hands the
// object out, after the object was switched on and placed.
namespace game {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void OnObjectSpawn() = 0;
};

}  // namespace game
