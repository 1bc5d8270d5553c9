#pragma once
// One roster entry. Entries are looked up by name and replaced whole when their state changes.
#include <string>
#include <utility>

#include "game/progress/character_state.hpp"

namespace game {

struct CharacterUnlockEntry {
    std::string characterName;
    CharacterState characterState;

    CharacterUnlockEntry() = default;
    CharacterUnlockEntry(std::string name, CharacterState state) : characterName(std::move(name)), characterState(state) {}
    bool operator==(const CharacterUnlockEntry&) const = default;
};

}  // namespace game
