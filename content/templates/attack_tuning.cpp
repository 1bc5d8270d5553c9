#include "content/templates/attack_tuning.hpp"

#include <optional>

#include <nlohmann/json.hpp>

#include "content/templates/element_names.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace content {
namespace {
using Json = nlohmann::json;

NormalAttackTuning Melee(const char* name, game::DamageMultiplierType stat, float multiplier, float interval,
                         float reach, float span, float width, float push, float pushSeconds, bool knock,
                         float slash) {
    NormalAttackTuning t;
    t.name = name;
    t.stat = stat;
    t.damageMultiplier = multiplier;
    t.interval = interval;
    t.reach = reach;
    t.spanDegrees = span;
    t.width = width;
    t.knockBackDistance = push;
    t.knockBackDuration = pushSeconds;
    t.shouldKnockBack = knock;
    t.slashSeconds = slash;
    return t;
}

NormalAttackTuning Ranged(const char* name, game::ElementType element, float multiplier, float interval, float speed,
                          float size, int pass, float life) {
    NormalAttackTuning t;
    t.name = name;
    t.ranged = true;
    t.element = element;
    t.damageMultiplier = multiplier;
    t.interval = interval;
    t.projectileSpeed = speed;
    t.attackSize = size;
    t.enemyPassLimit = pass;
    t.lifeTime = life;
    return t;
}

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

// Every member is optional: what the file leaves out keeps the built-in number.
AttackTuning ReadAttackTuning(const std::optional<Json>& root, const std::string& source) {
    AttackTuning t = DefaultAttackTuning();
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
    return t;
}

constexpr const char* kFallback = "the built-in attack numbers are used";

}  // namespace

const NormalAttackTuning& AttackTuning::For(const std::string& name) const {
    for (const NormalAttackTuning& t : characters)
        if (t.name == name) return t;
    static const NormalAttackTuning fallback;
    return characters.empty() ? fallback : characters.front();
}

AttackTuning DefaultAttackTuning() {
    using game::DamageMultiplierType;
    AttackTuning t;
    t.characters = {
        Melee("Isvel", DamageMultiplierType::Attack, 1.75f, 0.75f, 2.7f, 90, 0, 0.8f, 0.2f, false, 0.22f),
        Ranged("Kasrin", game::ElementType::Physical, 0.4f, 0.55f, 12, 1.0f, 1, 1.1f),
        Melee("Dorran", DamageMultiplierType::HP, 1.3f, 1.3f, 2.5f, 80, 0, 1.8f, 0.3f, true, 0.28f),
        Ranged("Mirel", game::ElementType::Voltic, 1.6f, 0.6f, 7, 1.5f, 5, 1.5f),
        Melee("Tavia", DamageMultiplierType::Attack, 0.6f, 0.5f, 3.0f, 0, 1.0f, 0.4f, 0.15f, false, 0.18f),
    };
    return t;
}

AttackTuning ParseAttackTuning(const std::string& text, const std::string& source) {
    return ReadAttackTuning(engine::LoadJsonObject(text, source, {"", kFallback}), source);
}

const AttackTuning& LoadedAttackTuning() {
    static const AttackTuning tuning = [] {
        const auto path = engine::platform::AssetsDir() / "attacks.json";
        return ReadAttackTuning(engine::LoadJsonObjectFile(path, {"", kFallback}), path.string());
    }();
    return tuning;
}

}  // namespace content
