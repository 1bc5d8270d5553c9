#pragma once
// The game's data files are JSON objects. These read one (from a file or a text already read) with one
// clear message for each way it can fail, so every loader reports a broken file alike and falls back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {

// Why a text or a file could not be taken as a JSON object.
struct JsonFileProblem {
    enum class Kind { Unreadable, Syntax, NotObject };
    Kind kind = Kind::Unreadable;
    // For a syntax error where the parser stopped and why; for another value what the top level holds.
    std::string detail;

    // The problem as the end of a sentence about the file: "cannot be read",
    // "is not a JSON object (parse error at line 1, column 3: ...)", "is not a JSON object (it holds an array)".
    std::string Describe() const;
};

// The object a text holds; nullopt (and nothing logged) when it is not valid JSON or not an object.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, JsonFileProblem* problem = nullptr);
// The same for a whole file; also nullopt when the file cannot be read.
std::optional<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& path, JsonFileProblem* problem = nullptr);

// How a loader's messages name its file and what the game does without it.
struct JsonFileNotes {
    std::string subject;   // "the enemy roster"; empty: the file goes by its path alone
    std::string fallback;  // "using the built-in roster"
    LogLevel level = LogLevel::Error;
    // A file the game can well do without may report its absence more quietly than its damage.
    LogLevel missingLevel = LogLevel::Error;
};

// As ReadJsonObjectFile, logging one message when it fails:
//   "Cannot read the enemy roster <path>; using the built-in roster"
//   "The enemy roster <path> is not a JSON object (parse error at line 2, column 5: ...); using the built-in roster"
std::optional<nlohmann::json> LoadJsonObjectFile(const std::filesystem::path& path, const JsonFileNotes& notes);
// As ParseJsonObject, logging like LoadJsonObjectFile; `source` names the text as a path would.
std::optional<nlohmann::json> LoadJsonObject(std::string_view text, std::string_view source, const JsonFileNotes& notes);
// The same keeping the members in file order, for data whose order means something (a link's query).
std::optional<nlohmann::ordered_json> LoadOrderedJsonObject(std::string_view text, std::string_view source,
                                                            const JsonFileNotes& notes);

}  // namespace engine
