#pragma once
// The scene's pool of dash after-images. Each new pool becomes AfterImagePool::Instance (the last one
// created wins) and fills itself with poolSize switched-off copies of afterImagePrefab; when every copy
// is out, the next request adds another batch of poolSize. The pool only grows.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/pooling/object_pool.hpp"

namespace game {

class AfterImagePool : public engine::ComponentT<AfterImagePool> {
public:
    static inline engine::Ref<AfterImagePool> Instance;

    engine::Ref<engine::GameObject> afterImagePrefab;  // an object with a sprite renderer
    int poolSize = 10;
    ObjectPool afterImagesQueue;  // idle after-images, oldest returned first

    void Awake() override;

    // An idle after-image, switched on; null (logged) when the pool cannot make any.
    engine::GameObject* GetFromPool();
    // Back to white, switched off, idle again. Returning an object twice is not checked.
    void ReturnToPool(engine::GameObject* afterImage);
    // Adds one batch of poolSize copies.
    void InitializePool();
    // Every after-image the pool has made (idle or out).
    int createdCount() const { return created_; }

private:
    int created_ = 0;
};

}  // namespace game
