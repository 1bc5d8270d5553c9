#include "game/progress/player_base_stats.hpp"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// The upgrade tables: the value at level L is step * (L - 1) + base, in single precision.
float LinearStat(float base, float step, int level) { return step * static_cast<float>(level - 1) + base; }
float MaxHealthAt(int level) { return static_cast<float>(100 + 20 * (level - 1)); }
float BaseAttackAt(int level) { return static_cast<float>(100 + 10 * (level - 1)); }
float DamageResistanceRateAt(int level) { return LinearStat(0.f, 0.05f, level); }
float CritRateAt(int level) { return LinearStat(0.05f, 0.1f, level); }
float CritDamageAt(int level) { return LinearStat(1.5f, 0.2f, level); }
float MoveSpeedMultiplierAt(int level) { return LinearStat(1.f, 0.1f, level); }
float MagnetAreaRadiusAt(int level) { return LinearStat(1.f, 0.2f, level); }
int MaxDashCountAt(int level) { return level; }

void SetLevelOneStats(PlayerBaseStats& s) {
    s.maxHealth = MaxHealthAt(1);
    s.baseAttack = BaseAttackAt(1);
    s.damageResistanceRate = DamageResistanceRateAt(1);
    s.critRate = CritRateAt(1);
    s.critDamage = CritDamageAt(1);
    s.baseMoveSpeedMultiplier = MoveSpeedMultiplierAt(1);
    s.magnetAreaRadius = MagnetAreaRadiusAt(1);
    s.maxDashCount = MaxDashCountAt(1);
}

// Migration reads a legacy flag that may lie beyond the end of an old array.
bool FlagAt(const std::vector<bool>& flags, size_t i) { return i < flags.size() && flags[i]; }

// Step 4 of loading: a file array at least as long as memory replaces it; a shorter one overwrites only
// the leading positions, so flags added since the file was written keep their values.
void PadLegacy(std::vector<bool>& memory, const std::vector<bool>& file) {
    if (file.size() >= memory.size()) {
        memory = file;
        return;
    }
    for (size_t i = 0; i < file.size(); ++i) memory[i] = file[i];
}

// Reads of the authored file: each one either takes the value or logs what is wrong and keeps the default.
class AuthoredReader {
public:
    AuthoredReader(const Json& root, std::string file) : root_(root), file_(std::move(file)) {}

    const Json* Section(const char* name) {
        auto it = root_.find(name);
        if (it == root_.end() || !it->is_object()) {
            Bad(std::string("section \"") + name + "\" is missing or not an object");
            return nullptr;
        }
        return &*it;
    }
    void Number(const Json* section, const char* key, float& out) {
        const Json* v = Find(section, key);
        if (!v) return;
        if (!v->is_number()) return Bad(std::string("\"") + key + "\" is not a number");
        out = v->get<float>();
    }
    void Integer(const Json* section, const char* key, int& out) {
        const Json* v = Find(section, key);
        if (!v) return;
        if (!v->is_number_integer()) return Bad(std::string("\"") + key + "\" is not a whole number");
        out = v->get<int>();
    }
    void Prices(const Json* section, const char* key, std::vector<int>& out) {
        const Json* v = Find(section, key);
        if (!v) return;
        if (!v->is_array() || v->size() != out.size())
            return Bad(std::string("\"") + key + "\" is not an array of " + std::to_string(out.size()) + " prices");
        std::vector<int> prices;
        for (const Json& p : *v) {
            if (!p.is_number_integer() || p.get<long long>() < 0)
                return Bad(std::string("\"") + key + "\" holds something other than a price");
            prices.push_back(p.get<int>());
        }
        out = std::move(prices);
    }
    void Detail(const Json* section, const char* key, StatDetail& out) {
        const Json* v = Find(section, key);
        if (!v) return;
        StatDetail d;
        for (auto [member, field] : {std::pair{"icon", &d.icon}, std::pair{"name", &d.name},
                                     std::pair{"description", &d.description}}) {
            auto it = v->is_object() ? v->find(member) : v->end();
            if (!v->is_object() || it == v->end() || !it->is_string())
                return Bad(std::string("\"") + key + "\" needs the texts icon, name and description");
            *field = it->get<std::string>();
        }
        out = std::move(d);
    }
    void Roster(std::vector<CharacterUnlockEntry>& out) {
        auto it = root_.find("roster");
        if (it == root_.end() || !it->is_array() || it->empty()) return Bad("\"roster\" is missing or empty");
        std::vector<CharacterUnlockEntry> roster;
        for (const Json& e : *it) {
            auto name = e.is_object() ? e.find("characterName") : e.end();
            auto acc = e.is_object() ? e.find("accessible") : e.end();
            auto own = e.is_object() ? e.find("owned") : e.end();
            if (!e.is_object() || name == e.end() || !name->is_string() || acc == e.end() || !acc->is_boolean() ||
                own == e.end() || !own->is_boolean())
                return Bad("a \"roster\" entry needs characterName, accessible and owned");
            roster.emplace_back(name->get<std::string>(), CharacterState(acc->get<bool>(), own->get<bool>()));
        }
        out = std::move(roster);
    }

private:
    const Json* Find(const Json* section, const char* key) {
        if (!section) return nullptr;
        auto it = section->find(key);
        if (it == section->end()) {
            Bad(std::string("\"") + key + "\" is missing");
            return nullptr;
        }
        return &*it;
    }
    void Bad(const std::string& what) {
        engine::log::Error("Authored stats " + file_ + ": " + what + "; using the built-in value");
    }
    const Json& root_;
    std::string file_;
};

}  // namespace

std::vector<CharacterUnlockEntry> PlayerBaseStats::DefaultRoster() {
    return {{"Isvel", {true, true}},
            {"Kasrin", {true, true}},
            {"Dorran", {false, false}},
            {"Mirel", {false, false}},
            {"Tavia", {false, false}}};
}

PlayerBaseStats& PlayerBaseStats::Shared() {
    static PlayerBaseStats shared = FromAuthored(engine::platform::AssetsDir() / "stats.json");
    return shared;
}

void PlayerBaseStats::ResetShared() { Shared() = FromAuthored(engine::platform::AssetsDir() / "stats.json"); }

PlayerBaseStats PlayerBaseStats::FromAuthored(const std::filesystem::path& statsJson) {
    PlayerBaseStats s;
    // Without the file the starting values are the upgrade tables at level 1, so the game stays coherent.
    SetLevelOneStats(s);
    s.built_ = s.ToSaveData();

    std::optional<std::string> text = engine::platform::ReadFile(statsJson);
    if (!text) {
        engine::log::Error("Cannot read the authored stats " + statsJson.string() + "; using the built-in values");
        return s;
    }
    Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log::Error("The authored stats " + statsJson.string() + " are not a JSON object; using the built-in values");
        return s;
    }

    AuthoredReader r(root, statsJson.string());
    const Json* start = r.Section("startingStats");
    r.Number(start, "maxHealth", s.maxHealth);
    r.Number(start, "baseAttack", s.baseAttack);
    r.Number(start, "damageResistanceRate", s.damageResistanceRate);
    r.Number(start, "critRate", s.critRate);
    r.Number(start, "critDamage", s.critDamage);
    r.Number(start, "baseMoveSpeedMultiplier", s.baseMoveSpeedMultiplier);
    r.Number(start, "magnetAreaRadius", s.magnetAreaRadius);
    r.Integer(start, "maxDashCount", s.maxDashCount);

    const Json* prices = r.Section("prices");
    r.Prices(prices, "costMaxHealthLevels", s.costMaxHealthLevels);
    r.Prices(prices, "costBaseAttackLevels", s.costBaseAttackLevels);
    r.Prices(prices, "costDamageResistanceRateLevels", s.costDamageResistanceRateLevels);
    r.Prices(prices, "costCritRateLevels", s.costCritRateLevels);
    r.Prices(prices, "costCritDamageLevels", s.costCritDamageLevels);
    r.Prices(prices, "costMovementSpeedLevels", s.costMovementSpeedLevels);
    r.Prices(prices, "costMagnetAreaRadiusLevels", s.costMagnetAreaRadiusLevels);
    r.Prices(prices, "costMaxDashCountLevels", s.costMaxDashCountLevels);

    const Json* details = r.Section("statDetails");
    r.Detail(details, "maxHealthDetail", s.maxHealthDetail);
    r.Detail(details, "baseAttackDetail", s.baseAttackDetail);
    r.Detail(details, "damageResistanceDetail", s.damageResistanceDetail);
    r.Detail(details, "critRateDetail", s.critRateDetail);
    r.Detail(details, "critDamageDetail", s.critDamageDetail);
    r.Detail(details, "movementSpeedDetail", s.movementSpeedDetail);
    r.Detail(details, "magnetAreaRadiusDetail", s.magnetAreaRadiusDetail);
    r.Detail(details, "maxDashCountDetail", s.maxDashCountDetail);

    r.Roster(s.characterUnlockList);
    s.built_ = s.ToSaveData();
    return s;
}

PlayerStatsData PlayerBaseStats::MissingMemberDefaults() const {
    PlayerStatsData d;
    if (built_) {
        d = *built_;
    } else {
        PlayerBaseStats fresh;
        SetLevelOneStats(fresh);
        d = fresh.ToSaveData();
    }
    // These four read as nothing: an unset language lets the localization manager take the device's, a
    // missing legacy array leaves memory's as it is, and a missing roster marks an old save.
    d.currentLanguage.clear();
    d.isCharacterAccessible.clear();
    d.isCharacterOwned.clear();
    d.characterUnlockList.clear();
    return d;
}

void PlayerBaseStats::PowerUpMaxHealth() {
    ++lvMaxHealth;
    maxHealth = MaxHealthAt(lvMaxHealth);
    onStatChanged.Raise();
}
void PlayerBaseStats::PowerUpBaseAttack() {
    ++lvBaseAttack;
    baseAttack = BaseAttackAt(lvBaseAttack);
    onStatChanged.Raise();
}
void PlayerBaseStats::PowerUpDamageResistanceRate() {
    ++lvDamageResistanceRate;
    damageResistanceRate = DamageResistanceRateAt(lvDamageResistanceRate);
    onStatChanged.Raise();
}
void PlayerBaseStats::PowerUpCritRate() {
    ++lvCritRate;
    critRate = CritRateAt(lvCritRate);
    onStatChanged.Raise();
}
void PlayerBaseStats::PowerUpCritDamage() {
    ++lvCritDamage;
    critDamage = CritDamageAt(lvCritDamage);
    onStatChanged.Raise();
}
void PlayerBaseStats::PowerUpMovementSpeed() {
    ++lvMovementSpeed;
    baseMoveSpeedMultiplier = MoveSpeedMultiplierAt(lvMovementSpeed);
    onStatChanged.Raise();
}
void PlayerBaseStats::PowerUpMagnetAreaRadius() {
    ++lvMagnetAreaRadius;
    magnetAreaRadius = MagnetAreaRadiusAt(lvMagnetAreaRadius);
    onStatChanged.Raise();
}
void PlayerBaseStats::PowerUpMaxDashCount() {
    ++lvMaxDashCount;
    maxDashCount = MaxDashCountAt(lvMaxDashCount);
    onStatChanged.Raise();
}

void PlayerBaseStats::AddOrvelAccount(int amount) {
    savedOrvel += amount;
    SaveStats();
}

void PlayerBaseStats::UpdateElementState(ElementType newElement, engine::Color newColor) {
    travellerCurrentElement = newElement;
    travellerCurrentAttElementColor = newColor;
}

PlayerStatsData PlayerBaseStats::ToSaveData() const {
    PlayerStatsData d;
    d.maxHealth = maxHealth;
    d.baseAttack = baseAttack;
    d.damageResistanceRate = damageResistanceRate;
    d.critRate = critRate;
    d.critDamage = critDamage;
    d.baseMoveSpeedMultiplier = baseMoveSpeedMultiplier;
    d.magnetAreaRadius = magnetAreaRadius;
    d.maxDashCount = maxDashCount;
    d.lvMaxHealth = lvMaxHealth;
    d.lvBaseAttack = lvBaseAttack;
    d.lvDamageResistanceRate = lvDamageResistanceRate;
    d.lvCritRate = lvCritRate;
    d.lvCritDamage = lvCritDamage;
    d.lvMovementSpeed = lvMovementSpeed;
    d.lvMagnetAreaRadius = lvMagnetAreaRadius;
    d.lvMaxDashCount = lvMaxDashCount;
    d.maxLvMaxHealth = maxLvMaxHealth;
    d.maxLvBaseAttack = maxLvBaseAttack;
    d.maxLvDamageResistanceRate = maxLvDamageResistanceRate;
    d.maxLvCritRate = maxLvCritRate;
    d.maxLvCritDamage = maxLvCritDamage;
    d.maxLvMovementSpeed = maxLvMovementSpeed;
    d.maxLvMagnetAreaRadius = maxLvMagnetAreaRadius;
    d.maxLvMaxDashCount = maxLvMaxDashCount;
    d.savedOrvel = savedOrvel;
    d.currentLanguage = currentLanguage;
    d.mainVolume = mainVolume;
    d.musicVolume = musicVolume;
    d.sfxVolume = sfxVolume;
    d.displayModeIndex = displayModeIndex;
    d.selectedCharacterIndex = selectedCharacterIndex;
    d.isCharacterAccessible = isCharacterAccessible;
    d.isCharacterOwned = isCharacterOwned;
    d.characterUnlockList = characterUnlockList;
    return d;
}

void PlayerBaseStats::ApplySaveData(const PlayerStatsData& d) {
    maxHealth = d.maxHealth;
    baseAttack = d.baseAttack;
    damageResistanceRate = d.damageResistanceRate;
    critRate = d.critRate;
    critDamage = d.critDamage;
    baseMoveSpeedMultiplier = d.baseMoveSpeedMultiplier;
    magnetAreaRadius = d.magnetAreaRadius;
    maxDashCount = d.maxDashCount;
    lvMaxHealth = d.lvMaxHealth;
    lvBaseAttack = d.lvBaseAttack;
    lvDamageResistanceRate = d.lvDamageResistanceRate;
    lvCritRate = d.lvCritRate;
    lvCritDamage = d.lvCritDamage;
    lvMovementSpeed = d.lvMovementSpeed;
    lvMagnetAreaRadius = d.lvMagnetAreaRadius;
    lvMaxDashCount = d.lvMaxDashCount;
    // The caps are saved too, so the file's caps win over the built ones.
    maxLvMaxHealth = d.maxLvMaxHealth;
    maxLvBaseAttack = d.maxLvBaseAttack;
    maxLvDamageResistanceRate = d.maxLvDamageResistanceRate;
    maxLvCritRate = d.maxLvCritRate;
    maxLvCritDamage = d.maxLvCritDamage;
    maxLvMovementSpeed = d.maxLvMovementSpeed;
    maxLvMagnetAreaRadius = d.maxLvMagnetAreaRadius;
    maxLvMaxDashCount = d.maxLvMaxDashCount;
    savedOrvel = d.savedOrvel;
    currentLanguage = d.currentLanguage;
    mainVolume = d.mainVolume;
    musicVolume = d.musicVolume;
    sfxVolume = d.sfxVolume;
    displayModeIndex = d.displayModeIndex;
    selectedCharacterIndex = d.selectedCharacterIndex;

    PadLegacy(isCharacterAccessible, d.isCharacterAccessible);
    PadLegacy(isCharacterOwned, d.isCharacterOwned);

    if (!d.characterUnlockList.empty()) {
        characterUnlockList = d.characterUnlockList;
        return;
    }
    if (d.isCharacterAccessible.empty() && d.isCharacterOwned.empty()) {
        // Nothing to migrate from: a roster built from no flags would lock every character, the
        // first two included, and leave nobody to play.
        engine::log::Info("The save holds no roster and no roster flags; the characters start as on a new install.");
        characterUnlockList = built_ ? built_->characterUnlockList : DefaultRoster();
        return;
    }
    // An old save kept the roster only in the legacy arrays; build the roster from them as the file had
    // them, before the padding above. The fifth character did not exist then.
    engine::log::Info("检测到旧存档格式，正在转换角色数据...");
    const auto& acc = d.isCharacterAccessible;
    const auto& own = d.isCharacterOwned;
    characterUnlockList = {{"Isvel", {FlagAt(acc, 0), FlagAt(own, 0)}},
                           {"Kasrin", {FlagAt(acc, 1), FlagAt(own, 1)}},
                           {"Dorran", {FlagAt(acc, 2), FlagAt(own, 2)}},
                           {"Mirel", {FlagAt(acc, 3), FlagAt(own, 3)}},
                           {"Tavia", {false, false}}};
}

bool PlayerBaseStats::SaveStats() {
    const auto path = PlayerStatsData::SavePath();
    std::string error;
    if (!engine::platform::WriteFileAtomic(path, ToSaveData().ToJson(), &error)) {
        engine::log::Error("Could not write the save file " + path.string() + ": " + error +
                           "; the previous save is kept and the game goes on with the values in memory");
        return false;
    }
    return true;
}

bool PlayerBaseStats::LoadStats() {
    PlayerStatsData data = MissingMemberDefaults();
    if (PlayerStatsData::ReadSaveFile(data) != PlayerStatsData::ReadResult::Loaded) return false;
    ApplySaveData(data);
    onStatChanged.Raise();
    return true;
}

}  // namespace game
