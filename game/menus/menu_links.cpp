/*
 * Reads the lobby's two group links from JSON settings and turns them into web addresses. Load
 * hands the file's text to FromJson, which only fills strings and an ordered query list; the host
 * check and the encoding wait until ChatGroupUrl or VoiceChatUrl is called. Settings that cannot
 * be read leave the hosts empty, and an empty host makes its builder return nullopt, so a failed
 * load ends as links that are off.
 */
#include "game/menus/menu_links.hpp"

#include <nlohmann/json.hpp>

#include <cctype>

#include "engine/core/json_file.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace game {
namespace {
using Json = nlohmann::ordered_json;

constexpr const char* kLinksOff = "the group links stay off";

// A missing key gives an empty string without a log line; a value of another type is logged and
// gives an empty string too.
std::string ReadString(const Json& obj, const char* key, std::string_view source) {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_string()) {
        engine::log::Error(std::string(source) + ": \"" + key + "\" is not a text; the link stays off");
        return {};
    }
    return it->get<std::string>();
}

// A path's segments are encoded one by one; the slashes between them stay.
std::string EncodePath(std::string_view path) {
    std::string out;
    size_t start = 0;
    // The <= lets start equal the size after a trailing slash, where substr still gives a valid
    // empty piece. Empty pieces are dropped, so "/a//b/" becomes "a/b" and the slash the caller
    // puts after the host is not doubled.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!seg.empty()) {
            if (!out.empty()) out += '/';
            // A dot segment would climb out of the authored path once the browser resolves it.
            if (seg == "." || seg == "..") out += seg == "." ? "%2E" : "%2E%2E";
            else out += PercentEncode(seg);
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}
}  // namespace

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // The unsigned value is needed twice: std::isalnum is undefined for a negative char, and
        // the shifts below index kHex. Byte 0xE9 gives 0xE and 0x9, so "%E9"; a space gives "%20".
        // Text in UTF-8 is therefore encoded byte by byte.
        auto u = static_cast<unsigned char>(ch);
        if (std::isalnum(u) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

// Splits at the first colon and checks both sides, so "example.org:8443" passes while
// "example.org:" and "a:1:2" fail, the last because its port part "1:2" holds a colon. Slashes,
// "@" and "?" are refused, which keeps a host setting from bringing its own path, user part or
// query.
bool IsPlainHost(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    size_t colon = host.find(':');
    std::string_view name = host.substr(0, colon);
    if (name.empty()) return false;
    for (char ch : name) {
        auto u = static_cast<unsigned char>(ch);
        if (!(std::isalnum(u) || ch == '.' || ch == '-')) return false;
    }
    if (colon != std::string_view::npos) {
        std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char ch : port)
            if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    }
    return true;
}

std::optional<std::string> MenuLinks::ChatGroupUrl() const {
    // An unset host is an ordinary state and returns quietly; only a host that is set but
    // malformed is logged.
    if (chatGroupHost.empty()) return std::nullopt;
    if (!IsPlainHost(chatGroupHost)) {
        engine::log::Error("The chat group's host \"" + chatGroupHost + "\" is not a plain host name; no link");
        return std::nullopt;
    }
    std::string url = "https://" + chatGroupHost + "/" + EncodePath(chatGroupPath);
    // The first pair is joined with "?" and later ones with "&": (a, 1) and (b, x y) give
    // "?a=1&b=x%20y". With no pairs, no "?" is written.
    char sep = '?';
    for (const auto& [key, value] : chatGroupQuery) {
        url += sep;
        url += PercentEncode(key) + "=" + PercentEncode(value);
        sep = '&';
    }
    return url;
}

std::optional<std::string> MenuLinks::VoiceChatUrl() const {
    if (voiceChatHost.empty() || voiceChatInviteCode.empty()) return std::nullopt;
    if (!IsPlainHost(voiceChatHost)) {
        engine::log::Error("The voice chat's host \"" + voiceChatHost + "\" is not a plain host name; no link");
        return std::nullopt;
    }
    // The code is encoded as one piece, unlike the chat path, so a slash inside it becomes "%2F"
    // and cannot start a second path segment.
    return "https://" + voiceChatHost + "/" + PercentEncode(voiceChatInviteCode);
}

MenuLinks MenuLinks::FromJson(std::string_view text, std::string_view source) {
    MenuLinks links;
    // The query keeps its authored order, so the members are read in file order.
    const std::optional<Json> parsed = engine::LoadOrderedJsonObject(text, source, {"", kLinksOff});
    if (!parsed) return links;
    const Json& root = *parsed;
    // Each section is read on its own, so a missing chatGroup does not stop voiceChat from
    // loading. A section that is absent or not an object leaves its fields empty.
    if (auto chat = root.find("chatGroup"); chat != root.end() && chat->is_object()) {
        links.chatGroupHost = ReadString(*chat, "host", source);
        links.chatGroupPath = ReadString(*chat, "path", source);
        if (auto q = chat->find("query"); q != chat->end()) {
            if (q->is_object()) {
                for (auto it = q->begin(); it != q->end(); ++it) {
                    // One bad query value drops only that pair; the host, the path and the other
                    // pairs are kept.
                    if (it.value().is_string()) links.chatGroupQuery.emplace_back(it.key(), it.value().get<std::string>());
                    else engine::log::Error(std::string(source) + ": the query value \"" + it.key() + "\" is not a text; left out");
                }
            } else {
                engine::log::Error(std::string(source) + ": the chat group's \"query\" is not an object; left out");
            }
        }
    }
    if (auto voice = root.find("voiceChat"); voice != root.end() && voice->is_object()) {
        links.voiceChatHost = ReadString(*voice, "host", source);
        links.voiceChatInviteCode = ReadString(*voice, "inviteCode", source);
    }
    return links;
}

MenuLinks MenuLinks::Load(const std::filesystem::path& menusJson) {
    std::optional<std::string> text = engine::platform::ReadFile(menusJson);
    if (!text) {
        engine::log::Error("Cannot read " + menusJson.string() + "; " + kLinksOff);
        return {};
    }
    return FromJson(*text, menusJson.string());
}

}  // namespace game
