#pragma once
// The lobby's two meta panels: the permanent upgrade shop (opened by the bench and the title screen)
// and the character panel (cards, prices, unlock rules, buy or choose). Both start hidden. Their close
// buttons hide them and restart game time; the title screen may bind its own operations to them.
// Also the character prices and unlock records of assets/lobby.json, and the stage's unlocker.
#include <filesystem>
#include <string>
#include <vector>

#include "content/templates/character_roster.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "game/menus/character_unlock_data.hpp"

namespace content {

struct CharacterPrice {
    std::string characterName;
    int orvelCost = 0;
};

// The authored lobby data: the card of each character in roster order with its price, and which run
// time threshold makes which characters buyable.
struct LobbyData {
    std::vector<CharacterPrice> characterPrices;
    std::vector<game::CharacterUnlockData> unlockDatas;
};

// Reads assets/lobby.json, whose records are keyed by the characters' names. A missing or damaged file,
// or a bad record, is logged as an error and the built-in data (the shipped file as it was when the
// program was built) takes its place, so the lobby works.
LobbyData LoadLobbyData(const std::filesystem::path& lobbyJson);
LobbyData LoadLobbyData();

// The cards in the roster's order (assets/characters.json), each with its price from `data`. A roster
// character without a price, or a priced name the roster lacks, is logged as an error naming it: the
// first gets the built-in price of its name (0 when there is none), the second no card.
std::vector<CharacterPrice> CardsInRosterOrder(const LobbyData& data, const CharacterRoster& roster);
// `data`'s unlock records less the names the roster lacks, each logged as an error naming it.
std::vector<game::CharacterUnlockData> UnlocksOfTheRoster(const LobbyData& data, const CharacterRoster& roster);

struct LobbyPanels {
    engine::GameObject* powerUpPanel = nullptr;
    engine::Button* closePowerUpButton = nullptr;
    engine::GameObject* characterPanel = nullptr;
    engine::Button* closeCharacterButton = nullptr;
};

LobbyPanels BuildLobbyPanels(engine::World& world);

// The stage's CharacterUnlocker, with the records of assets/lobby.json.
void BuildCharacterUnlocker(engine::World& world);

}  // namespace content
