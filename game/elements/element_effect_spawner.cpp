/*
 * Hands out pooled element effects and the run's level, with a fallback for scenes that lack the
 * manager behind either. Each way a spawn can fail goes through one warning filter and ends in
 * null, so callers must check the result.
 */
#include "game/elements/element_effect_spawner.hpp"

#include <string>
#include <unordered_set>

#include "engine/core/log.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/player/i_player_run.hpp"
#include "game/services.hpp"

namespace game {

namespace {
// The tags this world has warned about, kept by the world's game data.
struct EffectWarnings {
    std::unordered_set<std::string> tags;
};
void WarnOnce(std::string_view tag, const char* why) {
    // The set holds tags, not reasons: a tag that first failed for want of a manager stays quiet
    // if its pool later fails.
    if (!Data().Keep<EffectWarnings>().tags.emplace(tag).second) return;
    engine::log::Warning(std::string("No \"") + std::string(tag) + "\" effect can be shown (" + why +
                         "); the reaction goes on without it.");
}
}  // namespace

engine::GameObject* SpawnElementEffect(std::string_view tag, engine::Vec3 position) {
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) {
        WarnOnce(tag, "no effect pools in this scene");
        return nullptr;
    }
    // Asked before spawning so the warning can tell an unknown tag from a pool that gave nothing.
    if (!pools->HasPool(tag)) {
        WarnOnce(tag, "no pool of that tag");
        return nullptr;
    }
    engine::GameObject* go = pools->SpawnFromPool(tag, position);
    if (!go) WarnOnce(tag, "its pool handed out nothing");
    return go;
}

int CurrentRunLevel() {
    const IPlayerRun* run = IPlayerRun::Current();
    return run ? run->CurrentLevel() : 1;
}

}  // namespace game
