#pragma once
// Everything that outlives a run: the eight permanent stats with their levels, caps and prices, the
// banked currency, the settings, the chosen character and the roster; plus three fields of the current
// run that are never saved. Each world holds one shared instance (its GameData, reached through
// game::SharedStats() in game/services.hpp); components keep a non-owning pointer to it, by convention
// named PBS. Only SaveStats and LoadStats touch the disk.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "game/progress/character_unlock_entry.hpp"
#include "game/combat/element_type.hpp"
#include "game/progress/player_stats_data.hpp"
#include "game/progress/stat_detail.hpp"
#include "game/progress/stat_type.hpp"

namespace game {

class PlayerBaseStats {
public:
    // Authored starting values (assets/stats.json); they matter only until a stat's first upgrade.
    float maxHealth = 0;
    float baseAttack = 0;
    float damageResistanceRate = 0;
    float critRate = 0;
    float critDamage = 0;
    float baseMoveSpeedMultiplier = 0;
    float magnetAreaRadius = 0;
    int maxDashCount = 0;

    int lvMaxHealth = 1;
    int lvBaseAttack = 1;
    int lvDamageResistanceRate = 1;
    int lvCritRate = 1;
    int lvCritDamage = 1;
    int lvMovementSpeed = 1;
    int lvMagnetAreaRadius = 1;
    int lvMaxDashCount = 1;

    int maxLvMaxHealth = 6;
    int maxLvBaseAttack = 6;
    int maxLvDamageResistanceRate = 6;
    int maxLvCritRate = 6;
    int maxLvCritDamage = 6;
    int maxLvMovementSpeed = 6;
    int maxLvMagnetAreaRadius = 6;
    int maxLvMaxDashCount = 3;

    // Entry L-1 is the price of the upgrade from level L to L+1.
    std::vector<int> costMaxHealthLevels = std::vector<int>(kPriceEntries, 0);
    std::vector<int> costBaseAttackLevels = std::vector<int>(kPriceEntries, 0);
    std::vector<int> costDamageResistanceRateLevels = std::vector<int>(kPriceEntries, 0);
    std::vector<int> costCritRateLevels = std::vector<int>(kPriceEntries, 0);
    std::vector<int> costCritDamageLevels = std::vector<int>(kPriceEntries, 0);
    std::vector<int> costMovementSpeedLevels = std::vector<int>(kPriceEntries, 0);
    std::vector<int> costMagnetAreaRadiusLevels = std::vector<int>(kPriceEntries, 0);
    std::vector<int> costMaxDashCountLevels = std::vector<int>(kDashPriceEntries, 0);

    int savedOrvel = 0;

    StatDetail maxHealthDetail;
    StatDetail baseAttackDetail;
    StatDetail damageResistanceDetail;
    StatDetail critRateDetail;
    StatDetail critDamageDetail;
    StatDetail movementSpeedDetail;
    StatDetail magnetAreaRadiusDetail;
    StatDetail maxDashCountDetail;

    std::string currentLanguage = "English";
    float mainVolume = 1;
    float musicVolume = 1;
    float sfxVolume = 1;
    int displayModeIndex = 3;  // -1: no mode chosen yet
    int selectedCharacterIndex = 0;
    // Legacy roster flags, kept and saved only so that an old save can be migrated.
    std::vector<bool> isCharacterAccessible{true, true, false, false};
    std::vector<bool> isCharacterOwned{true, true, false, false};
    std::vector<CharacterUnlockEntry> characterUnlockList = DefaultRoster();

    // The current run only; never saved.
    ElementType travellerCurrentElement = ElementType::Physical;
    engine::Color travellerCurrentAttElementColor = engine::Color::White();
    bool hasResonated = false;

    // Raised after each upgrade and after each load of an existing save file.
    engine::Event<> onStatChanged;

    static constexpr size_t kPriceEntries = 5;
    static constexpr size_t kDashPriceEntries = 2;
    // Where maxDashCount read from a file is kept: at least the first level's one charge, and a cap far
    // above the upgrades' highest level.
    static constexpr int kLeastDashCount = 1;
    static constexpr int kMostDashCount = 20;

    // Built stats: the defaults above overlaid with the authored file. Anything missing or malformed in
    // the file is logged as an error and keeps its default, so the game still starts.
    static PlayerBaseStats FromAuthored(const std::filesystem::path& statsJson);
    // The five characters in roster order, as a new install has them.
    static std::vector<CharacterUnlockEntry> DefaultRoster();

    // Where one permanent stat lives in this object: its level, cap, price table and shop texts, the
    // upgrade table that sets its value from a level, and the keys of its price table and texts in
    // assets/stats.json. The named members above stay the storage, as they are the save's member names
    // and what the rest of the game reads; the tracks let one piece of code serve all eight stats.
    struct StatTrack {
        int PlayerBaseStats::*level;
        int PlayerBaseStats::*cap;
        std::vector<int> PlayerBaseStats::*costs;
        StatDetail PlayerBaseStats::*detail;
        void (*setValueAt)(PlayerBaseStats&, int level);
        const char* costsKey;
        const char* detailKey;
    };
    // The eight tracks, indexed by StatType.
    static const std::array<StatTrack, kStatTypeCount>& StatTracks();
    // The track of one of the eight stats (the caller keeps stat inside them).
    static const StatTrack& Track(StatType stat) { return StatTracks()[static_cast<size_t>(stat)]; }

    // One permanent level of one stat: the level goes up by one and the value is recomputed from it.
    // Neither the cap nor the price is checked here; the upgrade shop does that.
    void PowerUp(StatType stat);
    // The same per stat, by name, for callers that name the stat.
    void PowerUpMaxHealth() { PowerUp(StatType::MaxHealth); }
    void PowerUpBaseAttack() { PowerUp(StatType::BaseAttack); }
    void PowerUpDamageResistanceRate() { PowerUp(StatType::DamageResistanceRate); }
    void PowerUpCritRate() { PowerUp(StatType::CritRate); }
    void PowerUpCritDamage() { PowerUp(StatType::CritDamage); }
    void PowerUpMovementSpeed() { PowerUp(StatType::MovementSpeed); }
    void PowerUpMagnetAreaRadius() { PowerUp(StatType::MagnetAreaRadius); }
    void PowerUpMaxDashCount() { PowerUp(StatType::MaxDashCount); }

    void AddOrvelAccount(int amount);
    void UpdateElementState(ElementType newElement, engine::Color newColor);

    // Writes the save file whole through a temporary file; on failure logs an error and keeps memory
    // and the old file as they were. Returns whether the file was written.
    bool SaveStats();
    // Reads the save file into this object if it exists and is readable, then raises onStatChanged.
    // Returns whether a file was loaded; a damaged file is moved aside and changes nothing.
    bool LoadStats();

    // The values the stage uses of the two stats that size a collider and a speed. The save's values
    // are kept as they are (a rewrite loses nothing), but a hand edit may hold 1e19 or NaN: what the
    // stage uses is finite and bounded, with one warning per world (so once a launch).
    float UsableMagnetAreaRadius() const;
    float UsableMoveSpeedMultiplier() const;
    // The magnet factor stays far above the shop's top level; the speed factor keeps the dash (three
    // times the walk of 5) slow enough for the physics to stop it at the thinnest obstacle.
    static constexpr float kLeastMagnetAreaRadius = 0.1f, kMostMagnetAreaRadius = 10.f;
    static constexpr float kMostMoveSpeedMultiplier = 1.8f;

    PlayerStatsData ToSaveData() const;
    // Applies a loaded record: fields 1 to 31 as read, legacy arrays padded, roster taken or migrated.
    // A record with neither a roster nor legacy flags has nothing to migrate and takes the built roster.
    void ApplySaveData(const PlayerStatsData& data);
    // What a member missing from the save file (or of the wrong type) reads as: the built values (the
    // authored starting stats, level 1, the built caps, full volumes, the first character), no language
    // (the device's is taken then), no legacy flags and no roster (an old save).
    PlayerStatsData MissingMemberDefaults() const;

private:
    // The saved fields as FromAuthored built them; none for stats made otherwise (level 1 is used).
    std::optional<PlayerStatsData> built_;
};

}  // namespace game
