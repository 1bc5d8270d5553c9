#pragma once
// The fonts labels draw with. One font file for the whole game (it must have CJK glyphs): the path in
// AURAFALL_FONT when set, else the first of a few common system fonts that exists (WenQuanYi Micro Hei
// first). Each pixel size is opened once and kept. Without any usable font, one warning is logged and
// labels draw nothing.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();

    // Null when no font can be loaded (warned once).
    TTF_Font* Font(int pixelSize);
    // The same font with an outline of that many pixels (its glyphs are 2 x outline wider and higher),
    // opened once per size and outline so the plain font's glyph cache is never flushed.
    TTF_Font* OutlinedFont(int pixelSize, int outline);
    bool Available();
    const std::filesystem::path& path();

    // Test hook: use this file instead (nullopt restores the normal search); closes open fonts.
    void OverridePath(std::optional<std::filesystem::path> path);

    static constexpr int kMaxPixelSize = 400;

private:
    FontLibrary() = default;
    void Resolve();
    void CloseAll();

    bool resolved_ = false;
    bool warned_ = false;
    std::optional<std::filesystem::path> override_;
    std::filesystem::path path_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, int>, TTF_Font*> outlined_;
};

}  // namespace engine
