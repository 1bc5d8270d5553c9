#pragma once
// The three drop templates the drop pools copy: "ExpGem", "OrvelCollectable" and "SMagnetCollectable"
// (the names are the pools' keys). Each is a small sprite with a trigger circle on the layer "Pickup",
// which pairs only with the character's magnet area. Tints, collider sizes and pool sizes come from
// assets/pickups.json.
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace content {

struct PickupTemplates {
    engine::Ref<engine::GameObject> expGem;
    engine::Ref<engine::GameObject> orvel;
    engine::Ref<engine::GameObject> superMagnet;
    int expGemPoolSize = 0, orvelPoolSize = 0, superMagnetPoolSize = 0;
};

const PickupTemplates& BuildPickupTemplates(engine::World& world);

}  // namespace content
