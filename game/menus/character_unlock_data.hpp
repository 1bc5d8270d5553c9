#pragma once
// One unlock record: the characters that become buyable when a run's timer passes one threshold
// (index 0, 1 or 2 for 300, 600 and 900 seconds).
#include <string>
#include <utility>
#include <vector>

namespace game {

struct CharacterUnlockData {
    int unlockTimeIndex = 0;
    std::vector<std::string> characterNamesToUnlock;

    CharacterUnlockData() = default;
    CharacterUnlockData(int timeIndex, std::vector<std::string> characterNames)
        : unlockTimeIndex(timeIndex), characterNamesToUnlock(std::move(characterNames)) {}
};

}  // namespace game
