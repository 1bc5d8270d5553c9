#pragma once
// The shipped enemy roster (assets/enemies.json), attack table (assets/attacks.json), character roster
// (assets/characters.json) and lobby data (assets/lobby.json) as they were when the program was built. A table next to the program that is missing or damaged falls back on
// these, whole or member by member, so the game never plays numbers of its own.
#include <string_view>

namespace content {

std::string_view BuiltInEnemyRosterText();
std::string_view BuiltInAttackTableText();
std::string_view BuiltInCharacterRosterText();
std::string_view BuiltInLobbyDataText();

}  // namespace content
