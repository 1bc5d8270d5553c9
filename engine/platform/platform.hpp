#pragma once
// What the game asks of the operating system: where files live, which platform and language this is,
// opening links, the window's size and mode, and quitting.
#include <filesystem>
#include <functional>
#include <memory>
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

// The window's size and how it sits on the display.
enum class WindowMode {
    FullScreenWindow,  // borderless, covering the whole display
    MaximizedWindow,   // a window filling the desktop
    Windowed,          // an ordinary window with its border
};
struct Resolution {
    int width = 0;
    int height = 0;
    WindowMode mode = WindowMode::Windowed;
    bool operator==(const Resolution&) const = default;
};
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// Asks for a window size and mode and returns what was applied. A window that would not fit on the
// display is shrunk (keeping its shape) to fit, so it and its settings stay on screen. Sizes below one
// pixel are refused (nothing changes).
using ResolutionSetter = std::function<void(const Resolution&)>;
Resolution SetResolution(int width, int height, WindowMode mode);
Resolution CurrentResolution();
void SetResolutionSetter(ResolutionSetter setter);  // the desktop window installs its own

// The size of the display's current mode in pixels; nullopt when there is no display.
using DesktopSizeQuery = std::function<std::optional<PixelSize>()>;
std::optional<PixelSize> DesktopSize();
void SetDesktopSizeQuery(DesktopSizeQuery query);          // the desktop window installs its own
void OverrideDesktopSize(std::optional<PixelSize> size);  // tests

// A clean quit asked for by game code: the program's loop ends after the current frame.
void RequestQuit();
bool QuitRequested();
void ClearQuitRequest();  // tests

// Reads a whole file; nullopt (and nothing logged) when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Writes through a temporary file in the same folder, flushed and then renamed over the target, so a
// failure leaves the old file whole. Returns false (with the reason in error) on failure.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& contents, std::string* error = nullptr);

// An exclusive hold on a folder (flock on a lock file in it) for as long as the object lives, or the
// process: the program holds its data folder so that a second instance on the same folder cannot write
// over the first one's progress.
class FolderLock {
public:
    static constexpr const char* kFileName = "Aurafall.lock";
    // The hold, or null with the reason in error when another process (or another hold in this one)
    // has the folder, or the lock file cannot be made.
    static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& dir, std::string* error = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine::platform
