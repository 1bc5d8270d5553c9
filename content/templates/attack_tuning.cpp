#include "content/templates/attack_tuning.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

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

class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // A positive finite number (or zero when allowed); anything else keeps the default, with a warning.
    void Number(const Json& obj, const char* key, float& out, bool allowZero = false) {
        if (!obj.contains(key)) return;
        const Json& v = obj[key];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            (!allowZero && v.get<double>() == 0)) {
            Warn(std::string("\"") + key + "\" must be a " + (allowZero ? "non-negative" : "positive") + " number");
            return;
        }
        out = v.get<float>();
    }
    void Integer(const Json& obj, const char* key, int& out, int min) {
        if (!obj.contains(key)) return;
        const Json& v = obj[key];
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > 1000) {
            Warn(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min));
            return;
        }
        out = v.get<int>();
    }
    void Bool(const Json& obj, const char* key, bool& out) {
        if (!obj.contains(key)) return;
        if (!obj[key].is_boolean()) return Warn(std::string("\"") + key + "\" must be true or false");
        out = obj[key].get<bool>();
    }
    void Warn(const std::string& what) { engine::log::Warning(source_ + ": " + what + "; the built-in value stands"); }

private:
    std::string source_;
};

void ReadCharacter(Reader& r, const Json& obj, NormalAttackTuning& t) {
    if (!obj.is_object()) return r.Warn("the entry of " + t.name + " is not an object");
    if (obj.contains("stat")) {
        const Json& s = obj["stat"];
        if (s == "Attack") t.stat = game::DamageMultiplierType::Attack;
        else if (s == "HP") t.stat = game::DamageMultiplierType::HP;
        else if (s == "Resistance") t.stat = game::DamageMultiplierType::Resistance;
        else r.Warn(t.name + ": \"stat\" must be \"Attack\", \"HP\" or \"Resistance\"");
    }
    if (obj.contains("element")) {
        static const char* names[] = {"Physical", "Undril", "Fyrel", "Glacil", "Voltic", "Terral", "Zephal", "Sylvar"};
        bool found = false;
        for (int i = 0; i < 8; ++i)
            if (obj["element"] == names[i]) t.element = static_cast<game::ElementType>(i), found = true;
        if (!found) r.Warn(t.name + ": unknown \"element\"");
    }
    r.Number(obj, "damageMultiplier", t.damageMultiplier);
    r.Number(obj, "interval", t.interval);
    r.Number(obj, "reach", t.reach);
    r.Number(obj, "spanDegrees", t.spanDegrees, true);
    r.Number(obj, "width", t.width, true);
    r.Number(obj, "knockBackDistance", t.knockBackDistance, true);
    r.Number(obj, "knockBackDuration", t.knockBackDuration);
    r.Bool(obj, "shouldKnockBack", t.shouldKnockBack);
    float slash = t.slashSeconds;
    r.Number(obj, "slashSeconds", slash);
    if (slash >= kLongestSlashSeconds)
        r.Warn(t.name + ": \"slashSeconds\" must stay below " + std::to_string(kLongestSlashSeconds) + " s");
    else t.slashSeconds = slash;
    r.Number(obj, "projectileSpeed", t.projectileSpeed);
    r.Number(obj, "attackSize", t.attackSize);
    r.Integer(obj, "enemyPassLimit", t.enemyPassLimit, 0);
    r.Number(obj, "lifeTime", t.lifeTime);
    r.Integer(obj, "specialEvery", t.specialEvery, 1);
}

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
        Melee("Isvel", DamageMultiplierType::Attack, 1.0f, 0.75f, 2.0f, 70, 0, 0.8f, 0.2f, false, 0.22f),
        Ranged("Kasrin", game::ElementType::Physical, 0.85f, 0.55f, 12, 1.0f, 1, 1.1f),
        Melee("Dorran", DamageMultiplierType::HP, 1.3f, 1.3f, 2.5f, 80, 0, 1.8f, 0.3f, true, 0.28f),
        Ranged("Mirel", game::ElementType::Voltic, 0.7f, 0.8f, 7, 1.2f, 3, 1.5f),
        Melee("Tavia", DamageMultiplierType::Attack, 0.8f, 0.5f, 3.0f, 0, 0.7f, 0.4f, 0.15f, false, 0.18f),
    };
    return t;
}

AttackTuning ParseAttackTuning(const std::string& text, const std::string& source) {
    AttackTuning t = DefaultAttackTuning();
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log::Error(source + " is not a JSON object; the built-in attack numbers are used");
        return t;
    }
    Reader r(source);
    if (root.contains("targeting") && root["targeting"].is_object()) r.Number(root["targeting"], "searchRadius", t.searchRadius);
    if (root.contains("contact") && root["contact"].is_object()) {
        const Json& c = root["contact"];
        r.Number(c, "knockbackRadius", t.knockbackRadius);
        r.Number(c, "knockbackDistance", t.knockbackDistance, true);
        r.Number(c, "knockbackDuration", t.knockbackDuration);
    }
    r.Number(root, "magnetRadius", t.magnetRadius);
    if (root.contains("characters") && root["characters"].is_object())
        for (NormalAttackTuning& c : t.characters)
            if (root["characters"].contains(c.name)) ReadCharacter(r, root["characters"][c.name], c);
    return t;
}

const AttackTuning& LoadedAttackTuning() {
    static const AttackTuning tuning = [] {
        auto path = engine::platform::AssetsDir() / "attacks.json";
        std::optional<std::string> text = engine::platform::ReadFile(path);
        if (!text) {
            engine::log::Error("Cannot read " + path.string() + "; the built-in attack numbers are used");
            return DefaultAttackTuning();
        }
        return ParseAttackTuning(*text, path.string());
    }();
    return tuning;
}

}  // namespace content
