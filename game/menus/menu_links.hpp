#pragma once
// The two group links of the lobby's contact panel, as settings (assets/menus.json): the chat
// service's group-join page (a host, a path and query values) and the voice-chat service's invite page
// (a host and an invite code). An empty host or code means there is no link and its button is off.
// Links are built only as https addresses with every value percent-encoded, so a setting can never
// turn into a different scheme, host or extra parameter.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct MenuLinks {
    std::string chatGroupHost;                                   // e.g. "chat.example.org"
    std::string chatGroupPath;                                   // e.g. "group/join"
    std::vector<std::pair<std::string, std::string>> chatGroupQuery;  // in order
    std::string voiceChatHost;                                   // e.g. "voice.example.org"
    std::string voiceChatInviteCode;

    // The join page's address; nullopt when the link is not set or its host is not a plain host name.
    std::optional<std::string> ChatGroupUrl() const;
    // The invite page's address; nullopt when the host or the invite code is not set.
    std::optional<std::string> VoiceChatUrl() const;

    // The shipped settings; a missing or broken file is logged and gives no links.
    static MenuLinks Load(const std::filesystem::path& menusJson);
    static MenuLinks FromJson(std::string_view text, std::string_view source);
};

// Every byte outside the unreserved set (letters, digits, "-._~") as %XX.
std::string PercentEncode(std::string_view value);
// A host name of letters, digits, dots and dashes (an optional :port), nothing else.
bool IsPlainHost(std::string_view host);

}  // namespace game
