// Rich-text parsing and line breaking (measured with a fixed width per character, no font needed).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/rich_text.hpp"
#include "engine/ui/text_layout.hpp"

namespace {

using engine::Color;
using engine::TextRun;

// An empty optional stands for text outside every colour span, which keeps "no colour given"
// distinct from a colour written in a tag.
const std::optional<Color> kBase = std::nullopt;

// Runs are compared whole, text and colour together, so a wrong split fails as surely as a wrong
// colour. Neighbouring text of one colour must come back as a single run: an empty span between
// "a" and "b" gives "ab", not two runs.
TEST(RichText, ParsesColourSpansIntoRuns) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<TextRun> runs;
    };
    const Color cream = Color::Hex(0xFFF6DD), red = Color::Hex(0xFF0000), blue = Color::Hex(0x0000FF);
    // A tag that does not parse stays in the text and opens no span, so the closing tag after it
    // has nothing to close and stays as well.
    const Case cases[] = {
        {"plain", "Lv.7", {{"Lv.7", kBase}}},
        {"bonus span", "120 + <color=#FFF6DD>30</color>", {{"120 + ", kBase}, {"30", cream}}},
        {"text after the span", "5% + <color=#FFF6DD>2%</color> crit", {{"5% + ", kBase}, {"2%", cream}, {" crit", kBase}}},
        {"lower-case hex", "<color=#fff6dd>x</color>", {{"x", cream}}},
        {"nested spans", "<color=#FF0000>a<color=#0000FF>b</color>c</color>", {{"a", red}, {"b", blue}, {"c", red}}},
        {"unclosed tag colours the rest", "x<color=#FF0000>y z", {{"x", kBase}, {"y z", red}}},
        {"bad hex is kept as text", "<color=#GG0000>z</color>", {{"<color=#GG0000>z</color>", kBase}}},
        {"short hex is kept as text", "<color=#FFF>z", {{"<color=#FFF>z", kBase}}},
        {"stray closing tag is kept", "a</color>b", {{"a</color>b", kBase}}},
        {"other tags are text", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
        {"CJK inside a span", "攻击 + <color=#FFF6DD>「12」</color>", {{"攻击 + ", kBase}, {"「12」", cream}}},
        {"empty span leaves no run", "a<color=#FF0000></color>b", {{"ab", kBase}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ParseRichText(c.text), c.runs) << c.name;
}

// Every code point is 10 units wide.
float Measure(std::string_view s) {
    float w = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts code points, so the
    // three bytes of "你" add 10 once.
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) w += 10;
    return w;
}

std::vector<std::string> Lines(const std::string& text, float width) {
    // Pieces name their run by index and byte range, so the runs must stay at hand while the lines
    // are put back together.
    std::vector<TextRun> runs = engine::ParseRichText(text);
    std::vector<std::string> out;
    for (const engine::TextLine& l : engine::BreakLines(runs, width, Measure)) {
        std::string s;
        // A space dropped at a break lies in no piece and so is missing from the rebuilt line.
        // Colours are lost here; these cases check text alone.
        for (const engine::TextPiece& p : l.pieces) s += runs[p.run].text.substr(p.begin, p.end - p.begin);
        out.push_back(s);
    }
    return out;
}

TEST(LineBreaking, WrapsLatinAtSpacesAndCjkPerCharacter) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // A line may fill its width exactly: "hello world" is 11 characters, 110 units. The
    // 18-character Chinese sentence fits 170 because only its full stop hangs over; at 160 the
    // last character no longer fits and takes the stop down with it. In "说好。」再见" at 30, the
    // bracket may neither hang nor start a line, so "好。」" moves down together.
    const Case cases[] = {
        {"fits", "Play", 100, {"Play"}},
        {"breaks after a space, dropping it", "hello world foo", 110, {"hello world", "foo"}},
        {"word moves to the next line", "hello world", 80, {"hello", "world"}},
        {"long word split per character", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"CJK per character", "你好世界和平", 40, {"你好世界", "和平"}},
        {"closing bracket never starts a line", "「开始游戏」", 40, {"「开始游", "戏」"}},
        {"opening bracket never ends a line", "ab「开始」", 30, {"ab", "「开", "始」"}},
        {"CJK comma hangs with its character", "你好，世界", 20, {"你好，", "世界"}},
        {"a full stop hangs instead of taking the glyph before it down", "每级扩大20%吸取宝石与金币的范围。", 170,
         {"每级扩大20%吸取宝石与金币的范围。"}},
        {"the full stop never starts a line", "每级扩大20%吸取宝石与金币的范围。", 160,
         {"每级扩大20%吸取宝石与金币的范", "围。"}},
        {"a closing bracket does not hang", "说好。」再见", 30, {"说", "好。」", "再见"}},
        {"ASCII punctuation does not hang", "ab cd.", 50, {"ab", "cd."}},
        {"mixed Latin and CJK", "Lv.7 等级提升", 60, {"Lv.7 等", "级提升"}},
        {"newline always breaks", "a\nb", 0, {"a", "b"}},
        {"trailing newline gives an empty line", "a\n", 0, {"a", ""}},
        {"no wrapping when width is 0", "a long line of text", 0, {"a long line of text"}},
        {"spans inside a word stay in it", "ab<color=#FF0000>cd</color> ef", 40, {"abcd", "ef"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.name;
}

TEST(LineBreaking, LineWidthsLeaveOutTrailingSpacesAndPiecesKeepTheirRun) {
    std::vector<TextRun> runs = engine::ParseRichText("ab <color=#FF0000>cd</color>");
    auto lines = engine::BreakLines(runs, 1000, Measure);
    // Stops the test before lines[0] is read from an empty result.
    ASSERT_EQ(lines.size(), 1u);
    // The space ending the first run is inside the line, so it counts: 20 + 10 + 20.
    EXPECT_FLOAT_EQ(lines[0].width, 50.f);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    EXPECT_EQ(lines[0].pieces[1].run, 1u);

    lines = engine::BreakLines(engine::ParseRichText("ab   cd"), 40, Measure);
    ASSERT_EQ(lines.size(), 2u);
    // With its three spaces the first line would measure 50, over the limit of 40.
    EXPECT_FLOAT_EQ(lines[0].width, 20.f) << "the spaces at the break take no room";
}

}  // namespace
