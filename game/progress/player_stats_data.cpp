#include "game/progress/player_stats_data.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/saved_members.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// ---- writing

// The JSON tree holds each float widened to double; printing that double would give digits of the
// widened value (0.1f as 0.10000000149011612). Every float member of the save is single precision, so
// the printer narrows back and prints the float's own shortest round-trip digits.
void AppendFloat(std::string& out, double value) {
    // "-0" would read back as the integer 0 and lose the sign.
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    out.append(buf, res.ptr);
}

// Text that is not valid UTF-8 would make the library throw mid-save; it is written with replacement
// characters instead.
std::string DumpScalar(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Dump(const Json& j, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent) * 2, ' ');
    const std::string inner(static_cast<size_t>(indent + 1) * 2, ' ');
    switch (j.type()) {
    case Json::value_t::object: {
        if (j.empty()) { out += "{}"; return; }
        out += "{\n";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += inner;
            out += DumpScalar(Json(it.key()));
            out += ": ";
            Dump(it.value(), indent + 1, out);
        }
        out += "\n" + pad + "}";
        return;
    }
    case Json::value_t::array: {
        if (j.empty()) { out += "[]"; return; }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ",\n";
            out += inner;
            Dump(j[i], indent + 1, out);
        }
        out += "\n" + pad + "]";
        return;
    }
    case Json::value_t::number_float: AppendFloat(out, j.get<double>()); return;
    default: out += DumpScalar(j); return;
    }
}

// JSON has no infinity or NaN; write the nearest finite value rather than a file that cannot be read.
float Finite(float v, const char* key) {
    if (std::isfinite(v)) return v;
    engine::log::Warning(std::string("Saving a non-finite value for ") + key + "; writing a finite one instead");
    if (std::isnan(v)) return 0.f;
    return v > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
}

struct Writer {
    Json& j;
    void operator()(const char* k, const float& v) const { j[k] = static_cast<double>(Finite(v, k)); }
    void operator()(const char* k, const int& v) const { j[k] = v; }
    void operator()(const char* k, const std::string& v) const { j[k] = v; }
    void operator()(const char* k, const std::vector<bool>& v) const {
        Json a = Json::array();
        for (bool b : v) a.push_back(b);
        j[k] = std::move(a);
    }
    void operator()(const char* k, const std::vector<CharacterUnlockEntry>& v) const {
        Json a = Json::array();
        for (const auto& e : v) {
            Json state;
            state["accessible"] = e.characterState.accessible;
            state["owned"] = e.characterState.owned;
            Json entry;
            entry["characterName"] = e.characterName;
            entry["characterState"] = std::move(state);
            a.push_back(std::move(entry));
        }
        j[k] = std::move(a);
    }
};

// ---- reading

// Builds the tree like the library's own parser, but rounds every decimal number straight from its
// text to the nearest float. Going through double first could round twice and miss the float that was
// written by one bit.
class SinglePrecisionSax : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit SinglePrecisionSax(nlohmann::json& root) : json_sax_dom_parser(root, false) {}
    bool number_float(double value, const std::string& text) {
        float f = static_cast<float>(value);
        auto res = std::from_chars(text.data(), text.data() + text.size(), f);
        if (res.ec == std::errc::result_out_of_range) f = static_cast<float>(value);
        return json_sax_dom_parser::number_float(static_cast<double>(f), text);
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        message = ex.what();
        return json_sax_dom_parser::parse_error(position, token, ex);
    }
    std::string message;
};

void ReadRosterEntry(engine::JsonReader& entry, CharacterUnlockEntry& e) {
    entry.String("characterName", e.characterName);
    engine::JsonReader state = entry.Object("characterState");
    state.Bool("accessible", e.characterState.accessible);
    state.Bool("owned", e.characterState.owned);
}

// A member of the wrong type (a hand edit) is read as a missing one: the field keeps its default, a
// warning names the member, and the rest of the file still loads. A missing member is no news: older
// saves lack the members added since.
struct Reader {
    engine::JsonReader& r;
    void operator()(const char* k, float& out) const { r.Number(k, out); }
    void operator()(const char* k, int& out) const { r.Int(k, out); }
    void operator()(const char* k, std::string& out) const { r.String(k, out); }
    void operator()(const char* k, std::vector<bool>& out) const { r.Bools(k, out); }
    void operator()(const char* k, std::vector<CharacterUnlockEntry>& out) const { r.Records(k, out, ReadRosterEntry); }
};

}  // namespace

std::string PlayerStatsData::ToJson() const {
    Json j = Json::object();
    ForEachSavedMember(Writer{j}, *this);
    std::string out;
    Dump(j, 0, out);
    out += '\n';
    return out;
}

std::optional<PlayerStatsData> PlayerStatsData::FromJson(std::string_view text, std::string& error,
                                                         const PlayerStatsData& defaults) {
    error.clear();
    nlohmann::json root;
    SinglePrecisionSax sax(root);
    if (!nlohmann::json::sax_parse(text, &sax) || sax.is_errored()) {
        error = sax.message.empty() ? "not valid JSON" : sax.message;
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the top level is not a JSON object";
        return std::nullopt;
    }
    PlayerStatsData data = defaults;
    engine::JsonReader r(root, {.source = "The save file " + SavePath().string(),
                                .keeps = "it is read as missing and keeps its default",
                                .level = engine::LogLevel::Warning,
                                .missing = engine::JsonReader::Missing::Quiet});
    ForEachSavedMember(Reader{r}, data);
    return data;
}

std::optional<PlayerStatsData> PlayerStatsData::FromJson(std::string_view text, std::string& error) {
    return FromJson(text, error, PlayerStatsData{});
}

fs::path PlayerStatsData::SavePath() {
    return fs::path(engine::platform::DataDir().string() + "/PlayerBaseStats.json");
}

fs::path PlayerStatsData::DamagedPathFor(const fs::path& save) {
    std::error_code ec;
    fs::path candidate = save.string() + ".damaged";
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = save.string() + ".damaged-" + std::to_string(n);
    return candidate;
}

PlayerStatsData::ReadResult PlayerStatsData::ReadSaveFile(PlayerStatsData& out) {
    const fs::path path = SavePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return ReadResult::NoFile;

    std::string why;
    std::optional<PlayerStatsData> parsed;
    std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    if (ec || !fs::is_regular_file(path, ec)) {
        why = "it is not a readable file";
    } else if (size > kMaxSaveBytes) {
        why = "it is " + std::to_string(size) + " bytes, far more than a save can hold";
    } else if (auto text = engine::platform::ReadFile(path); !text) {
        why = "it cannot be read";
    } else {
        parsed = FromJson(*text, why, out);
    }
    if (parsed) {
        out = std::move(*parsed);
        return ReadResult::Loaded;
    }

    const fs::path aside = DamagedPathFor(path);
    fs::rename(path, aside, ec);
    if (ec)
        engine::log::Error("The save file " + path.string() + " is damaged (" + why + ") and could not be moved aside: " +
                           ec.message() + "; keeping the values in memory");
    else
        engine::log::Error("The save file " + path.string() + " is damaged (" + why + "); kept it as " + aside.string() +
                           " and keeping the values in memory");
    return ReadResult::Damaged;
}

}  // namespace game
