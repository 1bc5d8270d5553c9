#include "game/skills/strengthen/strengthen_levels.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace game {
namespace {
using Json = nlohmann::json;

bool Positive(const Json& r, const char* key, float& out) {
    if (!r.contains(key) || !r[key].is_number()) return false;
    out = r[key].get<float>();
    return std::isfinite(out) && out > 0.f;
}

bool Count(const Json& r, const char* key, int& out, int least) {
    if (!r.contains(key) || !r[key].is_number_integer()) return false;
    out = r[key].get<int>();
    return out >= least;
}

template <class Record, class Read>
std::vector<Record> ReadTable(const Json& root, const char* name, const std::string& file, Read read) {
    std::vector<Record> out;
    if (!root.contains(name) || !root[name].is_array() || root[name].empty()) {
        engine::log::Error(file + ": \"" + name + "\" holds no level records; one plain level is used.");
        return {Record{}};
    }
    for (size_t i = 0; i < root[name].size(); ++i) {
        const Json& r = root[name][i];
        Record rec;
        if (!r.is_object() || !read(r, rec)) {
            // A broken level would leave the attack with a size or interval it cannot use: keep the table short.
            engine::log::Error(file + ": level " + std::to_string(i + 1) + " of \"" + name +
                               "\" has a missing or unusable value; the levels from it on are dropped.");
            break;
        }
        if (r.contains("description") && r["description"].is_string()) rec.description = r["description"].get<std::string>();
        out.push_back(rec);
    }
    if (out.empty()) out.push_back(Record{});
    return out;
}
}  // namespace

StrengthenLevels LoadStrengthenLevels(const std::filesystem::path& file) {
    const std::string name = file.string();
    Json root;
    if (auto text = engine::platform::ReadFile(file)) root = Json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log::Error("Cannot read the strengthen levels " + name + "; one plain level is used.");
        root = Json::object();
    }
    StrengthenLevels levels;
    levels.melee = ReadTable<MeleeAttackLevelData>(root, "melee", name, [](const Json& r, MeleeAttackLevelData& d) {
        return Positive(r, "attackSize", d.attackSize) && Positive(r, "damageMultiplier", d.damageMultiplier) &&
               Positive(r, "attackInterval", d.attackInterval) && Count(r, "extraAttackAmount", d.extraAttackAmount, 0);
    });
    levels.ranged = ReadTable<RangedAttackLevelData>(root, "ranged", name, [](const Json& r, RangedAttackLevelData& d) {
        return Positive(r, "attackSize", d.attackSize) && Positive(r, "damageMultiplier", d.damageMultiplier) &&
               Positive(r, "attackInterval", d.attackInterval) && Count(r, "extraAttackAmount", d.extraAttackAmount, 0) &&
               Count(r, "enemyPassLimit", d.enemyPassLimit, 0) && Positive(r, "projectileSpeed", d.projectileSpeed);
    });
    return levels;
}

std::vector<MeleeAttackLevelData> ForMelee(const std::vector<MeleeAttackLevelData>& growth, float damageMultiplier,
                                           float attackSize, float attackInterval, int extraSlashes) {
    std::vector<MeleeAttackLevelData> out;
    for (const MeleeAttackLevelData& g : growth) {
        MeleeAttackLevelData r = g;
        r.damageMultiplier = damageMultiplier * g.damageMultiplier;
        r.attackSize = attackSize * g.attackSize;
        r.attackInterval = attackInterval * g.attackInterval;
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
        r.enemyPassLimit = base.enemyPassLimit + g.enemyPassLimit;
        r.extraAttackAmount = std::min(g.extraAttackAmount, sidePoints);
        out.push_back(r);
    }
    return out;
}

}  // namespace game
