/*
 * Turns JSON text or files into a tree, accepting only texts whose root is an object. Every entry
 * point ends in Parse, which returns an empty optional on failure and can describe the reason in a
 * JsonFileProblem. The Read and Parse functions leave that problem to the caller, while the Load
 * functions pass it to Report, which logs one line. Broken input is reported through these
 * results, not by parse exceptions.
 */
#include "engine/core/json_file.hpp"

#include <cctype>

#include "engine/platform/platform.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;

// "[json.exception.parse_error.101] parse error at line 1, column 3: ..." without the library's tag.
std::string WithoutTag(std::string message) {
    if (message.starts_with("[json.exception.")) {
        // Skips the closing bracket and the space after it, so the text then starts at "parse
        // error". A tag without that ending is left in place.
        const size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    // Gives a reason even when no complaint was recorded, so the brackets in Describe are not left
    // empty.
    return message.empty() ? "not valid JSON" : message;
}

// Follows a parse only for its complaint: the exception-free parse tells that a text is broken, not
// where or why. Broken texts are rare, so they are simply read a second time with this.
template <class Tree>
class ParseComplaint : public nlohmann::json_sax<Tree> {
public:
    using String = typename Tree::string_t;
    // Returning true tells the parser to go on. The values themselves are ignored, since only
    // parse_error matters here.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(typename Tree::number_integer_t) override { return true; }
    bool number_unsigned(typename Tree::number_unsigned_t) override { return true; }
    bool number_float(typename Tree::number_float_t, const String&) override { return true; }
    bool string(String&) override { return true; }
    bool binary(typename Tree::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(String&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // The parser hands the exception over instead of throwing it. Its text is copied because the
    // reference is only good during this call, and false ends the parse.
    bool parse_error(std::size_t, const std::string&, const typename Tree::exception& ex) override {
        message = ex.what();
        return false;
    }
    std::string message;
};

// Called only for a root that is not an object, so after the tests below a parsed text can only
// hold a number.
template <class Tree>
const char* WhatItHolds(const Tree& value) {
    if (value.is_array()) return "it holds an array";
    if (value.is_string()) return "it holds a text";
    if (value.is_boolean()) return "it holds true or false";
    if (value.is_null()) return "it holds null";
    return "it holds a number";
}

template <class Tree>
std::optional<Tree> Parse(std::string_view text, JsonFileProblem* problem) {
    // With exceptions off, a broken text comes back as a discarded value, which has to be tested
    // before the root's type. The nullptr means no parser callback.
    Tree root = Tree::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        // The second parse is skipped when the caller did not ask for the reason.
        if (problem) {
            ParseComplaint<Tree> complaint;
            Tree::sax_parse(text, &complaint);
            *problem = {JsonFileProblem::Kind::Syntax, WithoutTag(complaint.message)};
        }
        return std::nullopt;
    }
    // Valid JSON can still fail here: the text [1, 2] parses, but is reported as NotObject with
    // "it holds an array".
    if (!root.is_object()) {
        if (problem) *problem = {JsonFileProblem::Kind::NotObject, WhatItHolds(root)};
        return std::nullopt;
    }
    return root;
}

std::string Capitalized(std::string s) {
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // have in non-ASCII text.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// With subject "settings", path a.json and fallback "using defaults", an unreadable file gives
// "Cannot read settings a.json; using defaults". One holding an array gives "Settings a.json is
// not a JSON object (it holds an array); using defaults". The two cases have separate log levels,
// so a missing file can be logged more quietly than a broken one.
void Report(const JsonFileProblem& problem, std::string_view source, const JsonFileNotes& notes) {
    const std::string path(source);
    const std::string tail = notes.fallback.empty() ? "" : "; " + notes.fallback;
    if (problem.kind == JsonFileProblem::Kind::Unreadable) {
        log::Write(notes.missingLevel, "Cannot read " + (notes.subject.empty() ? "" : notes.subject + " ") + path + tail);
        return;
    }
    // A path stays as it is written; only a subject opens the sentence with a capital.
    const std::string named = notes.subject.empty() ? path : Capitalized(notes.subject) + " " + path;
    log::Write(notes.level, named + " " + problem.Describe() + tail);
}

}  // namespace

// Worded to follow a file name, as Report uses it. The detail is filled for Syntax and NotObject,
// not for Unreadable.
std::string JsonFileProblem::Describe() const {
    if (kind == Kind::Unreadable) return "cannot be read";
    return "is not a JSON object (" + detail + ")";
}

// Empty text counts as a syntax error, not as an empty object.
std::optional<Json> ParseJsonObject(std::string_view text, JsonFileProblem* problem) { return Parse<Json>(text, problem); }

std::optional<Json> ReadJsonObjectFile(const std::filesystem::path& path, JsonFileProblem* problem) {
    std::optional<std::string> text = platform::ReadFile(path);
    if (!text) {
        if (problem) *problem = {JsonFileProblem::Kind::Unreadable, {}};
        return std::nullopt;
    }
    return ParseJsonObject(*text, problem);
}

std::optional<Json> LoadJsonObjectFile(const std::filesystem::path& path, const JsonFileNotes& notes) {
    JsonFileProblem problem;
    std::optional<Json> root = ReadJsonObjectFile(path, &problem);
    if (!root) Report(problem, path.string(), notes);
    return root;
}

// The source only names the text in the log line; nothing is opened.
std::optional<Json> LoadJsonObject(std::string_view text, std::string_view source, const JsonFileNotes& notes) {
    JsonFileProblem problem;
    std::optional<Json> root = Parse<Json>(text, &problem);
    if (!root) Report(problem, source, notes);
    return root;
}

// Unlike Json, which sorts keys by name, ordered_json keeps them in the order of the text. Use it
// where that order carries meaning.
std::optional<nlohmann::ordered_json> LoadOrderedJsonObject(std::string_view text, std::string_view source,
                                                            const JsonFileNotes& notes) {
    JsonFileProblem problem;
    std::optional<nlohmann::ordered_json> root = Parse<nlohmann::ordered_json>(text, &problem);
    if (!root) Report(problem, source, notes);
    return root;
}

}  // namespace engine
