/*
 * Adds the game's layer names to a world one by one; the list's order decides each layer's number.
 */
#include "content/layers.hpp"

#include "game/names.hpp"

namespace content {

void RegisterLayers(engine::World& world) {
    for (const char* name : {game::names::kPlayerLayer, game::names::kInvinciblePlayerLayer, game::names::kEnemyLayer,
                             game::names::kAttFromPlayerLayer, game::names::kUILayer})
        world.AddLayer(name);
}

}  // namespace content
