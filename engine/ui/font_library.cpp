/*
 * Finds one font file and hands out open SDL_ttf fonts from it, plain ones keyed by pixel size and
 * outlined ones by size and outline. The file is searched for on the first request and the answer
 * is kept until OverridePath resets it. SDL_ttf starts only when a font is first opened. The
 * library owns the fonts it returns, so callers must not close them.
 */
#include "engine/ui/font_library.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <SDL_ttf.h>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Fonts with CJK glyphs first: the game's Chinese texts need them.
const char* const kSearchPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The error_code overload reports a failed lookup as false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() { CloseAll(); }

// Null entries stand for sizes that failed to open. Pointers handed out earlier dangle after this
// call.
void FontLibrary::CloseAll() {
    // Fonts must close before TTF_Quit; the library lives until exit, after every label.
    for (auto& [size, font] : fonts_)
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    fonts_.clear();
    for (auto& [key, font] : outlined_)
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    outlined_.clear();
}

// Open fonts belong to the old file, so they go first. Clearing both flags makes the next request
// search again and lets a failure of the new path log its own warning.
void FontLibrary::OverridePath(std::optional<std::filesystem::path> path) {
    CloseAll();
    override_ = std::move(path);
    resolved_ = false;
    warned_ = false;
}

// An override is the sole candidate: if it is no file, path_ stays empty and the system fonts are
// not tried. A candidate wins by existing, so one that later fails to open is not replaced by the
// next.
void FontLibrary::Resolve() {
    if (resolved_) return;
    resolved_ = true;
    path_.clear();
    std::vector<std::filesystem::path> candidates;
    if (override_) {
        candidates.push_back(*override_);
    } else {
        if (const char* env = std::getenv("AURAFALL_FONT"); env && *env) {
            if (IsFile(env)) candidates.push_back(env);
            else log::Warning(std::string("AURAFALL_FONT names no readable file: ") + env + "; searching the system fonts");
        }
        for (const char* p : kSearchPaths) candidates.push_back(p);
    }
    for (auto& c : candidates)
        if (IsFile(c)) {
            path_ = c;
            return;
        }
}

const std::filesystem::path& FontLibrary::path() {
    Resolve();
    return path_;
}

bool FontLibrary::Available() { return Font(16) != nullptr; }

TTF_Font* FontLibrary::Font(int pixelSize) {
    Resolve();
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > kMaxPixelSize) pixelSize = kMaxPixelSize;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (!path_.empty()) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            if (!warned_) log::Warning(std::string("SDL_ttf could not start: ") + TTF_GetError() + "; labels draw no text");
            warned_ = true;
            // Returns without storing an entry, so the next request tries to start SDL_ttf again.
            return nullptr;
        }
        font = TTF_OpenFont(path_.string().c_str(), pixelSize);
        if (!font && !warned_) {
            log::Warning("Font '" + path_.string() + "' could not be opened (" + TTF_GetError() + "); labels draw no text");
            warned_ = true;
        }
    } else if (!warned_) {
        log::Warning("No font found (set AURAFALL_FONT or install fonts-wqy-microhei); labels draw no text");
        warned_ = true;
    }
    fonts_[pixelSize] = font;  // a failed size is remembered too, so it is not retried every frame
    return font;
}

TTF_Font* FontLibrary::OutlinedFont(int pixelSize, int outline) {
    // This call also resolves the path, starts SDL_ttf and opens the plain size, all of which the
    // open below relies on.
    if (!Font(pixelSize)) return nullptr;  // no font at all (warned there)
    // The same limits as in Font, so a request for 500 shares the entry for 400.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 1, 64);
    const std::pair<int, int> key{pixelSize, outline};
    if (auto it = outlined_.find(key); it != outlined_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.string().c_str(), pixelSize);
    if (font) TTF_SetFontOutline(font, outline);
    outlined_[key] = font;  // a failure is remembered: such text draws without its ring
    return font;
}

}  // namespace engine
