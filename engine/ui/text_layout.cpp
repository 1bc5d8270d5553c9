#include "engine/ui/text_layout.hpp"

#include <string>

namespace engine {
namespace {

struct Glyph {
    char32_t cp;
    size_t run, begin, end;
};

// Decodes one UTF-8 sequence at i (invalid bytes read as single code points so nothing is lost).
char32_t Decode(std::string_view s, size_t i, size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is read as one byte, which keeps the reads below
    // in bounds.
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    len = size_t(n);
    return cp;
}

bool IsClosingPunct(char32_t cp) {
    switch (cp) {
        case U'」': case U'』': case U'）': case U'。': case U'，': case U'、': case U'！': case U'？':
        case U'：': case U'；': case U'》': case U'〉': case U'】': case U'…': case U'.': case U',':
        case U'!': case U'?': case U')': case U':': case U';': case U'%': case U'％':
            return true;
        default:
            return false;
    }
}

// The full-width stops and commas may hang past the line's end: the glyph before them then keeps its
// line instead of moving down with them and leaving a lone "围。" on a line of its own. Brackets do not.
bool HangsAtLineEnd(char32_t cp) {
    switch (cp) {
        case U'。': case U'，': case U'、': case U'！': case U'？': case U'：': case U'；':
            return true;
        default:
            return false;
    }
}

bool IsOpeningPunct(char32_t cp) {
    switch (cp) {
        case U'「': case U'『': case U'（': case U'《': case U'〈': case U'【': case U'(':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsCjkCodePoint(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, float maxWidth, const MeasureText& measure) {
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        std::string_view s = runs[r].text;
        for (size_t i = 0; i < s.size();) {
            size_t len = 1;
            char32_t cp = Decode(s, i, len);
            glyphs.push_back({cp, r, i, i + len});
            i += len;
        }
    }
    // Width of glyphs [a, b): measured per run so coloured spans inside a word add up.
    auto width = [&](size_t a, size_t b) {
        float w = 0;
        while (a < b) {
            size_t r = glyphs[a].run, e = a;
            while (e < b && glyphs[e].run == r) ++e;
            w += measure(std::string_view(runs[r].text).substr(glyphs[a].begin, glyphs[e - 1].end - glyphs[a].begin));
            a = e;
        }
        return w;
    };
    auto trimmedEnd = [&](size_t a, size_t b) {
        while (b > a && glyphs[b - 1].cp == U' ') --b;
        return b;
    };
    // The end of what must fit: the closing marks that may hang are left out (never the whole unit).
    auto fittingEnd = [&](size_t a, size_t b) {
        b = trimmedEnd(a, b);
        while (b > a + 1 && HangsAtLineEnd(glyphs[b - 1].cp)) --b;
        return b;
    };
    // May the line break between glyph i-1 and glyph i?
    auto breakBefore = [&](size_t i) {
        char32_t prev = glyphs[i - 1].cp, cur = glyphs[i].cp;
        if (IsClosingPunct(cur) || IsOpeningPunct(prev)) return false;
        if (prev == U' ') return cur != U' ';
        return IsCjkCodePoint(prev) || IsCjkCodePoint(cur) || IsOpeningPunct(cur);
    };

    std::vector<TextLine> lines;
    auto emit = [&](size_t a, size_t b) {
        TextLine line;
        size_t e = trimmedEnd(a, b);
        line.width = width(a, e);
        for (size_t i = a; i < e;) {
            size_t r = glyphs[i].run, j = i;
            while (j < e && glyphs[j].run == r) ++j;
            line.pieces.push_back({r, glyphs[i].begin, glyphs[j - 1].end});
            i = j;
        }
        lines.push_back(std::move(line));
    };

    size_t lineStart = 0, i = 0;
    while (i <= glyphs.size()) {
        // The next unbreakable unit [i, u).
        if (i == glyphs.size()) {
            emit(lineStart, i);
            break;
        }
        if (glyphs[i].cp == U'\n') {
            emit(lineStart, i);
            lineStart = ++i;
            if (i == glyphs.size()) {
                emit(i, i);
                break;
            }
            continue;
        }
        size_t u = i + 1;
        while (u < glyphs.size() && glyphs[u].cp != U'\n' && !breakBefore(u)) ++u;
        if (maxWidth > 0 && width(lineStart, fittingEnd(lineStart, u)) > maxWidth) {
            if (i > lineStart) {
                emit(lineStart, i);  // the unit goes to the next line
                lineStart = i;
                continue;
            }
            // A unit wider than the line on its own: break it per character.
            size_t cut = i + 1;
            while (cut < u && width(i, trimmedEnd(i, cut + 1)) <= maxWidth) ++cut;
            if (cut < u) {
                emit(i, cut);
                lineStart = i = cut;
                continue;
            }
        }
        i = u;
    }
    return lines;
}

}  // namespace engine
