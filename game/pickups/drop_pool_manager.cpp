#include "game/pickups/drop_pool_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace game {

void DropPoolManager::Awake() {
    engine::ClaimLastWins(instance, this);
    InitializePool();
}

void DropPoolManager::InitializePool() {
    for (const DropPoolItem& item : items) {
        const engine::GameObject* prefab = item.prefab.Get();
        if (!prefab) {
            engine::log::Error("A drop pool record has no template; it is skipped.");
            continue;
        }
        const std::string& key = prefab->name();
        if (poolDictionary.contains(key)) {
            // Two templates of one name would share a key: the filling stops here, later records get no pool.
            engine::log::Error("Two drop templates are named \"" + key + "\"; the drop pools after it are not made.");
            return;
        }
        auto& queue = poolDictionary[key];
        for (int i = 0; i < item.initialSize; ++i) {
            engine::GameObject* copy = engine::Instantiate(prefab);
            copy->SetActive(false);
            queue.Push(copy);
        }
        activeItemsDictionary[key].Reserve(static_cast<size_t>(std::max(item.initialSize, 0)));
    }
}

engine::GameObject* DropPoolManager::GetFromPoolOrCreate(std::string_view type, engine::Vec3 position,
                                                         engine::Rotation rotation) {
    engine::GameObject* obj = nullptr;
    if (auto it = poolDictionary.find(type); it != poolDictionary.end()) {
        // Copies destroyed while idle (a stray Destroy) are skipped.
        obj = it->second.Pop();
    }
    if (!obj) {
        const engine::GameObject* prefab = nullptr;
        for (const DropPoolItem& item : items)
            if (item.prefab && item.prefab->name() == type) {
                prefab = item.prefab.Get();
                break;
            }
        if (!prefab) {
            engine::log::Warning("No drop pool exists for " + std::string(type) +
                                 ", and none can be made without a template of that name.");
            return nullptr;
        }
        obj = engine::Instantiate(prefab);
        obj->SetActive(false);  // placed first, then switched on like a pooled copy
    }
    obj->transform().SetPosition(position);
    obj->transform().SetRotation(rotation);
    obj->SetActive(true);
    if (auto it = activeItemsDictionary.find(type); it != activeItemsDictionary.end()) it->second.PushBack(obj);
    return obj;
}

void DropPoolManager::ReturnToPool(std::string_view type, engine::GameObject* obj) {
    auto it = poolDictionary.find(type);
    if (it == poolDictionary.end()) {
        engine::log::Warning("Pool for type " + std::string(type) + " does not exist.");
        return;
    }
    if (!obj || !obj->Alive()) return;
    const bool wasActive = obj->activeSelf();
    // Switching off ends the pickup's own tweens (see CollectablePickup::OnDisable).
    obj->SetActive(false);
    // A second return of an idle drop would queue it twice and hand it out to two enemies at once. Only
    // a switched-off drop can be idle, so the queue is searched only for such returns.
    if (!wasActive) {
        if (it->second.Contains(obj)) {
            if (!warnedDoubleReturn_) {
                warnedDoubleReturn_ = true;
                engine::log::Warning("The drop " + obj->name() + " was returned to its pool while already idle; "
                                     "ignored (said once)");
            }
            return;
        }
    }
    it->second.Push(obj);
    if (auto a = activeItemsDictionary.find(type); a != activeItemsDictionary.end()) a->second.Erase(obj->Id());
}

std::vector<engine::Ref<engine::GameObject>> DropPoolManager::GetAllActiveItemsOfType(std::string_view type) const {
    auto it = activeItemsDictionary.find(type);
    if (it == activeItemsDictionary.end()) {
        engine::log::Warning("Pool for type " + std::string(type) + " does not exist.");
        return {};
    }
    const HandOutList& out = it->second;
    std::vector<engine::Ref<engine::GameObject>> copy;
    copy.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) copy.push_back(out[i]);
    return copy;
}

size_t DropPoolManager::IdleCount(std::string_view type) const {
    auto it = poolDictionary.find(type);
    // Counts handles, so a copy destroyed while idle is included until a hand-out reaches and
    // drops it.
    return it == poolDictionary.end() ? 0 : it->second.size();
}

size_t DropPoolManager::ActiveCount(std::string_view type) const {
    auto it = activeItemsDictionary.find(type);
    return it == activeItemsDictionary.end() ? 0 : it->second.size();
}

}  // namespace game
