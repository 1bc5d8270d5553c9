/*
 * Loads the level records of the skill families, one JSON file each, into typed tables. A list of
 * Field entries describes each record type, and the same generic code uses it to read records,
 * limit their values and make fallback records. Problems are gathered in the tables as text while
 * loading goes on, and LoadShippedSkillTables logs them afterwards. SkillRecords then hands out a
 * skill's levels, or one fallback level when the table lacks the skill, so callers get at least
 * one record.
 */
#include "content/templates/skill_tables.hpp"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/services.hpp"

namespace content {

namespace {

using nlohmann::json;

// One number of a record: its name, where it goes (a float or a whole number), the value that replaces
// a refused one, and whether it must be above 0.
template <class Record>
struct Field {
    const char* name;
    // Exactly one of `number` and `count` is set and the other is null. The code below tests
    // `number` and otherwise uses `count` unchecked, so an entry with neither would dereference a
    // null member pointer.
    float Record::*number;
    int Record::*count;
    // Held as a double for both sorts of field and cast to float or int when a record is filled.
    double fallback;
    bool positive;
    bool sizing = false;  // scales art and colliders
};

// A size or a circle's radius: the art and colliders grow with it, so a few digits too many would
// cover the stage many times over.
constexpr double kMostSkillSize = 20;

// A float field. With `positive` left false any number is in range, negative ones included.
template <class Record>
Field<Record> F(const char* name, float Record::*m, double fallback, bool positive = false) {
    return {name, m, nullptr, fallback, positive};
}
// A float that scales art or colliders: always above 0 and capped by kMostSkillSize.
template <class Record>
Field<Record> S(const char* name, float Record::*m, double fallback) {
    return {name, m, nullptr, fallback, true, true};
}
// A whole-number field. `positive` is false because ReadRecord gives every count the same range,
// where 0 is allowed.
template <class Record>
Field<Record> I(const char* name, int Record::*m, double fallback) {
    return {name, nullptr, m, fallback, false};
}

// Builds a record from the fallbacks alone. With AttackFields that is size 1, multiplier 1,
// activation count 3 and projectile speed 8. Members without a Field entry keep their
// value-initialised state.
template <class Record>
Record FallbackRecord(const std::vector<Field<Record>>& fields) {
    Record r{};
    for (const Field<Record>& f : fields) {
        if (f.number) r.*f.number = static_cast<float>(f.fallback);
        else r.*f.count = static_cast<int>(f.fallback);
    }
    return r;
}

// Each field the record cannot use keeps its safe value, with a problem naming the skill and level.
template <class Record>
Record ReadRecord(engine::JsonReader level, const std::vector<Field<Record>>& fields) {
    // Starting from the fallbacks is what makes a refused or missing value harmless: the reader
    // writes into `r` only what it accepts.
    Record r = FallbackRecord(fields);
    for (const Field<Record>& f : fields) {
        // `sizing` is tested before `positive` because size fields have both set; the other way
        // round they would get the range without an upper limit. For example, a size of 25 is
        // refused and the field keeps its fallback.
        if (f.number)
            level.Number(f.name, r.*f.number,
                         f.sizing     ? engine::NumberRange{0, kMostSkillSize, true}
                         : f.positive ? engine::NumberRange::Above(0)
                                      : engine::NumberRange{});
        // Counts are summons, targets and attacks: a few digits too many would have a skill build
        // millions of objects in one frame.
        else level.Int(f.name, r.*f.count, engine::IntRange::Between(0, 1000));
    }
    // Checked at compile time, as not every record type needs to have a description. A missing
    // one, or one that is not a string, is passed over without a problem entry.
    if constexpr (requires { r.description; })
        if (const json* d = level.Find("description"); d && d->is_string()) r.description = d->template get<std::string>();
    return r;
}

// The options hold the address of `problems`, so the vector must outlive the reader made with
// them.
engine::JsonReader::Options Problems(std::string source, std::vector<std::string>& problems) {
    return {.source = std::move(source), .keeps = "the safe value is used", .collect = &problems};
}

// On failure returns an empty optional and adds one problem with the file's name and the cause.
std::optional<json> ReadJson(const std::filesystem::path& path, std::vector<std::string>& problems) {
    engine::JsonFileProblem problem;
    std::optional<json> j = engine::ReadJsonObjectFile(path, &problem);
    if (!j) problems.push_back(path.filename().string() + ": " + problem.Describe());
    return j;
}

// Fills one family's table from its parsed file. Each skill named in the file gets an entry, even
// when its levels are unusable.
template <class Record>
void ReadFamily(const std::optional<json>& file, const std::string& fileName, const std::vector<Field<Record>>& fields,
                SkillTable<Record>& out, std::vector<std::string>& problems) {
    // ReadJson has already noted why the file is absent, so nothing is added here and the table
    // stays empty.
    if (!file) return;
    auto skills = file->find("skills");
    if (skills == file->end() || !skills->is_object()) {
        problems.push_back(fileName + ": has no \"skills\" object");
        return;
    }
    for (const auto& [name, levels] : skills->items()) {
        std::vector<Record> records;
        if (!levels.is_array()) {
            problems.push_back(fileName + ": " + name + " has no array of level records");
        } else {
            // A wrong number of levels is reported but not corrected: the records that are there
            // are all kept, with none added or cut.
            if (levels.size() != static_cast<size_t>(kSkillLevelCount))
                problems.push_back(fileName + ": " + name + " has " + std::to_string(levels.size()) +
                                   " level records instead of " + std::to_string(kSkillLevelCount));
            for (size_t i = 0; i < levels.size(); ++i) {
                // Messages count levels from 1, so the record at index 0 is reported as "level 1".
                const std::string where = fileName + ": " + name + " level " + std::to_string(i + 1);
                if (!levels[i].is_object()) problems.push_back(where + " is not an object; the safe values are used");
                // A record is added even for an unusable entry, so the levels after it keep their
                // index.
                records.push_back(ReadRecord(engine::JsonReader(levels[i], Problems(where, problems)), fields));
            }
        }
        // A skill never runs on an empty table.
        if (records.empty()) records.push_back(FallbackRecord(fields));
        // Assigned only after the empty case is filled, so each entry in the table has at least
        // one record.
        out[name] = std::move(records);
    }
}

// Like the lists below, a static built on the first call and shared from then on. The names are
// the JSON keys, and a member not listed here is not read as a number from the file.
const std::vector<Field<game::AttackAttachmentLevelData>>& AttackFields() {
    using R = game::AttackAttachmentLevelData;
    static const std::vector<Field<R>> f{
        S("skillSize", &R::skillSize, 1.0), F("damageMultiplier", &R::damageMultiplier, 1.0),
        I("requiredCountForActivation", &R::requiredCountForActivation, 3), F("projectileSpeed", &R::projectileSpeed, 8.0)};
    return f;
}
const std::vector<Field<game::SkillLevelData>>& SummonFields() {
    using R = game::SkillLevelData;
    // The rotation speed must be above 0, so the file cannot reverse or stop the orbit through it.
    static const std::vector<Field<R>> f{
        F("rotationSpeed", &R::rotationSpeed, 5.0, true), S("rotationCircleRadius", &R::rotationCircleRadius, 2.0),
        I("summonAmount", &R::summonAmount, 1), S("summonSize", &R::summonSize, 1.0),
        F("damageMultiplier", &R::damageMultiplier, 0.6)};
    return f;
}
const std::vector<Field<game::CorvChargedAttLevelData>>& ChargedFields() {
    using R = game::CorvChargedAttLevelData;
    // Both the recharge amount and the emitting time must be above 0; 0 in the file gives 0.05 and
    // 2 instead.
    static const std::vector<Field<R>> f{
        S("size", &R::size, 1.0), F("damageMultiplier", &R::damageMultiplier, 1.0),
        F("rechargeAmountPerUnitTime", &R::rechargeAmountPerUnitTime, 0.05, true),
        F("emittingTimeLimit", &R::emittingTimeLimit, 2.0, true)};
    return f;
}

const std::vector<Field<game::AutoCastLevelData>>& AutoCastFields() {
    using R = game::AutoCastLevelData;
    // Area and HealArea skills share this family, so a record has both a damage multiplier and a
    // heal amount. The heal falls back to 0, so a record without one restores nothing.
    static const std::vector<Field<R>> f{
        F("cooldown", &R::cooldown, 5.0, true), S("size", &R::size, 1.0), F("damageMultiplier", &R::damageMultiplier, 0.5),
        F("healAmount", &R::healAmount, 0.0)};
    return f;
}
const std::vector<Field<game::BramblejackLevelData>>& DecoyFields() {
    using R = game::BramblejackLevelData;
    static const std::vector<Field<R>> f{
        F("cooldown", &R::cooldown, 8.0, true), S("size", &R::size, 1.0), F("damageMultiplier", &R::damageMultiplier, 1.0),
        F("maxHealth", &R::maxHealth, 50.0), F("lifeTime", &R::lifeTime, 5.0)};
    return f;
}
const std::vector<Field<game::ThornsparkLevelData>>& FieldFields() {
    using R = game::ThornsparkLevelData;
    // `targetLimit` is a count and so lies between 0 and 1000. The attack interval is missing from
    // this list because it belongs to the whole file, not to a level.
    static const std::vector<Field<R>> f{
        F("cooldown", &R::cooldown, 6.0, true), S("size", &R::size, 1.0), F("damageMultiplier", &R::damageMultiplier, 0.5),
        I("targetLimit", &R::targetLimit, 3), F("lifeTime", &R::lifeTime, 4.0)};
    return f;
}

// Maps a record type to its field list, for code that knows only the type. There is no general
// definition, so a new record type needs its own specialisation.
template <class Record>
const std::vector<Field<Record>>& FieldsOf();
// The empty parameter list is enough here: the compiler works out Record from the return type.
template <>
const std::vector<Field<game::AttackAttachmentLevelData>>& FieldsOf() { return AttackFields(); }
template <>
const std::vector<Field<game::SkillLevelData>>& FieldsOf() { return SummonFields(); }
template <>
const std::vector<Field<game::CorvChargedAttLevelData>>& FieldsOf() { return ChargedFields(); }
template <>
const std::vector<Field<game::AutoCastLevelData>>& FieldsOf() { return AutoCastFields(); }
template <>
const std::vector<Field<game::BramblejackLevelData>>& FieldsOf() { return DecoyFields(); }
template <>
const std::vector<Field<game::ThornsparkLevelData>>& FieldsOf() { return FieldFields(); }

}  // namespace

// The families load independently: a file that is missing or broken leaves its own table empty and
// the others untouched. The problems come out in the order of these calls.
SkillTables LoadSkillTables(const std::filesystem::path& folder) {
    SkillTables t;
    ReadFamily(ReadJson(folder / "attack.json", t.problems), "attack.json", AttackFields(), t.attack, t.problems);
    ReadFamily(ReadJson(folder / "summon.json", t.problems), "summon.json", SummonFields(), t.summon, t.problems);
    ReadFamily(ReadJson(folder / "charged.json", t.problems), "charged.json", ChargedFields(), t.charged, t.problems);
    ReadFamily(ReadJson(folder / "autocast.json", t.problems), "autocast.json", AutoCastFields(), t.autocast, t.problems);
    ReadFamily(ReadJson(folder / "decoy.json", t.problems), "decoy.json", DecoyFields(), t.decoy, t.problems);
    // Kept in a variable, unlike the other files, because it is used twice: for the skills and for
    // the interval at its top level.
    const std::optional<json> field = ReadJson(folder / "field.json", t.problems);
    ReadFamily(field, "field.json", FieldFields(), t.field, t.problems);
    // Without a usable file, or with an interval of 0 or less, `fieldAttackInterval` keeps the
    // value SkillTables gives it.
    if (field)
        engine::JsonReader(*field, Problems("field.json", t.problems))
            .Number("attackInterval", t.fieldAttackInterval, engine::NumberRange::Above(0));
    return t;
}

// LoadSkillTables only collects problems, so it can be run on any folder without logging them;
// this wrapper logs each one.
SkillTables LoadShippedSkillTables() {
    SkillTables t = LoadSkillTables(engine::platform::AssetsDir() / "skills");
    for (const std::string& p : t.problems) engine::log::Error("Skill table: " + p);
    return t;
}

// Returns a reference into the tables held by game::Data(), with the loader named as the template
// argument.
const SkillTables& ShippedSkillTables() { return game::Data().Table<&LoadShippedSkillTables>(); }

// Returns a copy, so a caller can change its levels without touching the shared table. An unknown
// name logs an error and yields a single fallback record.
template <class Record>
std::vector<Record> SkillRecords(const SkillTable<Record>& table, std::string_view skillNameKey) {
    if (auto it = table.find(skillNameKey); it != table.end()) return it->second;
    engine::log::Error("Skill table: no level records for " + std::string(skillNameKey) + "; it plays one safe level.");
    return {FallbackRecord(FieldsOf<Record>())};
}

// The template's body is visible only in this source file, so each record type that others use
// must be instantiated here. A new family needs a line here as well as a FieldsOf specialisation,
// or its callers will not link.
template std::vector<game::AttackAttachmentLevelData> SkillRecords(const SkillTable<game::AttackAttachmentLevelData>&, std::string_view);
template std::vector<game::SkillLevelData> SkillRecords(const SkillTable<game::SkillLevelData>&, std::string_view);
template std::vector<game::CorvChargedAttLevelData> SkillRecords(const SkillTable<game::CorvChargedAttLevelData>&, std::string_view);
template std::vector<game::AutoCastLevelData> SkillRecords(const SkillTable<game::AutoCastLevelData>&, std::string_view);
template std::vector<game::BramblejackLevelData> SkillRecords(const SkillTable<game::BramblejackLevelData>&, std::string_view);
template std::vector<game::ThornsparkLevelData> SkillRecords(const SkillTable<game::ThornsparkLevelData>&, std::string_view);

}  // namespace content
