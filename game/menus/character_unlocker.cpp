/*
 * Listens for the run timer's thresholds and opens the matching characters in the roster of the
 * run manager's stats object, saving after the whole batch.
 */
#include "game/menus/character_unlocker.hpp"

#include "engine/core/log.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"

namespace game {
namespace {
PlayerBaseStats& RunStats() {
    GameManager* gm = GameManager::instance.Get();
    return StatsOr(gm ? gm->PBS : nullptr);
}
}  // namespace

void CharacterUnlocker::Start() {
    if (GameManager* gm = GameManager::instance.Get())
        thresholdReached_ = {gm->OnTimeThresholdReached, [this](int index) { HandleTimeThresholdReached(index); }};
}

void CharacterUnlocker::OnDestroy() { thresholdReached_.Reset(); }

// Several records may share one index; all of them are applied before the single save.
void CharacterUnlocker::HandleTimeThresholdReached(int timeIndex) {
    bool changed = false;
    for (const CharacterUnlockData& data : unlockDatas) {
        if (data.unlockTimeIndex != timeIndex) continue;
        // UnlockCharacter stands first because || would skip the call once changed is true,
        // leaving later names locked.
        for (const std::string& name : data.characterNamesToUnlock) changed = UnlockCharacter(name) || changed;
    }
    if (changed) RunStats().SaveStats();
}

bool CharacterUnlocker::UnlockCharacter(const std::string& characterName) {
    for (CharacterUnlockEntry& entry : RunStats().characterUnlockList) {
        // Entries already accessible are passed over, so a repeated threshold changes nothing and
        // causes no save.
        if (entry.characterName != characterName || entry.characterState.accessible) continue;
        // Ownership is carried over; only access changes.
        entry = CharacterUnlockEntry(characterName, {true, entry.characterState.owned});
        engine::log::Info("Unlocked character: " + characterName);
        return true;
    }
    return false;
}

}  // namespace game
