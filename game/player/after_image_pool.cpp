/*
 * Lends out ready-made copies of a template object and takes them back for reuse. A copy is
 * switched off while it waits in the queue and on while it is out, and one batch routine serves
 * both the first fill and later refills.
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
    // The corrected size is stored, so later batches also make 10.
    if (poolSize <= 0) {
        engine::log::Warning("AfterImagePool poolSize is " + std::to_string(poolSize) + "; 10 is used.");
        poolSize = 10;
    }
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* copy = engine::world().Instantiate(prefab, gameObject());
        // Copies made before a failure stay queued and counted.
        if (!copy) return;
        copy->SetActive(false);
        afterImagesQueue.Push(copy);
        ++created_;
    }
}

engine::GameObject* AfterImagePool::GetFromPool() {
    // Copies destroyed behind the pool's back are skipped; a dry pool makes another batch.
    engine::GameObject* go = afterImagesQueue.Pop();
    // With poolSize 10 and ten copies out, the eleventh request makes ten more and leaves nine
    // idle.
    if (!go) {
        InitializePool();
        go = afterImagesQueue.Pop();
    }
    if (!go) return nullptr;
    go->SetActive(true);
    return go;
}

void AfterImagePool::ReturnToPool(engine::GameObject* afterImage) {
    if (!afterImage) return;
    // A tint left on the sprite would still show at its next use.
    if (auto* sr = afterImage->GetComponent<engine::SpriteRenderer>()) sr->color = engine::Color::White();
    afterImage->SetActive(false);
    afterImagesQueue.Push(afterImage);
}

}  // namespace game
