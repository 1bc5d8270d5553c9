#pragma once
// The three kinds of chest. Only an Exquisite chest grants anything: an extra skill choice.
namespace game {

enum class ChestType : int { Exquisite = 0, Precious = 1, Luxurious = 2 };

}  // namespace game
