/*
 * Gives the stage's DropPoolManager one item for each drop template (gem, orvel, super magnet),
 * with the pool size that the template set itself carries.
 */
#include "content/scenes/stage_drops.hpp"

#include "content/templates/pickups.hpp"
#include "engine/core/game_object.hpp"
#include "game/pickups/drop_pool_manager.hpp"

namespace content {

void BuildStageDrops(engine::World& w) {
    const PickupTemplates& t = BuildPickupTemplates(w);
    auto* pools = w.CreateObject("DropPoolManager")->AddComponent<game::DropPoolManager>();
    pools->items = {{t.expGem, t.expGemPoolSize}, {t.orvel, t.orvelPoolSize}, {t.superMagnet, t.superMagnetPoolSize}};
}

}  // namespace content
