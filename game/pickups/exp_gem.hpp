#pragma once
// An experience gem: a dying enemy sets its worth, which also picks its tint (small, medium, large);
// collected, it pays the worth to the run's experience and goes back under "ExpGem".
#include "engine/render/sprite_renderer.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/pickups/collectable_pickup.hpp"

namespace game {

class ExpGem : public engine::ComponentT<ExpGem, CollectablePickup> {
public:
    float expToAdd = 0;
    SoundClip expGainSound;
    engine::RuntimeOnly<engine::Ref<engine::SpriteRenderer>> sprite;
    engine::Color lv1Color = engine::Color::White();  // worth up to 3
    engine::Color lv2Color = engine::Color::White();  // up to 10
    engine::Color lv3Color = engine::Color::White();  // above 10

    static void DeclareOperations(engine::Operations<ExpGem>& ops);

    // The worth and the tint that goes with it.
    void SetExpAndColor(float exp);
    void UpdateColorBasedOnExp();
    void CollectExpGem();

protected:
    void FirstActivation() override;
    void LaterActivation() override;
    void Collect() override { CollectExpGem(); }
};

}  // namespace game
