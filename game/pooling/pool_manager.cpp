/*
 * Keeps switched-off copies of templates by tag and hands them out on request. Awake builds one
 * queue per configured pool and fills it through Reserve; SpawnFromPool takes an idle object or
 * makes a new one, and ReturnToPool switches it off and queues it again. poolDictionary_ holds
 * what is idle and made_ counts the copies created, so the two differ by the objects in use.
 */
#include "game/pooling/pool_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/pooling/i_pooled_object.hpp"

namespace game {

void PoolManager::Awake() {
    engine::ClaimLastWins(Instance, this);
    InitializePools();
}

void PoolManager::InitializePools() {
    poolDictionary_.clear();
    made_.clear();
    for (const Pool& pool : pools) {
        if (poolDictionary_.contains(pool.tag)) {
            engine::log::Error("Duplicate pool tag \"" + pool.tag + "\"; the later pool is skipped");
            continue;
        }
        if (!pool.prefab) {
            engine::log::Error("The pool \"" + pool.tag + "\" has no template; it starts empty and cannot grow");
        }
        // The empty queue and the zero count must exist before Reserve, which looks up both and
        // gives up if either is missing.
        poolDictionary_[pool.tag];
        made_[pool.tag] = 0;
        // A negative size is raised to 0 first, since the cast would turn it into a huge count.
        if (pool.prefab) Reserve(pool.tag, static_cast<size_t>(std::max(pool.size, 0)));
    }
}

void PoolManager::Reserve(std::string_view tag, size_t count) {
    ObjectPool* queue = Find(tag);
    size_t* made = FindPool(made_, tag);
    if (!queue || !made) {
        engine::log::Error("No pool with tag " + std::string(tag) + " to make copies ahead for");
        return;
    }
    // Compares with copies made, not copies idle: with 10 made and 4 of them out, a count of 12
    // adds 2.
    while (*made < count) {
        engine::GameObject* copy = AddObjectToPool(tag);
        if (!copy) return;
        queue->Push(copy);
    }
}

engine::GameObject* PoolManager::SpawnFromPool(std::string_view tag, engine::Vec3 position, engine::Rotation rotation) {
    ObjectPool* queue = Find(tag);
    if (!queue) {
        engine::log::Warning("Pool with tag " + std::string(tag) + " doesn't exist.");
        return nullptr;
    }
    engine::GameObject* go = queue->Pop();
    // A fresh copy skips the queue and goes straight to the caller; it is queued on its first
    // return.
    if (!go) go = AddObjectToPool(tag);
    if (!go) return nullptr;

    go->SetActive(true);
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    // Runs last, so that OnObjectSpawn sees the object active and at its new position and
    // rotation.
    for (const auto& c : go->components())
        if (auto* pooled = dynamic_cast<IPooledObject*>(c.get()); pooled && c->Alive()) pooled->OnObjectSpawn();
    return go;
}

void PoolManager::ReturnToPool(engine::GameObject* object) {
    if (!object || !object->Alive()) return;
    const std::string& tag = object->tag();
    ObjectPool* queue = Find(tag);
    // An object that is already idle would otherwise sit in the queue twice and be handed to two callers.
    // Only a switched-off object can be idle, so the scan runs only for suspicious returns.
    if (queue && !object->activeSelf() && queue->Contains(object)) {
        engine::log::Warning("The object " + object->name() + " was returned to the pool " + tag +
                             " while already idle there; ignored");
        return;
    }
    // Done before the queue check, so an object whose tag has no pool still disappears from the
    // scene.
    object->SetActive(false);
    if (!queue) {
        engine::log::Warning("Pool with tag " + tag + " doesn't exist.");
        return;
    }
    queue->Push(object);
}

engine::GameObject* PoolManager::AddObjectToPool(std::string_view tag) {
    for (const Pool& pool : pools) {
        if (pool.tag != tag) continue;
        if (!pool.prefab) break;
        engine::GameObject* copy = engine::Instantiate(pool.prefab.Get());
        copy->SetActive(false);
        if (size_t* made = FindPool(made_, tag)) ++*made;
        return copy;
    }
    engine::log::Error("No pool with tag " + std::string(tag));
    return nullptr;
}

size_t PoolManager::IdleCount(std::string_view tag) const {
    const ObjectPool* queue = Find(tag);
    return queue ? queue->size() : 0;
}

size_t PoolManager::MadeCount(std::string_view tag) const {
    const size_t* made = FindPool(made_, tag);
    return made ? *made : 0;
}

}  // namespace game
