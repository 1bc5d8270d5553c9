#pragma once
// How the program and the tests put the game together: the engine modules in their order and the
// build list of scenes.
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"

namespace content {

// The engine's showcase scene follows the game's two scenes in the build list.
inline constexpr int kShowcaseBuildIndex = 2;

// Registers the game's layers (content/layers.hpp), then adds the modules: the world's game data
// (game/data/game_data.hpp), input, so its platform events come before the UI's pointer dispatch; then rendering (a window, or an offscreen
// surface when headless). A window that cannot open leaves no RenderSystem
// (the program checks and exits with an error).
void InstallModules(engine::World& world, bool headless);
std::vector<engine::SceneEntry> BuildList();
// Both of the above, headless: what the tests' harness installs.
void InstallGame(engine::World& world);
// The modules and the build list without a renderer: for long simulated runs (tests and benchmarks),
// where drawing every frame would only cost time.
void InstallGameWithoutRendering(engine::World& world);

}  // namespace content
