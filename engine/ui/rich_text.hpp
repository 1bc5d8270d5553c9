#pragma once
// The rich-text markup labels understand: <color=#RRGGBB> ... </color>, nestable. An unclosed tag
// colours the rest of the text; a tag that does not parse (bad hex, wrong length) and a stray
// </color> are kept as literal text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's own colour
    bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs of one colour (adjacent runs of the same colour are merged; empty
// runs are dropped).
std::vector<TextRun> ParseRichText(std::string_view text);

}  // namespace engine
