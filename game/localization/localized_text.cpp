/*
 * Looks up the label and the language service once, writes the key's text, and writes it again
 * after each table load.
 */
#include "game/localization/localized_text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"

namespace game {

void LocalizedText::Start() {
    label_ = gameObject()->GetComponent<engine::Label>();
    if (!label_) engine::log::Warning("LocalizedText \"" + key + "\": no label on " + gameObject()->name() + ".");
    manager_ = LocalizationManager::Instance;
    if (!manager_) {
        engine::log::Warning("LocalizedText \"" + key + "\": no LocalizationManager; the label keeps its text.");
        return;
    }
    UpdateText();
    languageHook_ = {manager_->OnLanguageChanged, [this] { UpdateText(); }};
}

void LocalizedText::UpdateText() {
    auto* m = manager_.Get();
    auto* label = label_.Get();
    // While a table is still loading, or when it lacks the key, the lookup returns the not-found
    // text and the label shows that.
    if (m && label) label->SetText(m->GetLocalizedValue(key));
}

}  // namespace game
