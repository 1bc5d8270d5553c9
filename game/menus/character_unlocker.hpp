#pragma once
// Makes characters buyable as a run lasts: when the run timer passes a threshold, every character its
// records list for that threshold becomes accessible in the roster, and the save is written once if
// anything changed. It lives on the stage while the run's timer runs.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "game/menus/character_unlock_data.hpp"

namespace game {

class CharacterUnlocker : public engine::ComponentT<CharacterUnlocker> {
public:
    std::vector<CharacterUnlockData> unlockDatas;

    void Start() override;
    void OnDestroy() override;

    void HandleTimeThresholdReached(int timeIndex);
    // Marks the first roster entry of that name that is not accessible yet; false when there is none.
    bool UnlockCharacter(const std::string& characterName);

private:
    engine::Subscription<int> thresholdReached_;
};

}  // namespace game
