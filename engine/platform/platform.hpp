#pragma once
// What the game asks of the operating system: where files live, which platform and language this is,
// opening links, and the display mode of the window.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::platform {

enum class PlatformKind { Desktop, Android, IOS };

// The persistent data folder: AURAFALL_DATA_DIR when set, else SDL's preference path for the game.
std::filesystem::path DataDir();
// The shipped read-only files: AURAFALL_ASSETS_DIR when set, else "assets" next to the program.
std::filesystem::path AssetsDir();
// Test hooks: force a folder regardless of the environment (empty restores the normal rule).
void OverrideDataDir(std::optional<std::filesystem::path> dir);
void OverrideAssetsDir(std::optional<std::filesystem::path> dir);

PlatformKind Kind();
void OverridePlatformKind(std::optional<PlatformKind> kind);

// The user's preferred locale as "language_COUNTRY" or "language-Script" (e.g. "zh_CN", "zh-Hans",
// "en_US"); empty when unknown.
std::string DeviceLocale();
void OverrideDeviceLocale(std::optional<std::string> locale);

// Opens a link in the browser. Only https addresses are accepted; the opener is replaceable in tests.
using UrlOpener = std::function<bool(const std::string&)>;
bool OpenUrl(const std::string& url);
void SetUrlOpener(UrlOpener opener);

// Window modes, numbered as the game's settings store them.
enum class DisplayMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };
using DisplayModeSetter = std::function<void(DisplayMode)>;
void SetDisplayMode(DisplayMode mode);
DisplayMode CurrentDisplayMode();
void SetDisplayModeSetter(DisplayModeSetter setter);  // the desktop window installs its own

// Reads a whole file; nullopt (and nothing logged) when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Writes through a temporary file in the same folder, flushed and then renamed over the target, so a
// failure leaves the old file whole. Returns false (with the reason in error) on failure.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& contents, std::string* error = nullptr);

}  // namespace engine::platform
