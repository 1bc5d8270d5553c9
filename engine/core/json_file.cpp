#include "engine/core/json_file.hpp"

#include <cctype>

#include "engine/platform/platform.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the tree like the library's own parser and keeps the parser's complaint, which the
// exception-free parse would throw away.
template <class Tree>
class KeepingSax : public nlohmann::detail::json_sax_dom_parser<Tree> {
public:
    explicit KeepingSax(Tree& root) : nlohmann::detail::json_sax_dom_parser<Tree>(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        message = ex.what();
        return nlohmann::detail::json_sax_dom_parser<Tree>::parse_error(position, token, ex);
    }
    std::string message;
};

// "[json.exception.parse_error.101] parse error at line 1, column 3: ..." without the library's tag.
std::string WithoutTag(std::string message) {
    if (message.starts_with("[json.exception.")) {
        const size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    return message.empty() ? "not valid JSON" : message;
}

const char* WhatItHolds(nlohmann::detail::value_t type) {
    switch (type) {
    case nlohmann::detail::value_t::array: return "it holds an array";
    case nlohmann::detail::value_t::string: return "it holds a text";
    case nlohmann::detail::value_t::boolean: return "it holds true or false";
    case nlohmann::detail::value_t::null: return "it holds null";
    default: return "it holds a number";
    }
}

template <class Tree>
std::optional<Tree> Parse(std::string_view text, JsonFileProblem* problem) {
    Tree root;
    KeepingSax<Tree> sax(root);
    if (!Tree::sax_parse(text, &sax) || sax.is_errored()) {
        if (problem) *problem = {JsonFileProblem::Kind::Syntax, WithoutTag(sax.message)};
        return std::nullopt;
    }
    if (!root.is_object()) {
        if (problem) *problem = {JsonFileProblem::Kind::NotObject, WhatItHolds(root.type())};
        return std::nullopt;
    }
    return root;
}

std::string Capitalized(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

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

std::string JsonFileProblem::Describe() const {
    if (kind == Kind::Unreadable) return "cannot be read";
    return "is not a JSON object (" + detail + ")";
}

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

std::optional<Json> LoadJsonObject(std::string_view text, std::string_view source, const JsonFileNotes& notes) {
    JsonFileProblem problem;
    std::optional<Json> root = Parse<Json>(text, &problem);
    if (!root) Report(problem, source, notes);
    return root;
}

std::optional<nlohmann::ordered_json> LoadOrderedJsonObject(std::string_view text, std::string_view source,
                                                            const JsonFileNotes& notes) {
    JsonFileProblem problem;
    std::optional<nlohmann::ordered_json> root = Parse<nlohmann::ordered_json>(text, &problem);
    if (!root) Report(problem, source, notes);
    return root;
}

}  // namespace engine
