#pragma once
// Gives an authored label its localization key: the label shows the key's text in the current
// language and follows every language change.
#include <string>

#include "engine/ui/label.hpp"

namespace content {

void Localize(engine::Label* label, const std::string& key);

}  // namespace content
