#pragma once
// Whether one character of the roster may be bought in the lobby and whether it may be chosen.
namespace game {

struct CharacterState {
    bool accessible = false;
    bool owned = false;

    CharacterState() = default;
    CharacterState(bool accessible_, bool owned_) : accessible(accessible_), owned(owned_) {}
    bool operator==(const CharacterState&) const = default;
};

}  // namespace game
