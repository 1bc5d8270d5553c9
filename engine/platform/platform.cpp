#include "engine/platform/platform.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
DisplayModeSetter g_displaySetter;
DisplayMode g_displayMode = DisplayMode::Windowed;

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
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string s(v);
            return s.substr(0, s.find('.'));
        }
    }
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        std::string out;
        if (list[0].language) {
            out = list[0].language;
            if (list[0].country) out += std::string("_") + list[0].country;
        }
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
                     auto u = static_cast<unsigned char>(ch);
                     return u <= 0x20 || u == 0x7f || ch == '"' || ch == '\'' || ch == '`';
                 });
    if (!plain) {
        log::Error("Refusing to open a link that is not a plain https address: " + url);
        return false;
    }
    if (g_opener) return g_opener(url);
    return SDL_OpenURL(url.c_str()) == 0;
}
void SetUrlOpener(UrlOpener opener) { g_opener = std::move(opener); }

void SetDisplayMode(DisplayMode mode) {
    g_displayMode = mode;
    if (g_displaySetter) g_displaySetter(mode);
}
DisplayMode CurrentDisplayMode() { return g_displayMode; }
void SetDisplayModeSetter(DisplayModeSetter setter) { g_displaySetter = std::move(setter); }

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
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
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail("cannot open " + tmp.string() + " for writing");
    size_t written = std::fwrite(contents.data(), 1, contents.size(), f);
    // Flushed to the disk before the rename, so a crash never leaves a renamed but empty file.
    bool ok = written == contents.size() && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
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

}  // namespace engine::platform
