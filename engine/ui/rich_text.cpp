/*
 * Splits marked-up text in one pass from left to right. Plain characters gather in a buffer while
 * a stack holds the open colours, the innermost on top; each accepted tag first flushes the buffer
 * as a run and then changes the stack.
 */
#include "engine/ui/rich_text.hpp"

namespace engine {
namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "<color=#RRGGBB>" at pos: the colour and the tag's length, or nothing.
std::optional<Color> ParseOpenTag(std::string_view text, size_t pos, size_t& length) {
    if (text.substr(pos, kOpen.size()) != kOpen) return std::nullopt;
    size_t hex = pos + kOpen.size();
    // Six digits and the '>' must fit, and the '>' must stand right after them, so shorter or
    // longer colour values are rejected.
    if (hex + 7 > text.size() || text[hex + 6] != '>') return std::nullopt;
    uint32_t rgb = 0;
    for (size_t i = 0; i < 6; ++i) {
        int d = HexDigit(text[hex + i]);
        if (d < 0) return std::nullopt;
        rgb = rgb * 16 + uint32_t(d);
    }
    length = kOpen.size() + 7;
    return Color::Hex(rgb);
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        std::optional<Color> c;
        if (!stack.empty()) c = stack.back();
        // Two neighbouring spans of the same colour, holding "a" and "b", come out as one run
        // "ab".
        if (!runs.empty() && runs.back().color == c) runs.back().text += current;
        else runs.push_back({std::move(current), c});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t len = 0;
            if (auto c = ParseOpenTag(text, i, len)) {
                // Flush before the push, since flush takes its colour from the top of the stack.
                flush();
                stack.push_back(*c);
                i += len;
                continue;
            }
            // With no colour open, the closing tag falls through and is copied as text.
            if (!stack.empty() && text.substr(i, kClose.size()) == kClose) {
                flush();
                stack.pop_back();
                i += kClose.size();
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

}  // namespace engine
