#pragma once
// The save record: exactly the saved fields of PlayerBaseStats, in the order of the save file
// "PlayerBaseStats.json". This class owns the file's JSON layout and the rules for reading it back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/character_unlock_entry.hpp"

namespace game {

struct PlayerStatsData {
    float maxHealth = 0;
    float baseAttack = 0;
    float damageResistanceRate = 0;
    float critRate = 0;
    float critDamage = 0;
    float baseMoveSpeedMultiplier = 0;
    float magnetAreaRadius = 0;
    int maxDashCount = 0;

    int lvMaxHealth = 0;
    int lvBaseAttack = 0;
    int lvDamageResistanceRate = 0;
    int lvCritRate = 0;
    int lvCritDamage = 0;
    int lvMovementSpeed = 0;
    int lvMagnetAreaRadius = 0;
    int lvMaxDashCount = 0;

    int maxLvMaxHealth = 0;
    int maxLvBaseAttack = 0;
    int maxLvDamageResistanceRate = 0;
    int maxLvCritRate = 0;
    int maxLvCritDamage = 0;
    int maxLvMovementSpeed = 0;
    int maxLvMagnetAreaRadius = 0;
    int maxLvMaxDashCount = 0;

    int savedOrvel = 0;
    std::string currentLanguage;
    float mainVolume = 0;
    float musicVolume = 0;
    float sfxVolume = 0;
    // A save without this member reads as 3 (the windowed mode), like a new record.
    int displayModeIndex = 3;
    int selectedCharacterIndex = 0;
    std::vector<bool> isCharacterAccessible;
    std::vector<bool> isCharacterOwned;
    std::vector<CharacterUnlockEntry> characterUnlockList;

    bool operator==(const PlayerStatsData&) const = default;

    // Pretty-printed JSON with every member in declaration order; floats are written with the shortest
    // text that reads back as the same single-precision value.
    std::string ToJson() const;
    // Members in any order, unknown ones ignored, missing ones keep their value in `defaults` (a new
    // record unless given); a member of the wrong type counts as missing, with a warning that names it.
    // Text that is not JSON, or not a JSON object, gives nullopt and the reason in error.
    static std::optional<PlayerStatsData> FromJson(std::string_view text, std::string& error,
                                                   const PlayerStatsData& defaults);
    static std::optional<PlayerStatsData> FromJson(std::string_view text, std::string& error);

    // The persistent data folder joined with "/PlayerBaseStats.json" as plain text.
    static std::filesystem::path SavePath();

    enum class ReadResult { NoFile, Loaded, Damaged };
    // Reads the save file into out; a member the file lacks keeps the value out held (see
    // PlayerBaseStats::MissingMemberDefaults). A damaged file (unreadable, not JSON, not an object,
    // larger than kMaxSaveBytes) is logged as an error and moved aside (see DamagedPathFor) so that the
    // next save cannot destroy it; out is then left untouched.
    static ReadResult ReadSaveFile(PlayerStatsData& out);
    // The first free name of the form "<save>.damaged", "<save>.damaged-2", ...
    static std::filesystem::path DamagedPathFor(const std::filesystem::path& save);

    static constexpr std::uintmax_t kMaxSaveBytes = 1024 * 1024;
};

}  // namespace game
