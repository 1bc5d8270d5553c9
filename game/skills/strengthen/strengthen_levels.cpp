/*
 * Reads the growth tables from JSON and turns them into one character's level records.
 * LoadStrengthenLevels parses the file and passes each named array to ReadTable, which checks the
 * entries through the ReadLevel overload of its record type. ForMelee and ForRanged then combine
 * that growth with a character's own attack numbers. The order of entries is kept throughout,
 * because a record's index is its level minus one.
 */
#include "game/skills/strengthen/strengthen_levels.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace game {
namespace {
using Json = nlohmann::json;
using engine::JsonReader;

// A level's reads; any report means the level cannot be used.
void ReadShared(JsonReader& r, float& attackSize, float& damageMultiplier, float& attackInterval, int& extraAttackAmount) {
    // Zero itself is refused: these values are multiplied into the attack, so a zero would wipe
    // out its size, damage or interval.
    const engine::NumberRange positive = engine::NumberRange::Above(0);
    r.Number("attackSize", attackSize, positive);
    r.Number("damageMultiplier", damageMultiplier, positive);
    r.Number("attackInterval", attackInterval, positive);
    r.Int("extraAttackAmount", extraAttackAmount, engine::IntRange::AtLeast(0));
}
void ReadLevel(JsonReader& r, MeleeAttackLevelData& d) {
    ReadShared(r, d.attackSize, d.damageMultiplier, d.attackInterval, d.extraAttackAmount);
}
void ReadLevel(JsonReader& r, RangedAttackLevelData& d) {
    ReadShared(r, d.attackSize, d.damageMultiplier, d.attackInterval, d.extraAttackAmount);
    r.Int("enemyPassLimit", d.enemyPassLimit, engine::IntRange::AtLeast(0));
    r.Number("projectileSpeed", d.projectileSpeed, engine::NumberRange::Above(0));
}

// Reads one array up to its first bad entry and returns at least one record in every case. Of four
// entries with a broken third, levels 1 and 2 are kept; the fourth is dropped even if it is sound,
// since moving it up would turn it into level 3.
template <class Record>
std::vector<Record> ReadTable(const Json& root, const char* name, const std::string& file) {
    auto table = root.find(name);
    if (table == root.end() || !table->is_array() || table->empty()) {
        engine::log::Error(file + ": \"" + name + "\" holds no level records; one plain level is used.");
        return {Record{}};
    }
    std::vector<Record> out;
    for (size_t i = 0; i < table->size(); ++i) {
        const Json& level = (*table)[i];
        const std::string where = file + ": level " + std::to_string(i + 1) + " of \"" + name + "\"";
        // A broken level would leave the attack with a size or interval it cannot use: keep the table short.
        if (!level.is_object()) {
            engine::log::Error(where + " is not an object; the levels from it on are dropped.");
            break;
        }
        JsonReader r(level, {.source = where, .keeps = "the levels from it on are dropped.", .level = engine::LogLevel::Error});
        Record rec;
        ReadLevel(r, rec);
        if (r.Problems() > 0) break;
        // Read outside the checks above: a missing or non-text description costs the level
        // nothing.
        if (const Json* d = r.Find("description"); d && d->is_string()) rec.description = d->get<std::string>();
        out.push_back(rec);
    }
    // Reached when the very first entry was bad.
    if (out.empty()) out.push_back(Record{});
    return out;
}
}  // namespace

StrengthenLevels LoadStrengthenLevels(const std::filesystem::path& file) {
    // An unreadable file becomes an empty object, so both tables below take the path for a missing
    // array.
    const Json root = engine::LoadJsonObjectFile(file, {"the strengthen levels", "one plain level is used."})
                          .value_or(Json::object());
    StrengthenLevels levels;
    levels.melee = ReadTable<MeleeAttackLevelData>(root, "melee", file.string());
    levels.ranged = ReadTable<RangedAttackLevelData>(root, "ranged", file.string());
    return levels;
}

std::vector<MeleeAttackLevelData> ForMelee(const std::vector<MeleeAttackLevelData>& growth, float damageMultiplier,
                                           float attackSize, float attackInterval, int extraSlashes) {
    std::vector<MeleeAttackLevelData> out;
    for (const MeleeAttackLevelData& g : growth) {
        // Starts as a copy so the description comes along; the numbers are then overwritten.
        MeleeAttackLevelData r = g;
        r.damageMultiplier = damageMultiplier * g.damageMultiplier;
        r.attackSize = attackSize * g.attackSize;
        r.attackInterval = attackInterval * g.attackInterval;
        // The count is absolute, not a factor: growth asking for 5 with 3 slashes available gives
        // 3.
        r.extraAttackAmount = std::min(g.extraAttackAmount, extraSlashes);
        out.push_back(r);
    }
    return out;
}

std::vector<RangedAttackLevelData> ForRanged(const std::vector<RangedAttackLevelData>& growth,
                                             const RangedAttackLevelData& base, int sidePoints) {
    std::vector<RangedAttackLevelData> out;
    for (const RangedAttackLevelData& g : growth) {
        RangedAttackLevelData r = g;
        r.damageMultiplier = base.damageMultiplier * g.damageMultiplier;
        r.attackSize = base.attackSize * g.attackSize;
        r.attackInterval = base.attackInterval * g.attackInterval;
        r.projectileSpeed = base.projectileSpeed * g.projectileSpeed;
        // Added, not multiplied: a base of 2 and a growth of 1 let a projectile pass 3 enemies.
        r.enemyPassLimit = base.enemyPassLimit + g.enemyPassLimit;
        r.extraAttackAmount = std::min(g.extraAttackAmount, sidePoints);
        out.push_back(r);
    }
    return out;
}

}  // namespace game
