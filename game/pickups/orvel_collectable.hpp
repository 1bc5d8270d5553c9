#pragma once
// A currency coin: a dying enemy sets its worth; collected, it adds the worth to the currency held in
// the run, lets the choice panel redraw what a re-roll costs, and goes back under "OrvelCollectable".
#include "game/audio/sfx_player.hpp"
#include "game/pickups/collectable_pickup.hpp"

namespace game {

class OrvelCollectable : public engine::ComponentT<OrvelCollectable, CollectablePickup> {
public:
    int orvelToAdd = 0;
    SoundClip orvelGainSound;

    static void DeclareOperations(engine::Operations<OrvelCollectable>& ops);

    void CollectOrvel();

protected:
    void Collect() override { CollectOrvel(); }
};

}  // namespace game
