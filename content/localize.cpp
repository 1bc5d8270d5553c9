/*
 * Shows the key itself as the label's text, without a lookup.
 */
#include "content/localize.hpp"

namespace content {

void Localize(engine::Label* label, const std::string& key) { label->SetText(key); }

}  // namespace content
