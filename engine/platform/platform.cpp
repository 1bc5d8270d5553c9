/*
 * Answers the game's questions about its surroundings and does its durable file work. Folder,
 * platform, locale and display answers try an override held in a global first, then fall back to
 * the environment, SDL, a callback or a fixed default. The window connects through callbacks: a
 * size request is fitted to the desktop size, stored, and then handed to the setter. The file
 * functions and the folder lock do not use those globals and report failure through their return
 * value, some with an optional error string.
 */
#include "engine/platform/platform.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine::platform {
namespace fs = std::filesystem;
namespace {
std::optional<fs::path> g_dataOverride, g_assetsOverride;
std::optional<PlatformKind> g_kind;
std::optional<std::string> g_locale;
UrlOpener g_opener;
ResolutionSetter g_resolutionSetter;
// Reported as the current resolution until a SetResolution call is accepted.
Resolution g_resolution{1280, 720, WindowMode::Windowed};
DesktopSizeQuery g_desktopQuery;
std::optional<PixelSize> g_desktopOverride;
bool g_quitRequested = false;

// Follows the /proc link to the running executable, so the result does not depend on the working
// directory; SDL's base path and then the working directory are fallbacks.
fs::path ProgramDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    if (char* base = SDL_GetBasePath()) {
        fs::path p(base);
        SDL_free(base);
        return p;
    }
    return fs::current_path();
}
}  // namespace

fs::path DataDir() {
    if (g_dataOverride) return *g_dataOverride;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("AURAFALL_DATA_DIR"); env && *env) return fs::path(env);
    if (char* pref = SDL_GetPrefPath("Aurafall", "Aurafall")) {
        fs::path p(pref);
        SDL_free(pref);
        return p;
    }
    return fs::current_path() / "save";
}

fs::path AssetsDir() {
    if (g_assetsOverride) return *g_assetsOverride;
    if (const char* env = std::getenv("AURAFALL_ASSETS_DIR"); env && *env) return fs::path(env);
    return ProgramDir() / "assets";
}

void OverrideDataDir(std::optional<fs::path> dir) { g_dataOverride = std::move(dir); }
void OverrideAssetsDir(std::optional<fs::path> dir) { g_assetsOverride = std::move(dir); }

PlatformKind Kind() { return g_kind.value_or(PlatformKind::Desktop); }
void OverridePlatformKind(std::optional<PlatformKind> kind) { g_kind = kind; }

std::string DeviceLocale() {
    if (g_locale) return *g_locale;
    // The environment speaks for the user on desktop Linux; SDL reads the same variables.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // "C" and "POSIX" name no language, so the search moves on to the next variable, and to
        // SDL after the last one.
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string s(v);
            // Drops the encoding: "zh_CN.UTF-8" becomes "zh_CN". Without a dot, find returns npos
            // and the whole string is kept.
            return s.substr(0, s.find('.'));
        }
    }
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        std::string out;
        if (list[0].language) {
            out = list[0].language;
            if (list[0].country) out += std::string("_") + list[0].country;
        }
        // The language and country strings belong to this list, so they are copied into out before
        // it is freed.
        SDL_free(list);
        return out;
    }
    return {};
}
void OverrideDeviceLocale(std::optional<std::string> locale) { g_locale = std::move(locale); }

bool OpenUrl(const std::string& url) {
    // Plain means a host after the scheme and no spaces, quotes or control characters that a shell or the
    // system's opener could read as more than one address.
    constexpr std::string_view kScheme = "https://";
    bool plain = url.size() > kScheme.size() && url.starts_with(kScheme) && url[kScheme.size()] != '/' &&
                 std::none_of(url.begin(), url.end(), [](char ch) {
                     // Where char is signed, bytes from 0x80 up are negative and would pass the
                     // "<= 0x20" test as control characters; the cast keeps them above it.
                     auto u = static_cast<unsigned char>(ch);
                     return u <= 0x20 || u == 0x7f || ch == '"' || ch == '\'' || ch == '`';
                 });
    if (!plain) {
        log::Error("Refusing to open a link that is not a plain https address: " + url);
        return false;
    }
    // A replacement opener runs after the check above, so it receives only addresses that passed
    // it.
    if (g_opener) return g_opener(url);
    return SDL_OpenURL(url.c_str()) == 0;
}
void SetUrlOpener(UrlOpener opener) { g_opener = std::move(opener); }

Resolution SetResolution(int width, int height, WindowMode mode) {
    if (width < 1 || height < 1) {
        log::Warning("Ignoring a window size of " + std::to_string(width) + " x " + std::to_string(height) + ".");
        return g_resolution;
    }
    Resolution r{width, height, mode};
    if (std::optional<PixelSize> desk = DesktopSize(); desk && desk->width > 0 && desk->height > 0 &&
                                                       (width > desk->width || height > desk->height)) {
        // The smaller ratio makes both sides fit: 2000 x 1000 on a 1600 x 900 display gives
        // min(0.8, 0.9) = 0.8, so 1600 x 800.
        double fit = std::min(double(desk->width) / width, double(desk->height) / height);
        // The lower bound matters for very thin windows, where a scaled side can round to 0.
        r.width = std::clamp(static_cast<int>(std::lround(width * fit)), 1, desk->width);
        r.height = std::clamp(static_cast<int>(std::lround(height * fit)), 1, desk->height);
        log::Info("The window of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than the " +
                  std::to_string(desk->width) + " x " + std::to_string(desk->height) + " display; using " +
                  std::to_string(r.width) + " x " + std::to_string(r.height) + ".");
    }
    // Stored before the setter runs, so a setter that calls CurrentResolution already sees the new
    // value.
    g_resolution = r;
    if (g_resolutionSetter) g_resolutionSetter(r);
    return r;
}
Resolution CurrentResolution() { return g_resolution; }
void SetResolutionSetter(ResolutionSetter setter) { g_resolutionSetter = std::move(setter); }

std::optional<PixelSize> DesktopSize() {
    // With neither an override nor a query there is no size, and SetResolution then applies the
    // request unshrunk.
    if (g_desktopOverride) return g_desktopOverride;
    if (g_desktopQuery) return g_desktopQuery();
    return std::nullopt;
}
void SetDesktopSizeQuery(DesktopSizeQuery query) { g_desktopQuery = std::move(query); }
void OverrideDesktopSize(std::optional<PixelSize> size) { g_desktopOverride = size; }

void RequestQuit() {
    // Logs the first request only; repeats stay quiet until the flag is cleared.
    if (!g_quitRequested) log::Info("Quit requested");
    g_quitRequested = true;
}
bool QuitRequested() { return g_quitRequested; }
void ClearQuitRequest() { g_quitRequested = false; }

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // For an empty file this insertion sets failbit on ss, not on in, so the caller gets an empty
    // string rather than nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool WriteFileAtomic(const fs::path& path, const std::string& contents, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    // The result is not checked here: if the folder is still missing, the open below fails and
    // reports it.
    fs::create_directories(path.parent_path(), ec);
    // The temporary name is this writer's own (process and write), so two writers of one file never
    // write into each other's temporary copy; the file itself is created anew, never reused.
    static unsigned long writes = 0;
    fs::path tmp = path;
    tmp += "." + std::to_string(getpid()) + "-" + std::to_string(++writes) + ".tmp";
    // O_EXCL makes the open fail if the name already exists instead of truncating that file.
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        // Reached with a valid descriptor when fdopen failed: the descriptor is still ours to
        // close and the new file ours to delete. When open itself failed, nothing was created, so
        // nothing is removed.
        if (fd >= 0) {
            close(fd);
            fs::remove(tmp, ec);
        }
        return fail("cannot open " + tmp.string() + " for writing");
    }
    size_t written = std::fwrite(contents.data(), 1, contents.size(), f);
    // Flushed to the disk before the rename, so a crash never leaves a renamed but empty file.
    bool ok = written == contents.size() && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    // fclose stands first in the expression so that it runs even after a failed write; otherwise
    // the short circuit would leak the stream. It closes fd as well, and its own failure counts as
    // a failed write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        fs::remove(tmp, ec);
        return fail("could not write all of " + tmp.string());
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return fail("cannot replace " + path.string() + ": " + ec.message());
    }
    return true;
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const fs::path& dir, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / kFileName;
    // O_CLOEXEC keeps the descriptor out of programs this process executes; an inherited copy
    // would keep the lock held after this object is gone.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return fail("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
    // LOCK_NB returns at once with EWOULDBLOCK when the lock is taken, rather than waiting for the
    // holder.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK) return fail("another process holds " + file.string());
        return fail("cannot lock " + file.string() + ": " + std::strerror(why));
    }
    // The constructor is private, so make_unique cannot reach it. From here the object owns fd.
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
    // Closing the file releases the lock; the file stays, so a later holder locks the same one.
    close(fd_);
}

}  // namespace engine::platform
