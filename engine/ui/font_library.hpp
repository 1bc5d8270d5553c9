#pragma once
// The fonts labels draw with. One font file for the whole game (it must have CJK glyphs): the path in
// AURAFALL_FONT when set, else the first of a few common system fonts that exists (WenQuanYi Micro Hei
// first). Each pixel size is opened once and kept. Without any usable font, one warning is logged and
// labels draw nothing.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();

    // Null when no font can be loaded (warned once).
    TTF_Font* Font(int pixelSize);
    bool Available();
    const std::filesystem::path& path();

    // Test hook: use this file instead (nullopt restores the normal search); closes open fonts.
    void OverridePath(std::optional<std::filesystem::path> path);

    static constexpr int kMaxPixelSize = 400;
    // Moves on whenever the open fonts are closed, so what was made from them can be let go.
    int generation() const { return generation_; }

private:
    FontLibrary() = default;
    void Resolve();
    void CloseAll();

    bool resolved_ = false;
    bool warned_ = false;
    int generation_ = 0;
    std::optional<std::filesystem::path> override_;
    std::filesystem::path path_;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace engine
