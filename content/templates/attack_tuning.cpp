#include "content/templates/attack_tuning.hpp"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/templates/built_in_tables.hpp"
#include "content/templates/character_roster.hpp"
#include "content/templates/element_names.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/services.hpp"

namespace content {
namespace {
using Json = nlohmann::json;

using engine::JsonReader;
using engine::NumberRange;

// Sizes of art and colliders. The slash's art is drawn at 16 pixels a unit, so its pixel count grows
// with the square of the reach: 300 units would be gigabytes. The bounds sit well above the shipped
// numbers and below what a frame can draw.
constexpr double kMostReach = 20, kMostWidth = 10, kMostProjectileSize = 10, kMostRadius = 100;

void ReadCharacter(JsonReader& r, NormalAttackTuning& t) {
    r.Choice("stat", t.stat, {"Attack", "HP", "Resistance"}, "a stat");
    r.Choice("element", t.element, kElementNames, "an element");
    const NumberRange positive = NumberRange::Above(0), orZero = NumberRange::AtLeast(0);
    r.Number("damageMultiplier", t.damageMultiplier, positive);
    r.Number("interval", t.interval, positive);
    r.Number("reach", t.reach, {0, kMostReach, true});
    r.Number("spanDegrees", t.spanDegrees, NumberRange::Between(0, 180));
    r.Number("width", t.width, NumberRange::Between(0, kMostWidth));
    r.Number("knockBackDistance", t.knockBackDistance, orZero);
    r.Number("knockBackDuration", t.knockBackDuration, positive);
    r.Bool("shouldKnockBack", t.shouldKnockBack);
    // The slash's art must be gone before the next swing can start.
    r.Number("slashSeconds", t.slashSeconds, NumberRange::Inside(0, kLongestSlashSeconds));
    r.Number("projectileSpeed", t.projectileSpeed, positive);
    r.Number("attackSize", t.attackSize, {0, kMostProjectileSize, true});
    r.Int("enemyPassLimit", t.enemyPassLimit, engine::IntRange::Between(0, 1000));
    r.Number("lifeTime", t.lifeTime, positive);
    r.Int("specialEvery", t.specialEvery, engine::IntRange::Between(1, 1000));
}

// Every member is optional: what the file leaves out keeps the number of `base`. The characters are the
// roster's, in its order, each over `base`'s record of its name; the roster says whether it swings or
// shoots. A roster character that neither the file nor `base` has numbers for fights with the record's
// defaults, and a character the file names that the roster lacks is left out; each is logged as an error.
AttackTuning ReadAttackTuning(const std::optional<Json>& root, const std::string& source, const AttackTuning& base,
                              const CharacterRoster& roster) {
    AttackTuning t = base;
    t.characters.clear();
    const Json* listed = root && root->contains("characters") ? &(*root)["characters"] : nullptr;
    if (listed && !listed->is_object()) listed = nullptr;  // reported by the reader below
    for (const CharacterRecord& c : roster.characters) {
        auto known = std::find_if(base.characters.begin(), base.characters.end(),
                                  [&](const NormalAttackTuning& n) { return n.name == c.name; });
        NormalAttackTuning n = known != base.characters.end() ? *known : NormalAttackTuning{};
        n.name = c.name;
        n.ranged = c.attack.ranged;
        if (known == base.characters.end() && !(listed && listed->contains(c.name)))
            engine::log::Error(source + ": \"characters\" has no entry for the character " + c.name +
                               " of the roster; it fights with the default attack numbers");
        t.characters.push_back(std::move(n));
    }
    if (!root) return t;
    JsonReader r(*root, {.source = source,
                         .keeps = "the built-in value stands",
                         .level = engine::LogLevel::Error,
                         .missing = JsonReader::Missing::Quiet});
    const NumberRange radius{0, kMostRadius, true};
    r.Object("targeting").Number("searchRadius", t.searchRadius, radius);
    JsonReader contact = r.Object("contact");
    contact.Number("knockbackRadius", t.knockbackRadius, radius);
    contact.Number("knockbackDistance", t.knockbackDistance, NumberRange::AtLeast(0));
    contact.Number("knockbackDuration", t.knockbackDuration, NumberRange::Above(0));
    r.Number("magnetRadius", t.magnetRadius, radius);
    JsonReader characters = r.Object("characters");
    for (NormalAttackTuning& c : t.characters) {
        JsonReader entry = characters.Object(c.name);
        ReadCharacter(entry, c);
    }
    if (listed)
        for (const auto& [name, numbers] : listed->items())
            if (!roster.Find(name))
                engine::log::Error(source + ": \"characters\" names " + name +
                                   ", who is not in the character roster (characters.json); those numbers are left out");
    return t;
}

constexpr const char* kFallback = "the built-in attack numbers are used";

}  // namespace

// Exact, case-sensitive search. An unknown name gets the first record, Isvel's in the built-in
// table; an empty list gets a default-constructed record. The reference points into `characters`,
// so changing that vector can invalidate it.
const NormalAttackTuning& AttackTuning::For(const std::string& name) const {
    for (const NormalAttackTuning& t : characters)
        if (t.name == name) return t;
    static const NormalAttackTuning fallback;
    return characters.empty() ? fallback : characters.front();
}

AttackTuning DefaultAttackTuning() {
    // The built-in roster's characters (which swing and which shoot is theirs); every number is the
    // shipped file's.
    const std::string text(BuiltInAttackTableText());
    return ReadAttackTuning(engine::LoadJsonObject(text, "The built-in attack table", {"", kFallback}),
                            "The built-in attack table", AttackTuning{}, BuiltInCharacterRoster());
}

AttackTuning ParseAttackTuning(const std::string& text, const std::string& source) {
    return ParseAttackTuning(text, source, BuiltInCharacterRoster());
}

AttackTuning ParseAttackTuning(const std::string& text, const std::string& source, const CharacterRoster& roster) {
    return ReadAttackTuning(engine::LoadJsonObject(text, source, {"", kFallback}), source, DefaultAttackTuning(), roster);
}

AttackTuning LoadAttackTuning() {
    const auto path = engine::platform::AssetsDir() / "attacks.json";
    return ReadAttackTuning(engine::LoadJsonObjectFile(path, {"", kFallback}), path.string(), DefaultAttackTuning(),
                            LoadedCharacterRoster());
}

const AttackTuning& LoadedAttackTuning() { return game::Data().Table<&LoadAttackTuning>(); }

}  // namespace content
