#pragma once
// Typed reads of the members of one JSON object, for the data files and the save. A read that finds its
// member takes the value when it has the right type and lies in range; otherwise it reports the member,
// named with the file, and leaves the field as it was, so the field keeps its default.
#include <array>
#include <climits>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

// Where a number must lie, and how a message says it ("a number from 0.1 to 20", "a number above 0").
struct NumberRange {
    double least = -std::numeric_limits<double>::infinity();
    double most = std::numeric_limits<double>::infinity();
    bool aboveLeast = false;  // least itself is refused
    bool belowMost = false;   // most itself is refused

    static NumberRange Between(double least, double most) { return {least, most}; }
    static NumberRange AtLeast(double least) { return {least, std::numeric_limits<double>::infinity()}; }
    static NumberRange Above(double least) { return {least, std::numeric_limits<double>::infinity(), true}; }
    static NumberRange Inside(double least, double most) { return {least, most, true, true}; }

    bool Any() const;
    bool Holds(double v) const;
    std::string Describe() const;
};

// Where a whole number must lie; by default anything an int holds.
struct IntRange {
    long long least = INT_MIN;
    long long most = INT_MAX;

    static IntRange Between(long long least, long long most) { return {least, most}; }
    static IntRange AtLeast(long long least) { return {least, INT_MAX}; }

    bool Any() const { return least == INT_MIN && most == INT_MAX; }
    std::string Describe() const;
};

class JsonReader {
public:
    enum class Missing {
        Report,  // a member that is not there is reported like one of the wrong type
        Quiet,   // a member that is not there keeps its default without a word (optional members)
    };
    // How the reports of one file read and where they go.
    struct Options {
        std::string source;                         // opens every report: "Element effects /…/elements.json"
        // Closes every report; a "{}" in it becomes the value kept ("using {}": "using 1.5").
        std::string keeps = "the built-in value is kept";
        LogLevel level = LogLevel::Warning;
        Missing missing = Missing::Report;
        std::vector<std::string>* collect = nullptr;  // set: the reports are kept here instead of logged
    };

    // The reader keeps a pointer to the object, which must outlive it.
    JsonReader(const nlohmann::json& object, Options options);
    JsonReader(const nlohmann::json&& object, Options options) = delete;

    // False for a section that is missing or not an object: its reads find nothing and say nothing.
    explicit operator bool() const { return object_ != nullptr; }
    // The member as it stands, or null; nothing is reported.
    const nlohmann::json* Find(std::string_view key) const;
    // This reader, and the readers made from it, with missing members kept quietly (optional members
    // of a record whose others are required).
    JsonReader Optional() const;

    // The object a member holds, as a reader whose reports name the member's path.
    JsonReader Object(std::string_view key);

    // Each returns whether it took a value.
    bool Number(std::string_view key, float& out, NumberRange range = {});
    bool Int(std::string_view key, int& out, IntRange range = {});
    bool Bool(std::string_view key, bool& out);
    bool String(std::string_view key, std::string& out);
    // A text that is one of `names`; `out` becomes its position. `kind` says what they name ("an element").
    bool Choice(std::string_view key, int& out, std::span<const std::string_view> names, std::string_view kind);
    template <class Enum, size_t N>
    bool Choice(std::string_view key, Enum& out, const std::array<std::string_view, N>& names, std::string_view kind) {
        return ChoiceOf(key, out, std::span<const std::string_view>(names), kind);
    }
    template <class Enum>
    bool Choice(std::string_view key, Enum& out, std::initializer_list<std::string_view> names, std::string_view kind) {
        return ChoiceOf(key, out, std::span<const std::string_view>(names.begin(), names.size()), kind);
    }

    // Lists: all or nothing, so a list with one bad item keeps the whole default.
    bool Numbers(std::string_view key, std::span<float> out, NumberRange range = {});  // exactly out.size()
    static constexpr size_t kAnyCount = static_cast<size_t>(-1);
    bool Ints(std::string_view key, std::vector<int>& out, IntRange range = {}, size_t count = kAnyCount);
    bool Bools(std::string_view key, std::vector<bool>& out);
    bool Strings(std::string_view key, std::vector<std::string>& out);

    // The entries of a list of objects, each as a reader of its own (a reader that is false for an entry
    // that is not an object, which is reported). An absent or wrong list gives no entries.
    std::vector<JsonReader> Entries(std::string_view key);
    // A list of records read by `read(JsonReader& entry, Record& record)`, each record starting as
    // `Record{}`. Any report while reading one (or fewer than `least` entries) keeps `out` as it was.
    template <class Record, class Read>
    bool Records(std::string_view key, std::vector<Record>& out, Read&& read, size_t least = 0) {
        const int before = Problems();
        std::vector<JsonReader> entries = Entries(key);
        if (Problems() != before) return false;
        if (!Find(key)) return false;
        if (entries.size() < least) {
            Report(key, "must list at least " + std::to_string(least) + (least == 1 ? " entry" : " entries"));
            return false;
        }
        std::vector<Record> records;
        records.reserve(entries.size());
        for (JsonReader& entry : entries) {
            Record record{};
            read(entry, record);
            if (Problems() != before) return false;
            records.push_back(std::move(record));
        }
        out = std::move(records);
        return true;
    }

    // Reports a problem with a member in this reader's words: "<source>: "<path>" <problem>; <keeps>".
    void Report(std::string_view key, std::string_view problem);
    // How many reports this reader and the readers made from it have made.
    int Problems() const { return shared_->problems; }
    const Options& options() const { return shared_->options; }

private:
    struct Shared {
        Options options;
        int problems = 0;
    };
    JsonReader(const nlohmann::json* object, std::shared_ptr<Shared> shared, std::string path, Missing missing);
    // The member, reported when it is missing and the reader reports missing members.
    const nlohmann::json* Member(std::string_view key, std::string_view kept = {});
    std::string PathOf(std::string_view key) const;
    void ReportMember(const std::string& member, std::string_view problem, std::string_view kept = {});
    template <class Enum>
    bool ChoiceOf(std::string_view key, Enum& out, std::span<const std::string_view> names, std::string_view kind) {
        int index = 0;
        if (!Choice(key, index, names, kind)) return false;
        out = static_cast<Enum>(index);
        return true;
    }

    const nlohmann::json* object_;
    std::shared_ptr<Shared> shared_;
    std::string path_;  // how the members of this reader are named: "" or "\"effects\".\"overload\"."
    Missing missing_;
};

}  // namespace engine
