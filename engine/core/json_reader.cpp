/*
 * Turns the members of one JSON object into typed values, leaving the caller's default in place
 * and making a report when a member does not fit. The typed reads fetch through Member, which
 * reports an absent key, then check type and range, and assign the output only as their last step.
 * Readers for nested objects and list entries share one state with the options and the report
 * count, while each has its own object pointer and path. ReportMember builds the text of the
 * reports and either collects or logs it.
 */
#include "engine/core/json_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

using Json = nlohmann::json;

// The shortest text of a limit or a kept value as an author writes it: 0.05 and 100000, not
// 0.050000 or 1e+05. Most are floats, whose own shortest digits read better than the widened double's.
std::string Show(double v) {
    char buf[64];
    const float f = static_cast<float>(v);
    const double a = std::fabs(v);
    // Zero is tested apart because it lies below 1e-4 yet should read "0". Outside the band the
    // fixed form would be mostly zeros, and 1e300 would need 301 digits, more than the buffer
    // holds.
    const auto format = a == 0 || (a >= 1e-4 && a < 1e15) ? std::chars_format::fixed : std::chars_format::general;
    auto res = static_cast<double>(f) == v ? std::to_chars(buf, buf + sizeof buf, f, format)
                                           : std::to_chars(buf, buf + sizeof buf, v, format);
    return std::string(buf, res.ptr);
}

// A whole number that fits a long long: JSON integers, and decimals with nothing after the point
// (a hand-edited "3.0" still means 3).
bool WholeNumber(const Json& v, long long& out) {
    // Unsigned values go first because is_number_integer is true for them as well, and reading one
    // above the long long maximum as signed would wrap to a negative number.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The 9e18 bound lies just under the long long maximum of about 9.22e18, so the cast below
        // stays defined. 3.5 fails because its floor is 3.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e18) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

// A number that is finite both as read and as a float.
bool FiniteFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    const float f = static_cast<float>(d);
    // Both tests are needed: 1e39 is finite as a double but becomes infinite as a float.
    if (!std::isfinite(d) || !std::isfinite(f)) return false;
    out = f;
    return true;
}

}  // namespace

bool NumberRange::Any() const { return std::isinf(least) && least < 0 && std::isinf(most) && most > 0; }

// NaN fails either form of comparison, so it is refused even by a range without limits.
bool NumberRange::Holds(double v) const {
    return (aboveLeast ? v > least : v >= least) && (belowMost ? v < most : v <= most);
}

// An infinite end is left out of the phrase. Between(0.1, 20) gives "a number from 0.1 to 20",
// Inside(0, 1) gives "a number above 0 and below 1", and AtLeast(2) gives "a number of at least
// 2".
std::string NumberRange::Describe() const {
    const bool bottom = std::isfinite(least), top = std::isfinite(most);
    const std::string low = aboveLeast ? "above " + Show(least) : "of at least " + Show(least);
    const std::string high = belowMost ? "below " + Show(most) : "at most " + Show(most);
    if (bottom && top) {
        if (!aboveLeast && !belowMost) return "a number from " + Show(least) + " to " + Show(most);
        return "a number " + low + " and " + high;
    }
    if (bottom) return "a number " + low;
    if (top) return "a number " + std::string(belowMost ? "" : "of ") + high;
    return "a number";
}

// A top of INT_MAX counts as no upper limit and is not printed, so AtLeast(1) reads "a whole
// number of at least 1".
std::string IntRange::Describe() const {
    if (most == INT_MAX) return "a whole number of at least " + std::to_string(least);
    return "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
}

JsonReader::JsonReader(const Json& object, Options options)
    : JsonReader(object.is_object() ? &object : nullptr, std::make_shared<Shared>(Shared{options}), "", options.missing) {}

JsonReader::JsonReader(const Json* object, std::shared_ptr<Shared> shared, std::string path, Missing missing)
    : object_(object), shared_(std::move(shared)), path_(std::move(path)), missing_(missing) {}

// The copy shares the same state, so what it reports still counts in Problems() of the reader it
// came from. This reader's own handling of missing members is unchanged.
JsonReader JsonReader::Optional() const { return JsonReader(object_, shared_, path_, Missing::Quiet); }

const Json* JsonReader::Find(std::string_view key) const {
    if (!object_) return nullptr;
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

// A reader without an object returns before reporting, so a missing section gives one report of
// its own and not a further one for each member read from it.
const Json* JsonReader::Member(std::string_view key, std::string_view kept) {
    if (!object_) return nullptr;
    const Json* v = Find(key);
    if (!v && missing_ == Missing::Report) ReportMember(PathOf(key), "is missing", kept);
    return v;
}

std::string JsonReader::PathOf(std::string_view key) const { return path_ + "\"" + std::string(key) + "\""; }

void JsonReader::Report(std::string_view key, std::string_view problem) { ReportMember(PathOf(key), problem); }

// The count rises whether the text is collected or logged, because Records compares Problems()
// before and after to decide whether to keep its list. With source "a.json" and keeps "using {}",
// a bad speed whose default is 1.5 gives: a.json: "speed" is not a number; using 1.5.
void JsonReader::ReportMember(const std::string& member, std::string_view problem, std::string_view kept) {
    ++shared_->problems;
    const Options& o = shared_->options;
    std::string text = o.source + ": " + member + " " + std::string(problem);
    if (!o.keeps.empty()) {
        std::string keeps = o.keeps;
        // Only the first "{}" is filled in. Reads that pass no kept value, such as Bool and the
        // lists, get the general wording instead.
        if (const size_t at = keeps.find("{}"); at != std::string::npos)
            keeps.replace(at, 2, kept.empty() ? std::string_view("the built-in value") : kept);
        text += "; " + keeps;
    }
    if (o.collect)
        o.collect->push_back(std::move(text));
    else
        log::Write(o.level, text);
}

// A missing or wrong member still yields a reader, one with a null object, so callers can go on
// reading without a check and keep their defaults. The path grows by the quoted key and a dot, so
// "overload" inside "effects" is reported as "effects"."overload".
JsonReader JsonReader::Object(std::string_view key) {
    const Json* v = Member(key);
    if (v && !v->is_object()) {
        Report(key, "must be an object");
        v = nullptr;
    }
    return JsonReader(v, shared_, PathOf(key) + ".", missing_);
}

bool JsonReader::Number(std::string_view key, float& out, NumberRange range) {
    const Json* v = Member(key, Show(out));
    if (!v) return false;
    float f = 0;
    if (!FiniteFloat(*v, f) || !range.Holds(f)) {
        // A limited range is described whatever went wrong, since its text also says that a number
        // is wanted. Without limits the message tells a number too large for a float from a value
        // of another type.
        const std::string problem = !range.Any()     ? "must be " + range.Describe()
                                    : v->is_number() ? "is not a finite number"
                                                     : "is not a number";
        ReportMember(PathOf(key), problem, Show(out));
        return false;
    }
    out = f;
    return true;
}

bool JsonReader::Int(std::string_view key, int& out, IntRange range) {
    const Json* v = Member(key, std::to_string(out));
    if (!v) return false;
    long long n = 0;
    // The limits are compared as long long, before the narrowing below: 3000000000 is a whole
    // number here but exceeds INT_MAX, so the default range refuses it.
    if (!WholeNumber(*v, n) || n < range.least || n > range.most) {
        ReportMember(PathOf(key), range.Any() ? "is not a whole number in range" : "must be " + range.Describe(),
                     std::to_string(out));
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool JsonReader::Bool(std::string_view key, bool& out) {
    const Json* v = Member(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        Report(key, "must be true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonReader::String(std::string_view key, std::string& out) {
    const Json* v = Member(key);
    if (!v) return false;
    if (!v->is_string()) {
        Report(key, "must be a text");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

// Matching is exact, including case, and the first equal name wins. A value that is not a text
// falls through to the same report as an unknown name, which lists the accepted ones, as in: must
// name an element (fire, ice).
bool JsonReader::Choice(std::string_view key, int& out, std::span<const std::string_view> names, std::string_view kind) {
    const Json* v = Member(key);
    if (!v) return false;
    if (v->is_string())
        for (size_t i = 0; i < names.size(); ++i)
            if (v->get_ref<const std::string&>() == names[i]) {
                out = static_cast<int>(i);
                return true;
            }
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    Report(key, "must name " + std::string(kind) + " (" + list + ")");
    return false;
}

bool JsonReader::Numbers(std::string_view key, std::span<float> out, NumberRange range) {
    const Json* v = Member(key);
    if (!v) return false;
    // Items are gathered aside so that a bad one leaves `out` untouched. The loop stops at the
    // first bad item, which leaves the list short: for three floats, [1, "x", 3] ends with one
    // item and fails the size test below.
    std::vector<float> read;
    if (v->is_array() && v->size() == out.size())
        for (const Json& item : *v) {
            float f = 0;
            if (!FiniteFloat(item, f) || !range.Holds(f)) break;
            read.push_back(f);
        }
    // The array test matters when `out` is empty, since a value that is no list would then match
    // with zero items read.
    if (read.size() != out.size() || !v->is_array()) {
        Report(key, "must be a list of " + std::to_string(out.size()) + " finite numbers" +
                        (range.Any() ? "" : ", each " + range.Describe()));
        return false;
    }
    std::copy(read.begin(), read.end(), out.begin());
    return true;
}

bool JsonReader::Ints(std::string_view key, std::vector<int>& out, IntRange range, size_t count) {
    const Json* v = Member(key);
    if (!v) return false;
    std::vector<int> read;
    bool good = v->is_array() && (count == kAnyCount || v->size() == count);
    for (size_t i = 0; good && i < v->size(); ++i) {
        long long n = 0;
        // WholeNumber leaves n at 0 when it refuses an item, so the push below is harmless: a bad
        // item ends the loop and the gathered list is dropped.
        good = WholeNumber((*v)[i], n) && n >= range.least && n <= range.most;
        read.push_back(static_cast<int>(n));
    }
    if (!good) {
        const std::string size = count == kAnyCount ? "" : std::to_string(count) + " ";
        Report(key, "must be a list of " + size + "whole numbers" + (range.Any() ? "" : ", each " + range.Describe()));
        return false;
    }
    out = std::move(read);
    return true;
}

bool JsonReader::Bools(std::string_view key, std::vector<bool>& out) {
    const Json* v = Member(key);
    if (!v) return false;
    std::vector<bool> read;
    bool good = v->is_array();
    for (size_t i = 0; good && i < v->size(); ++i) {
        good = (*v)[i].is_boolean();
        // The type result guards the get, because nlohmann's get<bool> throws for a value that is
        // not a boolean.
        read.push_back(good && (*v)[i].get<bool>());
    }
    if (!good) {
        Report(key, "must be a list of true or false values");
        return false;
    }
    out = std::move(read);
    return true;
}

bool JsonReader::Strings(std::string_view key, std::vector<std::string>& out) {
    const Json* v = Member(key);
    if (!v) return false;
    std::vector<std::string> read;
    bool good = v->is_array();
    for (size_t i = 0; good && i < v->size(); ++i) {
        good = (*v)[i].is_string();
        if (good) read.push_back((*v)[i].get<std::string>());
    }
    if (!good) {
        Report(key, "must be a list of texts");
        return false;
    }
    out = std::move(read);
    return true;
}

// An empty list and an absent one both return no entries, so Records asks Find afterwards to tell
// them apart. The readers point into the parsed document, which must outlive them.
std::vector<JsonReader> JsonReader::Entries(std::string_view key) {
    std::vector<JsonReader> entries;
    const Json* v = Member(key);
    if (!v) return entries;
    if (!v->is_array()) {
        Report(key, "must be a list");
        return entries;
    }
    entries.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        const std::string entryPath = PathOf(key) + "[" + std::to_string(i) + "]";
        JsonReader entry(e.is_object() ? &e : nullptr, shared_, entryPath + ".", missing_);
        // ReportMember is called directly because the fault is the entry itself, named like
        // "waves"[2]. Report would add a quoted key after the path. The null reader is still
        // added, so positions match the list.
        if (!e.is_object()) ReportMember(entryPath, "must be an object");
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace engine
