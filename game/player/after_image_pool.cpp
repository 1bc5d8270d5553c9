/*
 * Lends out after-images from a queue of switched-off copies and takes them back at its end. Awake
 * claims the shared instance and makes the first batch; a request that finds the queue empty makes
 * another through the same method.
 */
#include "game/player/after_image_pool.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

void AfterImagePool::Awake() {
    engine::ClaimLastWins(Instance, this);
    InitializePool();
}

void AfterImagePool::InitializePool() {
    const engine::GameObject* prefab = afterImagePrefab.Get();
    if (!prefab) {
        engine::log::Error("AfterImagePool " + name() + " has no after-image template.");
        return;
    }
    // The corrected size is written back, so the warning comes once and later batches use 10 too.
    if (poolSize <= 0) {
        engine::log::Warning("AfterImagePool poolSize is " + std::to_string(poolSize) + "; 10 is used.");
        poolSize = 10;
    }
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* copy = engine::world().Instantiate(prefab, gameObject());
        // Copies queued before a failed one stay usable.
        if (!copy) return;
        copy->SetActive(false);
        afterImagesQueue.emplace_back(copy);
        ++created_;
    }
}

engine::GameObject* AfterImagePool::GetFromPool() {
    // Skip copies destroyed behind the pool's back (their handles read as none).
    while (!afterImagesQueue.empty() && !afterImagesQueue.front()) afterImagesQueue.pop_front();
    if (afterImagesQueue.empty()) InitializePool();
    // Still empty after the refill means that no copy could be made.
    if (afterImagesQueue.empty()) return nullptr;
    engine::GameObject* go = afterImagesQueue.front().Get();
    afterImagesQueue.pop_front();
    go->SetActive(true);
    return go;
}

void AfterImagePool::ReturnToPool(engine::GameObject* afterImage) {
    if (!afterImage) return;
    // Undoes a tint or fade left by the last use, so the next borrower starts from plain white.
    if (auto* sr = afterImage->GetComponent<engine::SpriteRenderer>()) sr->color = engine::Color::White();
    afterImage->SetActive(false);
    afterImagesQueue.emplace_back(afterImage);
}

}  // namespace game
