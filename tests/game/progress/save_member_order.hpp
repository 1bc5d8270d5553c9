/*
 * Keeps the save's member names in one list, which a test compares, order included, with the keys
 * of a newly written save.
 */
#pragma once
// Every member of the save, in the order the file lists them.

namespace test {

// A member added, renamed or moved in the save must change here too; the comparison covers both
// length and order.
inline constexpr const char* kSaveMemberOrder[] = {
    "maxHealth", "baseAttack", "damageResistanceRate", "critRate", "critDamage", "baseMoveSpeedMultiplier",
    "magnetAreaRadius", "maxDashCount", "lvMaxHealth", "lvBaseAttack", "lvDamageResistanceRate", "lvCritRate",
    "lvCritDamage", "lvMovementSpeed", "lvMagnetAreaRadius", "lvMaxDashCount", "maxLvMaxHealth", "maxLvBaseAttack",
    "maxLvDamageResistanceRate", "maxLvCritRate", "maxLvCritDamage", "maxLvMovementSpeed", "maxLvMagnetAreaRadius",
    "maxLvMaxDashCount", "savedOrvel", "currentLanguage", "mainVolume", "musicVolume", "sfxVolume",
    "displayModeIndex", "selectedCharacterIndex", "isCharacterAccessible", "isCharacterOwned",
    "characterUnlockList"};

}  // namespace test
