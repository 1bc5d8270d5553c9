#pragma once
// The lobby's two meta panels: the permanent upgrade shop (opened by the bench and the title screen)
// and the character panel (cards, prices, unlock rules, buy or choose). Both start hidden. Their close
// buttons hide them and restart game time; the title screen may bind its own operations to them.
// Also the character prices and unlock records of assets/lobby.json, and the stage's unlocker.
#include <filesystem>
#include <string>
#include <vector>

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

// Reads assets/lobby.json. A missing or damaged file, or a bad record, is logged as an error and the
// built-in roster (the same five characters, the first two free) takes its place, so the lobby works.
LobbyData LoadLobbyData(const std::filesystem::path& lobbyJson);
LobbyData LoadLobbyData();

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
