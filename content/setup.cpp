#include "content/setup.hpp"

#include "content/layers.hpp"
#include "content/scenes/scenes.hpp"
#include "content/scenes/showcase_scene.hpp"
#include "content/templates/physics_layers.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/data/game_data.hpp"

namespace content {

namespace {

// Everything but the renderer, in frame order; first the world's game data (the stats and the tables,
// read on the first ask), which has no frame step of its own.
void InstallSimulationModules(engine::World& world) {
    RegisterLayers(world);
    game::GameData::Of(world);  // the one a caller already asked for, else a new one
    world.AddModule(std::make_unique<engine::Input>());
    world.AddModule(std::make_unique<engine::UISystem>());
    auto physics = std::make_unique<engine::PhysicsWorld>();
    AuthorCollisionMatrix(world, *physics);
    world.AddModule(std::move(physics));
    world.AddModule(std::make_unique<engine::TweenSystem>());
    world.AddModule(std::make_unique<engine::AnimationSystem>());
    world.AddModule(std::make_unique<engine::AudioSystem>());
}

}  // namespace

void InstallModules(engine::World& world, bool headless) {
    InstallSimulationModules(world);
    auto render = headless ? engine::RenderSystem::CreateHeadless(1280, 720)
                           : engine::RenderSystem::CreateWindowed("Aurafall", 1280, 720);
    // A null renderer is logged and not added, so the world keeps its simulation modules.
    if (render) world.AddModule(std::move(render));
    else engine::log::Error("The game runs without a renderer.");
}

// Position is the build index: the showcase comes third, so it has index 2, which
// kShowcaseBuildIndex must match. Its lambda fixes the extra night argument to false.
std::vector<engine::SceneEntry> BuildList() {
    return {
        {kLobbyScene, BuildLobbyScene},
        {kStageScene, BuildStageScene},
        {kShowcaseScene, [](engine::World& w) { BuildShowcaseScene(w, false); }},
    };
}

void InstallGame(engine::World& world) {
    InstallModules(world, true);
    world.SetBuildList(BuildList());
}

void InstallGameWithoutRendering(engine::World& world) {
    InstallSimulationModules(world);
    world.SetBuildList(BuildList());
}

}  // namespace content
