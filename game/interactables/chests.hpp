#pragma once
// A chest on the stage: it lands with a small bounce, outlines itself while the player stands next to
// it and opens by itself on the first frame after the player touches it. Its opening animation calls
// OpenChest (an Exquisite chest grants the run manager's chest reward: a second skill choice, or
// currency when nothing is left to offer) and then ChestDestroySelf. The shielded ranged enemy drops
// one at its death, from the chest template.
#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween_handle.hpp"
#include "game/interactables/chest_type.hpp"

namespace game {

class Chests : public engine::ComponentT<Chests> {
public:
    ChestType chestType = ChestType::Exquisite;
    engine::SpriteRef defaultSprite;
    engine::SpriteRef outlinedSprite;
    engine::Ref<engine::GameObject> interactHint;
    std::shared_ptr<engine::AudioClip> chestOpenSound;
    bool isPlayerInRange = false;
    bool isChestOpen = false;
    engine::Ref<engine::Animator> animator;  // switched off in the template until the chest opens
    engine::RuntimeOnly<engine::SequenceHandle> bounceSequence;
    engine::Ref<engine::SpriteRenderer> sr;  // fetched on the first frame

    static void DeclareOperations(engine::Operations<Chests>& ops);

    // Engine steps.
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    // The opening animation's events, in this order.
    void OpenChest();
    void ChestDestroySelf();

private:
    void UpdateHint();
};

}  // namespace game
