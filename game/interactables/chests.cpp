/*
 * Two flags drive the chest: the trigger callbacks keep isPlayerInRange, and Update sets
 * isChestOpen the first time it finds the player in range. Update grants nothing itself; it plays
 * the sound and enables the animator, while the reward and the removal wait in OpenChest and
 * ChestDestroySelf, both registered by name.
 */
#include "game/interactables/chests.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/tween/tweens.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/interactables/interaction_checks.hpp"
#include "game/run/game_manager.hpp"

namespace game {

void Chests::DeclareOperations(engine::Operations<Chests>& ops) {
    ops.Add<&Chests::OpenChest>("OpenChest");
    ops.Add<&Chests::ChestDestroySelf>("ChestDestroySelf");
}

void Chests::Start() {
    sr = gameObject()->GetComponent<engine::SpriteRenderer>();
    UpdateHint();
    // The landing: two dips of the chest's height at this moment, the second smaller.
    engine::Transform& t = transform();
    // Read once, so that each step has an absolute target and the chest ends where it began: from
    // 2 it goes to 1.85, 2, 1.9 and 2, in half a second.
    const float y0 = t.position().y;
    bounceSequence = engine::Tweens::NewSequence()
                               .Append(engine::Tweens::MoveY(t, y0 - 0.15f, 0.15f).SetEase(engine::Ease::InQuad))
                               .Append(engine::Tweens::MoveY(t, y0, 0.15f).SetEase(engine::Ease::OutQuad))
                               .Append(engine::Tweens::MoveY(t, y0 - 0.1f, 0.1f).SetEase(engine::Ease::InQuad))
                               .Append(engine::Tweens::MoveY(t, y0, 0.1f).SetEase(engine::Ease::OutQuad))
                               .SetTarget(gameObject());
}

void Chests::UpdateHint() {
    if (auto* hint = interactHint.Get()) hint->SetActive(isPlayerInRange && !isChestOpen);
}

void Chests::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!IsPlayer(other)) return;
    isPlayerInRange = true;
    if (!isChestOpen)
        if (auto* r = sr.Get()) r->sprite = outlinedSprite;
}

void Chests::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsPlayer(other)) return;
    isPlayerInRange = false;
    if (!isChestOpen)
        if (auto* r = sr.Get()) r->sprite = defaultSprite;
}

void Chests::Update() {
    if (!isPlayerInRange || isChestOpen) return;
    // Set before anything else, so the sound plays once and the trigger callbacks leave the sprite
    // alone from here on.
    isChestOpen = true;
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(chestOpenSound);
    if (auto* a = animator.Get()) a->SetEnabled(true);
}

void Chests::OpenChest() {
    if (chestType != ChestType::Exquisite) return;
    if (GameManager* gm = GameManager::instance.Get()) gm->HandleExquisiteChestOpenEvent();
    engine::log::Info("开启了精致的宝箱");
}

void Chests::ChestDestroySelf() {
    // The bounce was given this object as its target, which is how it is found here; it must end
    // before the transform it moves is destroyed.
    engine::Tweens::Kill(gameObject(), true);
    engine::world().Destroy(gameObject());
}

}  // namespace game
