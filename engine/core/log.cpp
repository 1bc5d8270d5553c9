/*
 * Sends log messages to spdlog, after first handing them to the innermost active Capture, which
 * may stop them there. Captures nest through a global pointer: each remembers the one before it
 * and restores it when destroyed, so they must end in reverse order of creation.
 */
#include "engine/core/log.hpp"

#include <spdlog/spdlog.h>

namespace engine::log {
namespace {
Capture* g_capture = nullptr;
}

Capture::Capture(bool mute) : mute_(mute), previous_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = previous_; }

int Capture::Count(LogLevel level, std::string_view contains) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level && (contains.empty() || e.message.find(contains) != std::string::npos)) ++n;
    return n;
}

void Write(LogLevel level, std::string_view message) {
    if (g_capture) {
        // Only the innermost capture records the entry; outer ones do not see it.
        g_capture->entries_.push_back({level, std::string(message)});
        if (g_capture->mute_) return;
    }
    switch (level) {
        // The message is passed as an argument, not as the format, so braces inside it are printed
        // as they are.
        case LogLevel::Info: spdlog::info("{}", message); break;
        case LogLevel::Warning: spdlog::warn("{}", message); break;
        case LogLevel::Error: spdlog::error("{}", message); break;
    }
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

}  // namespace engine::log
