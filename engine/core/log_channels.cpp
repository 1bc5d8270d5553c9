/*
 * Turns environment variables into a table of flags indexed by channel, filled through
 * ReadSwitches and SwitchIsOn when Enabled is first called.
 */
#include "engine/core/log_channels.hpp"

#include <array>
#include <cstdlib>
#include <cstring>

namespace engine::log {
namespace {

constexpr int kChannels = static_cast<int>(Channel::Count);

// In the order of Channel.
constexpr std::array<const char*, kChannels> kVariables = {
    "AURAFALL_LOG_INPUT",   "AURAFALL_LOG_UI",        "AURAFALL_LOG_PLAYER", "AURAFALL_LOG_ATTACKS",
    "AURAFALL_LOG_ENEMIES", "AURAFALL_LOG_REACTIONS", "AURAFALL_LOG_SKILLS", "AURAFALL_LOG_LEVELUP",
    "AURAFALL_LOG_RUN",
};

// A list with too few names still compiles and leaves null entries at its end; this turns that
// into a build error.
constexpr bool EveryChannelNamed() {
    for (const char* v : kVariables)
        if (!v) return false;
    return true;
}
static_assert(EveryChannelNamed(), "a channel without its variable");

std::array<bool, kChannels> ReadSwitches() {
    std::array<bool, kChannels> on{};
    for (int i = 0; i < kChannels; ++i) on[i] = SwitchIsOn(std::getenv(kVariables[i]));
    return on;
}

}  // namespace

// The null test covers an unset variable. Only the exact text "0" means off, so "00" and "false"
// switch on.
bool SwitchIsOn(const char* value) { return value && *value && std::strcmp(value, "0") != 0; }

std::string_view ChannelVariable(Channel channel) { return kVariables[static_cast<int>(channel)]; }

bool Enabled(Channel channel) {
    static const std::array<bool, kChannels> on = ReadSwitches();
    return on[static_cast<int>(channel)];
}

}  // namespace engine::log
