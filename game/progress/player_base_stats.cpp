#include "game/progress/player_base_stats.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/currency.hpp"
#include "game/progress/saved_members.hpp"
#include "game/progress/usable_stat_warnings.hpp"

namespace game {
namespace {

// The upgrade tables: the value at level L is step * (L - 1) + base, in single precision.
float LinearStat(float base, float step, int level) { return step * static_cast<float>(level - 1) + base; }
// In whole numbers wide enough for any level a save may hold, so a hand-edited level cannot overflow.
float MaxHealthAt(int level) { return static_cast<float>(100 + 20 * (static_cast<long long>(level) - 1)); }
float BaseAttackAt(int level) { return static_cast<float>(100 + 10 * (static_cast<long long>(level) - 1)); }
float DamageResistanceRateAt(int level) { return LinearStat(0.f, 0.05f, level); }
float CritRateAt(int level) { return LinearStat(0.05f, 0.1f, level); }
float CritDamageAt(int level) { return LinearStat(1.5f, 0.2f, level); }
float MoveSpeedMultiplierAt(int level) { return LinearStat(1.f, 0.1f, level); }
float MagnetAreaRadiusAt(int level) { return LinearStat(1.f, 0.2f, level); }
int MaxDashCountAt(int level) { return level; }

void SetLevelOneStats(PlayerBaseStats& s) {
    for (const PlayerBaseStats::StatTrack& t : PlayerBaseStats::StatTracks()) t.setValueAt(s, 1);
}

// A hand-edited file may ask for no dash at all or for billions of charges (whose sums with the run's
// bonus overflow); the count is brought inside the range the dash display and its upgrades know.
int SaneDashCount(int count, const std::string& where) {
    // A count inside the range comes back unchanged, so the warning appears only when something
    // was corrected.
    const int sane = std::clamp(count, PlayerBaseStats::kLeastDashCount, PlayerBaseStats::kMostDashCount);
    if (sane != count)
        engine::log::Warning(where + ": maxDashCount " + std::to_string(count) + " is outside " +
                             std::to_string(PlayerBaseStats::kLeastDashCount) + " to " +
                             std::to_string(PlayerBaseStats::kMostDashCount) + "; using " + std::to_string(sane));
    return sane;
}

// A save holds one roster entry and one legacy flag per character. A hand edit may list thousands,
// which the pretty-printed rewrite would grow past the size the reader accepts, and the next start would
// set the whole save aside as damaged; so a list is kept to the roster's size.
template <class T>
std::vector<T> BoundedToRoster(const std::vector<T>& list, size_t roster, const char* key) {
    if (list.size() <= roster) return list;
    engine::log::Warning("The save file " + PlayerStatsData::SavePath().string() + ": \"" + key + "\" lists " +
                         std::to_string(list.size()) + " entries for a roster of " + std::to_string(roster) +
                         "; keeping the first " + std::to_string(roster));
    return std::vector<T>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(roster));
}

// A save lists the characters of the roster it was written with. One added since then joins as the
// roster starts it, so a player's old save never locks a new character out for good.
void JoinNewCharacters(std::vector<CharacterUnlockEntry>& list, const std::vector<CharacterUnlockEntry>& roster) {
    for (const CharacterUnlockEntry& r : roster) {
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [&](const CharacterUnlockEntry& e) { return e.characterName == r.characterName; });
        if (listed) continue;
        engine::log::Info("The save file " + PlayerStatsData::SavePath().string() + " does not list the character " +
                          r.characterName + "; it starts as on a new install");
        list.push_back(r);
    }
}

// The first entry of each name is the one the lobby reads; later ones are dropped (a hand edit).
std::vector<CharacterUnlockEntry> WithoutRepeats(const std::vector<CharacterUnlockEntry>& list) {
    std::vector<CharacterUnlockEntry> kept;
    std::unordered_set<std::string> names;
    for (const CharacterUnlockEntry& e : list)
        if (names.insert(e.characterName).second) kept.push_back(e);
    if (kept.size() < list.size())
        engine::log::Warning("The save file " + PlayerStatsData::SavePath().string() + ": \"characterUnlockList\" lists " +
                             std::to_string(list.size() - kept.size()) + " entries again under a name it already has; "
                             "keeping the first of each name");
    return kept;
}

// Migration reads a legacy flag that may lie beyond the end of an old array.
bool FlagAt(const std::vector<bool>& flags, size_t i) { return i < flags.size() && flags[i]; }

// Step 4 of loading: a file array at least as long as memory replaces it; a shorter one overwrites only
// the leading positions, so flags added since the file was written keep their values.
void PadLegacy(std::vector<bool>& memory, const std::vector<bool>& file) {
    // With five flags in memory and three in the file, positions 0 to 2 come from the file and 3
    // and 4 stay. An empty file array changes nothing in memory.
    if (file.size() >= memory.size()) {
        memory = file;
        return;
    }
    for (size_t i = 0; i < file.size(); ++i) memory[i] = file[i];
}

// A stat's texts for the shop: all three, or the built-in ones.
void ReadDetail(engine::JsonReader& details, const char* key, StatDetail& out) {
    engine::JsonReader d = details.Object(key);
    if (!d) return;
    StatDetail read;
    // The texts are read into a temporary, and the problem count before and after decides whether
    // it replaces the built-in detail. This keeps a half-read entry from mixing with built-in
    // texts.
    const int before = details.Problems();
    d.String("icon", read.icon);
    d.String("name", read.name);
    d.String("description", read.description);
    if (details.Problems() == before) out = std::move(read);
}

// In the file the two flags stand beside the name, while in memory they sit inside characterState.
void ReadRosterEntry(engine::JsonReader& entry, CharacterUnlockEntry& e) {
    entry.String("characterName", e.characterName);
    entry.Bool("accessible", e.characterState.accessible);
    entry.Bool("owned", e.characterState.owned);
}

}  // namespace

// Each pair is accessible, then owned: the first two characters can be played from the start, the
// others are locked. The migration in ApplySaveData lists the names in the same order, matching
// the positions of the old flag arrays.
std::vector<CharacterUnlockEntry> PlayerBaseStats::DefaultRoster() {
    return {{"Isvel", {true, true}},
            {"Kasrin", {true, true}},
            {"Dorran", {false, false}},
            {"Mirel", {false, false}},
            {"Tavia", {false, false}}};
}

PlayerBaseStats PlayerBaseStats::FromAuthored(const std::filesystem::path& statsJson) {
    PlayerBaseStats s;
    // Without the file the starting values are the upgrade tables at level 1, so the game stays coherent.
    SetLevelOneStats(s);
    s.built_ = s.ToSaveData();

    const std::optional<nlohmann::json> root =
        engine::LoadJsonObjectFile(statsJson, {"the authored stats", "using the built-in values"});
    if (!root) return s;

    engine::JsonReader r(*root, {.source = "Authored stats " + statsJson.string(),
                                 .keeps = "using the built-in value",
                                 .level = engine::LogLevel::Error});
    engine::JsonReader start = r.Object("startingStats");
    for (auto [key, stat] : {std::pair{"maxHealth", &s.maxHealth}, std::pair{"baseAttack", &s.baseAttack},
                             std::pair{"damageResistanceRate", &s.damageResistanceRate}, std::pair{"critRate", &s.critRate},
                             std::pair{"critDamage", &s.critDamage}, std::pair{"baseMoveSpeedMultiplier", &s.baseMoveSpeedMultiplier},
                             std::pair{"magnetAreaRadius", &s.magnetAreaRadius}})
        start.Number(key, *stat);
    if (start.Int("maxDashCount", s.maxDashCount))
        s.maxDashCount = SaneDashCount(s.maxDashCount, "Authored stats " + statsJson.string());

    engine::JsonReader prices = r.Object("prices");
    for (const StatTrack& t : StatTracks()) {
        std::vector<int>& levels = s.*t.costs;
        prices.Ints(t.costsKey, levels, engine::IntRange::AtLeast(0), levels.size());
    }

    engine::JsonReader details = r.Object("statDetails");
    for (const StatTrack& t : StatTracks()) ReadDetail(details, t.detailKey, s.*t.detail);

    r.Records("roster", s.characterUnlockList, ReadRosterEntry, 1);
    s.built_ = s.ToSaveData();
    return s;
}

// Gives the values for members a save does not contain. They come from the starting snapshot and
// not from current memory, so progress made in this session cannot leak into a loaded save.
PlayerStatsData PlayerBaseStats::MissingMemberDefaults() const {
    PlayerStatsData d;
    if (built_) {
        d = *built_;
    } else {
        // Reached only by an object that did not come from FromAuthored; a fresh one at level 1
        // stands in for the snapshot.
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

const std::array<PlayerBaseStats::StatTrack, kStatTypeCount>& PlayerBaseStats::StatTracks() {
    using S = PlayerBaseStats;
    static constexpr std::array<StatTrack, kStatTypeCount> kTracks{{
        {&S::lvMaxHealth, &S::maxLvMaxHealth, &S::costMaxHealthLevels, &S::maxHealthDetail,
         [](S& s, int level) { s.maxHealth = MaxHealthAt(level); }, "costMaxHealthLevels", "maxHealthDetail"},
        {&S::lvBaseAttack, &S::maxLvBaseAttack, &S::costBaseAttackLevels, &S::baseAttackDetail,
         [](S& s, int level) { s.baseAttack = BaseAttackAt(level); }, "costBaseAttackLevels", "baseAttackDetail"},
        {&S::lvDamageResistanceRate, &S::maxLvDamageResistanceRate, &S::costDamageResistanceRateLevels,
         &S::damageResistanceDetail, [](S& s, int level) { s.damageResistanceRate = DamageResistanceRateAt(level); },
         "costDamageResistanceRateLevels", "damageResistanceDetail"},
        {&S::lvCritRate, &S::maxLvCritRate, &S::costCritRateLevels, &S::critRateDetail,
         [](S& s, int level) { s.critRate = CritRateAt(level); }, "costCritRateLevels", "critRateDetail"},
        {&S::lvCritDamage, &S::maxLvCritDamage, &S::costCritDamageLevels, &S::critDamageDetail,
         [](S& s, int level) { s.critDamage = CritDamageAt(level); }, "costCritDamageLevels", "critDamageDetail"},
        {&S::lvMovementSpeed, &S::maxLvMovementSpeed, &S::costMovementSpeedLevels, &S::movementSpeedDetail,
         [](S& s, int level) { s.baseMoveSpeedMultiplier = MoveSpeedMultiplierAt(level); }, "costMovementSpeedLevels",
         "movementSpeedDetail"},
        {&S::lvMagnetAreaRadius, &S::maxLvMagnetAreaRadius, &S::costMagnetAreaRadiusLevels, &S::magnetAreaRadiusDetail,
         [](S& s, int level) { s.magnetAreaRadius = MagnetAreaRadiusAt(level); }, "costMagnetAreaRadiusLevels",
         "magnetAreaRadiusDetail"},
        {&S::lvMaxDashCount, &S::maxLvMaxDashCount, &S::costMaxDashCountLevels, &S::maxDashCountDetail,
         [](S& s, int level) { s.maxDashCount = MaxDashCountAt(level); }, "costMaxDashCountLevels",
         "maxDashCountDetail"},
    }};
    return kTracks;
}

void PlayerBaseStats::PowerUp(StatType stat) {
    const StatTrack& t = Track(stat);
    const int level = ++(this->*t.level);
    t.setValueAt(*this, level);
    onStatChanged.Raise();
}

void PlayerBaseStats::AddOrvelAccount(int amount) {
    savedOrvel = AddCurrency(savedOrvel, amount);
    SaveStats();
}

// Both values live in memory only: ToSaveData does not carry them, and no event is raised.
void PlayerBaseStats::UpdateElementState(ElementType newElement, engine::Color newColor) {
    travellerCurrentElement = newElement;
    travellerCurrentAttElementColor = newColor;
}

namespace {

// A stat as the stage may use it: NaN takes the first level's value, anything else is held in range.
float Usable(float value, float least, float most, float firstLevel, const char* key, bool UsableStatWarnings::*flag) {
    const float usable = std::isnan(value) ? firstLevel : std::clamp(value, least, most);
    // The flags are asked only for a value out of range, so the usual frame never reaches the world.
    if (usable == value) return usable;
    if (bool& warned = UsableStatWarnings::Current().*flag; !warned) {
        warned = true;
        auto text = [](float v) {
            char buf[32];
            return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        };
        engine::log::Warning("The stat " + std::string(key) + " " + text(value) + " lies outside " + text(least) + " to " +
                             text(most) + "; the stage uses " + text(usable) + " and the stats keep the value as they are");
    }
    return usable;
}

}  // namespace

float PlayerBaseStats::UsableMagnetAreaRadius() const {
    return Usable(magnetAreaRadius, kLeastMagnetAreaRadius, kMostMagnetAreaRadius, MagnetAreaRadiusAt(1),
                  "magnetAreaRadius", &UsableStatWarnings::magnetAreaRadius);
}

float PlayerBaseStats::UsableMoveSpeedMultiplier() const {
    return Usable(baseMoveSpeedMultiplier, 0.f, kMostMoveSpeedMultiplier, MoveSpeedMultiplierAt(1),
                  "baseMoveSpeedMultiplier", &UsableStatWarnings::moveSpeedMultiplier);
}

PlayerStatsData PlayerBaseStats::ToSaveData() const {
    PlayerStatsData d;
    ForEachSavedMember([](const char*, auto& to, const auto& from) { to = from; }, d, *this);
    return d;
}

void PlayerBaseStats::ApplySaveData(const PlayerStatsData& d) {
    // Every scalar member as read; the caps are saved too, so the file's caps win over the built ones.
    // The legacy lists and the roster are merged below, not taken as they are.
    ForEachSavedMember(
        [](const char*, auto& to, const auto& from) {
            if constexpr (!IsSavedList<std::remove_cvref_t<decltype(to)>>) to = from;
        },
        *this, d);
    maxDashCount = SaneDashCount(d.maxDashCount, "The save file " + PlayerStatsData::SavePath().string());

    const size_t roster = std::max({built_ ? built_->characterUnlockList.size() : DefaultRoster().size(),
                                    isCharacterAccessible.size(), isCharacterOwned.size()});
    PadLegacy(isCharacterAccessible, BoundedToRoster(d.isCharacterAccessible, roster, "isCharacterAccessible"));
    PadLegacy(isCharacterOwned, BoundedToRoster(d.isCharacterOwned, roster, "isCharacterOwned"));

    const std::vector<CharacterUnlockEntry> builtRoster = built_ ? built_->characterUnlockList : DefaultRoster();
    if (!d.characterUnlockList.empty()) {
        characterUnlockList = BoundedToRoster(WithoutRepeats(d.characterUnlockList), roster, "characterUnlockList");
        JoinNewCharacters(characterUnlockList, builtRoster);
        return;
    }
    if (d.isCharacterAccessible.empty() && d.isCharacterOwned.empty()) {
        // Nothing to migrate from: a roster built from no flags would lock every character, the
        // first two included, and leave nobody to play.
        engine::log::Info("The save holds no roster and no roster flags; the characters start as on a new install.");
        characterUnlockList = builtRoster;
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
    JoinNewCharacters(characterUnlockList, builtRoster);
}

bool PlayerBaseStats::SaveStats() {
    const auto path = PlayerStatsData::SavePath();
    std::string error;
    const std::string text = ToSaveData().ToJson();
    // Whatever is written must read back: a save over the reader's limit would be set aside as damaged.
    if (text.size() > PlayerStatsData::kMaxSaveBytes) {
        engine::log::Error("Not writing the save file " + path.string() + ": it would be " + std::to_string(text.size()) +
                           " bytes, more than a save may hold; the previous save is kept and the game goes on with "
                           "the values in memory");
        return false;
    }
    if (!engine::platform::WriteFileAtomic(path, text, &error)) {
        engine::log::Error("Could not write the save file " + path.string() + ": " + error +
                           "; the previous save is kept and the game goes on with the values in memory");
        return false;
    }
    return true;
}

bool PlayerBaseStats::LoadStats() {
    // The defaults go in first and the file is read over them. Any result other than Loaded leaves
    // memory as it was and raises no event.
    PlayerStatsData data = MissingMemberDefaults();
    if (PlayerStatsData::ReadSaveFile(data) != PlayerStatsData::ReadResult::Loaded) return false;
    ApplySaveData(data);
    onStatChanged.Raise();
    return true;
}

}  // namespace game
