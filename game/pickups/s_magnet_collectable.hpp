#pragma once
// The super magnet: a rare drop that pops in with a small bounce (from its second hand-out on) and,
// collected, pulls every gem and coin that is out to the character before going back under
// "SMagnetCollectable". It flies to the magnet area that touched it, not to the character.
#include <string_view>

#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween_handle.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/pickups/collectable_pickup.hpp"

namespace game {

class SMagnetCollectable : public engine::ComponentT<SMagnetCollectable, CollectablePickup> {
public:
    SoundClip magnetGainSound;
    engine::RuntimeOnly<engine::SequenceHandle> bounceSequence;
    engine::RuntimeOnly<engine::Ref<engine::SpriteRenderer>> sprite;

    static void DeclareOperations(engine::Operations<SMagnetCollectable>& ops);

    void CollectMagnet();
    void AttractAllItems();
    void AttractItemsOfType(std::string_view type);

protected:
    void FirstActivation() override;
    void LaterActivation() override;
    bool FollowsCharacter() const override { return false; }
    void TouchedByMagnet(engine::GameObject* area) override;
    void Collect() override { CollectMagnet(); }
    void OnDisable() override {
        bounceSequence.Kill(false);
        CollectablePickup::OnDisable();
    }

private:
    void StopBounce();
};

}  // namespace game
