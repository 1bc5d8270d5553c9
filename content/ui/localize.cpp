/*
 * Attaches a LocalizedText component to the label's own object and sets its key; the label must
 * not be null.
 */
#include "content/ui/localize.hpp"

#include "engine/core/game_object.hpp"
#include "game/localization/localized_text.hpp"

namespace content {

void Localize(engine::Label* label, const std::string& key) {
    label->gameObject()->AddComponent<game::LocalizedText>()->key = key;
}

}  // namespace content
