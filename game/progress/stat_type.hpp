#pragma once
// The eight permanent stats the upgrade shop sells, in the order of its cards and highlight frames.
#include <string_view>

namespace game {

enum class StatType : int {
    MaxHealth = 0,
    BaseAttack = 1,
    DamageResistanceRate = 2,
    CritRate = 3,
    CritDamage = 4,
    MovementSpeed = 5,
    MagnetAreaRadius = 6,
    MaxDashCount = 7,
};

inline constexpr int kStatTypeCount = 8;

// The member name ("MaxHealth"), which the shop's localization keys carry; "" outside the eight.
constexpr std::string_view StatTypeName(StatType stat) {
    switch (stat) {
        case StatType::MaxHealth: return "MaxHealth";
        case StatType::BaseAttack: return "BaseAttack";
        case StatType::DamageResistanceRate: return "DamageResistanceRate";
        case StatType::CritRate: return "CritRate";
        case StatType::CritDamage: return "CritDamage";
        case StatType::MovementSpeed: return "MovementSpeed";
        case StatType::MagnetAreaRadius: return "MagnetAreaRadius";
        case StatType::MaxDashCount: return "MaxDashCount";
    }
    return "";
}

}  // namespace game
