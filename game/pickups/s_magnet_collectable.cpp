/*
 * Gives a reused super magnet a pop-in and a bounce, and on its arrival pulls in the gems and
 * coins that are out. A touch by the magnet area ends the bounce and makes that area the target,
 * which the base class's pull then flies to. The drops to pull come from DropPoolManager's lists,
 * and they pay out through their own arrival.
 */
#include "game/pickups/s_magnet_collectable.hpp"

#include "engine/tween/tweens.hpp"
#include "game/names.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pickups/exp_gem.hpp"
#include "game/pickups/orvel_collectable.hpp"

namespace game {

void SMagnetCollectable::DeclareOperations(engine::Operations<SMagnetCollectable>& ops) {
    ops.Add<&SMagnetCollectable::EnableCollider>("EnableCollider");
}

void SMagnetCollectable::FirstActivation() {
    // The first hand-out of a copy shows as its template looks: no pop-in.
    sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
}

void SMagnetCollectable::LaterActivation() {
    engine::Transform& t = transform();
    // The pool places the drop before switching it on, so this is already the new resting height.
    const float y0 = t.position().y;
    if (auto* sr = sprite.Get()) {
        sr->color.a = 0.f;
        Own(engine::Tweens::Fade(*sr, 1.f, 0.2f));
    }
    t.SetLocalScale({0.1f, 0.1f, 0.1f});
    Own(engine::Tweens::Scale(t, 1.f, 0.2f));
    // With y0 at 2 the drop dips to 1.7, returns to 2, dips to 1.85 and settles at 2, in 0.7 s.
    // The sequence is not handed to Own, so StopBounce has to end it.
    bounceSequence = engine::Tweens::NewSequence()
                         .Append(engine::Tweens::MoveY(t, y0 - 0.3f, 0.2f).SetEase(engine::Ease::InQuad))
                         .Append(engine::Tweens::MoveY(t, y0, 0.2f).SetEase(engine::Ease::OutQuad))
                         .Append(engine::Tweens::MoveY(t, y0 - 0.15f, 0.15f).SetEase(engine::Ease::InQuad))
                         .Append(engine::Tweens::MoveY(t, y0, 0.15f).SetEase(engine::Ease::OutQuad))
                         .SetTarget(gameObject());
}

void SMagnetCollectable::StopBounce() {
    // Stopped where it is, without jumping to its end.
    if (bounceSequence.IsActive()) bounceSequence.Kill(false);
}

void SMagnetCollectable::TouchedByMagnet(engine::GameObject* area) {
    // The trigger arms after 0.1 s, so a touch can come mid-bounce; bounce and pull would then
    // both move the drop's height.
    StopBounce();
    target = area;
}

void SMagnetCollectable::CollectMagnet() {
    StopBounce();
    AttractAllItems();
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(magnetGainSound);
    if (auto* pools = DropPoolManager::instance.Get()) pools->ReturnToPool(names::kSuperMagnetPool, gameObject());
}

void SMagnetCollectable::AttractAllItems() {
    AttractItemsOfType(names::kExpGemPool);
    AttractItemsOfType(names::kOrvelPool);
}

void SMagnetCollectable::AttractItemsOfType(std::string_view type) {
    DropPoolManager* pools = DropPoolManager::instance.Get();
    if (!pools) return;
    // A snapshot: the pickups that arrive while it is walked give themselves back without changing it.
    for (const auto& ref : pools->GetAllActiveItemsOfType(type)) {
        engine::GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        // The pull starts without a touch, so a drop whose trigger is not armed yet comes along
        // too, provided its target is set.
        if (auto* gem = go->GetComponent<ExpGem>()) gem->MoveToPlayer();
        if (auto* coin = go->GetComponent<OrvelCollectable>()) coin->MoveToPlayer();
    }
}

}  // namespace game
