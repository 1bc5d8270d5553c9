#include "content/scenes/stage_shrines.hpp"

#include "content/templates/interactables.hpp"

namespace content {

void BuildStageShrines(engine::World& w) {
    // Within a short walk of the start, on opposite sides, so a player finds one whichever way it goes.
    BuildVelkstone(w, "VelkstoneFyrel", {-7.f, 4.f, 0}, game::ElementType::Fyrel);
    BuildVelkstone(w, "VelkstoneGlacil", {8.f, -4.5f, 0}, game::ElementType::Glacil);
}

}  // namespace content
