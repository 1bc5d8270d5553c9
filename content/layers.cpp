/*
 * Adds five named layers to a world, in the order listed.
 */
#include "content/layers.hpp"

namespace content {

void RegisterLayers(engine::World& world) {
    for (const char* name : {"Player", "InvinciblePlayer", "Enemy", "AttFromPlayer", "UI"}) world.AddLayer(name);
}

}  // namespace content
