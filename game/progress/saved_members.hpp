#pragma once
// The saved members in the order of the save file, as one list. The save record's writer and reader,
// and the copies between the record and the stats, all walk this list, so none of them can disagree
// about a name or the order. Any type with these member names can be walked.
#include <type_traits>
#include <vector>

namespace game {

// The members that are lists (the legacy roster flags and the roster), which loading merges instead of
// taking as they are.
template <class T>
inline constexpr bool IsSavedList = false;
template <class T>
inline constexpr bool IsSavedList<std::vector<T>> = true;

// Calls f(key, r.member...) for each saved member, with the same member of every record given.
template <class F, class... Records>
void ForEachSavedMember(F&& f, Records&... r) {
    f("maxHealth", r.maxHealth...);
    f("baseAttack", r.baseAttack...);
    f("damageResistanceRate", r.damageResistanceRate...);
    f("critRate", r.critRate...);
    f("critDamage", r.critDamage...);
    f("baseMoveSpeedMultiplier", r.baseMoveSpeedMultiplier...);
    f("magnetAreaRadius", r.magnetAreaRadius...);
    f("maxDashCount", r.maxDashCount...);
    f("lvMaxHealth", r.lvMaxHealth...);
    f("lvBaseAttack", r.lvBaseAttack...);
    f("lvDamageResistanceRate", r.lvDamageResistanceRate...);
    f("lvCritRate", r.lvCritRate...);
    f("lvCritDamage", r.lvCritDamage...);
    f("lvMovementSpeed", r.lvMovementSpeed...);
    f("lvMagnetAreaRadius", r.lvMagnetAreaRadius...);
    f("lvMaxDashCount", r.lvMaxDashCount...);
    f("maxLvMaxHealth", r.maxLvMaxHealth...);
    f("maxLvBaseAttack", r.maxLvBaseAttack...);
    f("maxLvDamageResistanceRate", r.maxLvDamageResistanceRate...);
    f("maxLvCritRate", r.maxLvCritRate...);
    f("maxLvCritDamage", r.maxLvCritDamage...);
    f("maxLvMovementSpeed", r.maxLvMovementSpeed...);
    f("maxLvMagnetAreaRadius", r.maxLvMagnetAreaRadius...);
    f("maxLvMaxDashCount", r.maxLvMaxDashCount...);
    f("savedOrvel", r.savedOrvel...);
    f("currentLanguage", r.currentLanguage...);
    f("mainVolume", r.mainVolume...);
    f("musicVolume", r.musicVolume...);
    f("sfxVolume", r.sfxVolume...);
    f("displayModeIndex", r.displayModeIndex...);
    f("selectedCharacterIndex", r.selectedCharacterIndex...);
    f("isCharacterAccessible", r.isCharacterAccessible...);
    f("isCharacterOwned", r.isCharacterOwned...);
    f("characterUnlockList", r.characterUnlockList...);
}

}  // namespace game
