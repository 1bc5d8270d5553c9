#include "game/localization/localized_dropdown.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"

namespace game {

void LocalizedDropdown::Start() {
    manager_ = LocalizationManager::Instance;
    if (manager_) languageHook_ = {manager_->OnLanguageChanged, [this] { UpdateDropdownOptions(); }};
    UpdateDropdownOptions();
}

void LocalizedDropdown::UpdateDropdownOptions() {
    engine::Dropdown* d = dropdown.Get();
    if (!d) {
        engine::log::Warning("LocalizedDropdown on " + gameObject()->name() + ": no dropdown to localize.");
        return;
    }
    const int selected = d->value();
    d->ClearOptions();
    texts_.clear();
    LocalizationManager* m = manager_.Get();
    for (const std::string& key : localizationKeys)
        texts_.push_back(m ? m->GetLocalizedValue(key) : LocalizationManager::kNotFound);
    d->AddOptions(texts_);
    // New labels are not a choice: the kept index goes back without telling the dropdown's listeners,
    // which would otherwise apply and save their option again (a display mode, a language).
    d->SetValueWithoutNotify(selected < static_cast<int>(texts_.size()) ? selected : 0);
    d->RefreshShownValue();
}

}  // namespace game
