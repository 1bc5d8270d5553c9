#pragma once
// The game's log: three levels over spdlog. Tests install a capture to read back what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

namespace log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Records every entry while alive (and still forwards to the console unless muted).
class Capture {
public:
    explicit Capture(bool mute = true);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Number of entries of the level whose message contains the text.
    int Count(LogLevel level, std::string_view contains = {}) const;
    bool Has(LogLevel level, std::string_view contains = {}) const { return Count(level, contains) > 0; }
    void Clear() { entries_.clear(); }

private:
    friend void Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
    bool mute_;
    Capture* previous_;
};
}  // namespace log

}  // namespace engine
