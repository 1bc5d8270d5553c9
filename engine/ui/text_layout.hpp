#pragma once
// Line breaking for labels. Latin text breaks after spaces; CJK text may break between any two
// characters, except that closing punctuation (」 。 ， ！ ...) never starts a line and opening
// punctuation (「 『 （ ...) never ends one. Full-width stops and commas (。 ， 、 ！ ？ ： ；) hang past the line's
// end rather than pull the glyph before them down to the next line. A word wider than the line is broken per character.
// "\n" always breaks. Widths come from a measuring function so the rules are testable without a font.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.hpp"

namespace engine {

struct TextPiece {
    size_t run = 0;    // index into the runs
    size_t begin = 0;  // byte range within that run's text
    size_t end = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;  // without trailing spaces
};

using MeasureText = std::function<float(std::string_view)>;

// maxWidth <= 0 means no wrapping (only "\n" breaks).
std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, float maxWidth, const MeasureText& measure);

// True for code points that may break on either side (CJK ideographs, kana, hangul, full-width forms).
bool IsCjkCodePoint(char32_t cp);

}  // namespace engine
