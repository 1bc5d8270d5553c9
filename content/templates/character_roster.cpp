/*
 * Turns character JSON into a CharacterRoster, always falling back on a base roster. ReadRoster
 * walks the list and has a RecordReader fill each record and collect its problems; a record with
 * problems is replaced whole by the base's record of that name, or dropped if the base has none.
 * The built-in roster is parsed first, over an empty base, and then serves as the base for text
 * and files. Kit entries are judged one by one, so a broken skill does not cost the character its
 * record.
 */
#include "content/templates/character_roster.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/templates/built_in_tables.hpp"
#include "content/templates/element_names.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/services.hpp"

namespace content {
namespace {
using Json = nlohmann::json;

// The character art's canvas (content/templates/characters.cpp draws on 24 x 24): the legs stand on it.
constexpr int kCanvas = 24;

// "#rrggbb" or ["#rrggbb", alpha].
std::optional<engine::Color> ReadColour(const Json& v) {
    // Returns nothing for a value of the wrong form and leaves the report to the caller. A plain
    // string gets an alpha of 1; in the array form the pointer moves on to the first element, so
    // both forms share the checks below.
    const Json* hex = &v;
    float alpha = 1.f;
    if (v.is_array()) {
        if (v.size() != 2 || !v[1].is_number()) return std::nullopt;
        const double a = v[1].get<double>();
        if (!(a >= 0 && a <= 1)) return std::nullopt;
        alpha = static_cast<float>(a);
        hex = &v[0];
    }
    if (!hex->is_string()) return std::nullopt;
    const std::string& text = hex->get_ref<const std::string&>();
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    // Parsing stops at the first character that is not a hex digit without calling it an error, so
    // the end must be checked too: "#12g456" would otherwise pass as 0x12.
    if (error != std::errc{} || end != text.data() + 7) return std::nullopt;
    return engine::Color::Hex(rgb, alpha);
}

constexpr const char* kColourForm = "must be a colour, \"#rrggbb\" or [\"#rrggbb\", alpha from 0 to 1]";

// One character's record; every problem is added to `problems` (the caller logs them and decides).
class RecordReader {
public:
    // With `collect` set, reports go into the caller's vector, which must outlive this reader. The
    // empty source leaves a leading ": " on each report, which Trim takes off.
    RecordReader(const Json& entry, std::vector<std::string>& problems)
        : r_(entry, {.source = "", .keeps = "", .level = engine::LogLevel::Error, .collect = &problems}) {}

    void Name(std::string& name) { r_.String("name", name); }

    void Look(CharacterLook& look) {
        engine::JsonReader l = r_.Object("look");
        if (!l) return;
        std::vector<std::string> body;
        if (l.Strings("body", body)) {
            const bool shaped = body.size() == CharacterLook::kBodyRows &&
                                std::all_of(body.begin(), body.end(), [](const std::string& row) {
                                    return row.size() == CharacterLook::kBodyColumns;
                                });
            if (!shaped)
                l.Report("body", "must be " + std::to_string(CharacterLook::kBodyRows) + " rows of " +
                                     std::to_string(CharacterLook::kBodyColumns) + " pixels");
            // Kept even when the shape is wrong, so the pixel check below can report on the same
            // rows; the caller throws the record away in that case.
            look.body = std::move(body);
        }
        const Json* palette = l.Find("palette");
        if (!palette || !palette->is_object()) {
            l.Report("palette", "must be an object of one-letter keys and colours");
        } else {
            // The colours of a known record are dropped first, so the file's palette replaces them
            // and does not mix with them. If the palette is not an object, they stay and the pixel
            // check runs against them.
            look.palette.clear();
            for (const auto& [key, value] : palette->items()) {
                const std::optional<engine::Color> colour = ReadColour(value);
                if (key.size() != 1 || key == "." || key == " " || !colour) {
                    l.Report("palette", "\"" + key + "\" " + (key.size() != 1 || key == "." || key == " "
                                                                 ? std::string("is not a letter a pixel can name")
                                                                 : std::string(kColourForm)));
                    continue;
                }
                look.palette[key[0]] = *colour;
            }
            for (char needed : {'o', 'l', 'b'})
                if (!look.palette.count(needed))
                    l.Report("palette", std::string("has no \"") + needed + "\" (the legs' outline, trousers and boots)");
        }
        // A '.' pixel needs no colour, which is also why the palette may not define it.
        const auto unnamed = [&](char pixel) { return pixel != '.' && !look.palette.count(pixel); };
        for (const std::string& row : look.body)
            if (auto it = std::find_if(row.begin(), row.end(), unnamed); it != row.end()) {
                l.Report("body", std::string("uses the pixel \"") + *it + "\", which the palette has no colour for");
                // One unnamed pixel is enough to reject the look, so the rest are not reported.
                break;
            }
        engine::JsonReader legs = l.Object("legs");
        const auto column = engine::IntRange::Between(1, kCanvas - 3);  // a leg is four pixels wide
        legs.Int("left", look.legLeft, column);
        legs.Int("right", look.legRight, column);
        // The leg has to fit under the body: the canvas's 24 rows less the body's rows and two
        // more give the longest length.
        legs.Int("length", look.legLength, engine::IntRange::Between(1, kCanvas - CharacterLook::kBodyRows - 2));
        Colour(l, "dashTrail", look.trail);
    }

    void Attack(CharacterAttackLook& attack) {
        engine::JsonReader a = r_.Object("attack");
        if (!a) return;
        // Choice yields the position in the list, so the flag passes through an int: 0 is melee
        // and 1 is ranged. It is written back only when the choice was read.
        int style = attack.ranged ? 1 : 0;
        if (a.Choice("style", style, {"melee", "ranged"}, "an attack style")) attack.ranged = style == 1;
        // Depends on the style read just above; a melee record needs no projectile and is not
        // faulted for lacking one.
        if (attack.ranged) a.Choice("projectile", attack.projectile, {"arrow", "orb"}, "a projectile");
        Colour(a, "edge", attack.edge);
        Colour(a, "core", attack.core);
        a.Bool("traveller", attack.traveller);
    }

    // The kit's entries one by one: a broken entry is reported and left out, the others stand.
    std::vector<KitEntry> Kit(const std::string& who, const std::string& source) {
        // Problems inside an entry go to a vector of its own and are logged here. Only a kit that
        // is missing or not a list is reported to the record's problems, which makes the whole
        // record count as broken.
        std::vector<KitEntry> kit;
        const Json* list = r_.Find("kit");
        if (!list || !list->is_array()) {
            r_.Report("kit", "must be a list of skills");
            return kit;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            std::vector<std::string> problems;
            KitEntry e;
            if (item.is_object()) {
                engine::JsonReader entry(item, {.source = "", .keeps = "", .level = engine::LogLevel::Error,
                                                .collect = &problems});
                entry.String("skill", e.skill);
                entry.Choice("kind", e.kind, kKitKindNames, "a skill family");
                entry.Choice("element", e.element, kElementNames, "an element");
                // Optional, so an entry that leaves it out is not broken and keeps the default.
                entry.Optional().Bool("starting", e.starting);
                if (problems.empty()) {
                    kit.push_back(std::move(e));
                    continue;
                }
            }
            // An item that is not an object was never read and so has no collected problems, which
            // is how the empty text comes to mean "not an object". The entry number in the message
            // counts from 1, while the character's index counts from 0.
            std::string text;
            for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + Trim(p);
            engine::log::Error("The character roster " + source + ": " + who + "'s kit entry " + std::to_string(i + 1) +
                               (e.skill.empty() ? "" : " (" + e.skill + ")") + " is broken (" +
                               (text.empty() ? "not an object" : text) + "); it is left out of the kit");
        }
        return kit;
    }

    static std::string Trim(const std::string& problem) {
        // The collected reports begin with the (empty) source and ": ".
        return problem.rfind(": ", 0) == 0 ? problem.substr(2) : problem;
    }

private:
    // Leaves the colour as it was when the key is missing or malformed, but reports both, so
    // either one breaks the record.
    void Colour(engine::JsonReader& r, const char* key, engine::Color& out) {
        const Json* v = r.Find(key);
        if (!v) {
            r.Report(key, "is missing");
            return;
        }
        if (std::optional<engine::Color> c = ReadColour(*v)) out = *c;
        else r.Report(key, kColourForm);
    }

    engine::JsonReader r_;
};

// The result holds each name once, in the file's order, and no record with reported problems from
// the file. Characters that only the base has are not added; the base is returned whole only when
// the list is unusable or nothing in it survives.
CharacterRoster ReadRoster(const Json& root, const std::string& source, const CharacterRoster& base) {
    const Json* list = root.contains("characters") ? &root["characters"] : nullptr;
    const std::string fallback = base.characters.empty() ? "no character is playable" : "using the built-in roster";
    if (!list || !list->is_array()) {
        engine::log::Error("The character roster " + source + ": \"characters\" must be a list of characters; " + fallback);
        return base;
    }
    CharacterRoster roster;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string at = "\"characters\"[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            engine::log::Error("The character roster " + source + ": " + at + " is not an object; it is left out");
            continue;
        }
        std::vector<std::string> problems;
        RecordReader reader(entry, problems);
        CharacterRecord record;
        reader.Name(record.name);
        if (record.name.empty()) {
            engine::log::Error("The character roster " + source + ": " + at + " has no name; it is left out");
            continue;
        }
        // Compares with the records accepted so far, so a broken first entry that was left out
        // does not block a later one of the same name.
        if (roster.Find(record.name)) {
            engine::log::Error("The character roster " + source + ": " + at + " names " + record.name +
                               " a second time; the second is left out");
            continue;
        }
        const CharacterRecord* known = base.Find(record.name);
        // Starting from the known record gives fields that are not read, such as a melee
        // character's projectile, the built-in values.
        if (known) record = *known;
        reader.Look(record.look);
        reader.Attack(record.attack);
        // The look's and attack's problems are set aside before the kit is read, then joined with
        // what the kit reports, so the message lists them in that order.
        std::vector<std::string> recordProblems = problems;
        problems.clear();
        record.kit = reader.Kit(record.name, source);
        recordProblems.insert(recordProblems.end(), problems.begin(), problems.end());
        if (!recordProblems.empty()) {
            std::string text;
            for (const std::string& p : recordProblems) text += (text.empty() ? "" : "; ") + RecordReader::Trim(p);
            engine::log::Error("The character roster " + source + ": the character " + record.name + " (" + at +
                               ") is broken: " + text + (known ? "; its built-in record is used" : "; it is left out"));
            if (!known) continue;
            // Replaces everything read so far, the kit included, so file values and built-in ones
            // are not mixed in a broken record.
            record = *known;
        }
        // Checked on the final record, after kit entries were dropped or the built-in record was
        // put back. It only warns, and the character stays playable.
        if (std::none_of(record.kit.begin(), record.kit.end(), [](const KitEntry& e) { return e.starting; }))
            engine::log::Warning("The character roster " + source + ": " + record.name +
                                 "'s kit has no starting skill; a run starts with its normal attack alone");
        roster.characters.push_back(std::move(record));
    }
    if (roster.characters.empty()) {
        engine::log::Error("The character roster " + source + " lists no usable character; " + fallback);
        return base;
    }
    return roster;
}

constexpr const char* kFallback = "using the built-in roster";

}  // namespace

// The pointer leads into the characters vector, so it is good only until the roster changes or is
// destroyed. Null means no such name.
const CharacterRecord* CharacterRoster::Find(std::string_view name) const {
    for (const CharacterRecord& c : characters)
        if (c.name == name) return &c;
    return nullptr;
}

const CharacterRoster& BuiltInCharacterRoster() {
    // Parsed once, on the first call. The empty base matters: this roster is what the other
    // loaders fall back on, so a broken record here is left out, and text that cannot be read
    // gives an empty roster.
    static const CharacterRoster roster = [] {
        const std::string source = "(built in)";
        const std::optional<Json> root = engine::LoadJsonObject(BuiltInCharacterRosterText(), source,
                                                                {"the built-in character roster", "no character is playable"});
        return root ? ReadRoster(*root, source, CharacterRoster{}) : CharacterRoster{};
    }();
    return roster;
}

CharacterRoster ParseCharacterRoster(std::string_view text, const std::string& source) {
    const std::optional<Json> root = engine::LoadJsonObject(text, source, {"the character roster", kFallback});
    // Text that is not a JSON object gives a copy of the whole built-in roster; text that is one
    // falls back record by record.
    if (!root) return BuiltInCharacterRoster();
    return ReadRoster(*root, source, BuiltInCharacterRoster());
}

CharacterRoster LoadCharacterRoster(const std::filesystem::path& file) {
    const std::optional<Json> root = engine::LoadJsonObjectFile(file, {"the character roster", kFallback});
    if (!root) return BuiltInCharacterRoster();
    return ReadRoster(*root, file.string(), BuiltInCharacterRoster());
}

CharacterRoster LoadShippedCharacterRoster() {
    return LoadCharacterRoster(engine::platform::AssetsDir() / "characters.json");
}

// The table is identified by its loader, which is why LoadShippedCharacterRoster exists as a
// function without arguments.
const CharacterRoster& LoadedCharacterRoster() { return game::Data().Table<&LoadShippedCharacterRoster>(); }

}  // namespace content
