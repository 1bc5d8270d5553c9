#include "content/scenes/stage_shrines.hpp"

#include "content/templates/interactables.hpp"

namespace content {

void BuildStageShrines(engine::World& w) {
    // Both in the first view, on either side of the start and clear of the display and the touch
    // controls there, so a new player sees them before the first wave.
    BuildVelkstone(w, "VelkstoneFyrel", {-5.5f, 0.5f, 0}, game::ElementType::Fyrel);
    BuildVelkstone(w, "VelkstoneGlacil", {2.5f, -4.f, 0}, game::ElementType::Glacil);
}

}  // namespace content
