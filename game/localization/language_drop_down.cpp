#include "game/localization/language_drop_down.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/localization/localization_manager.hpp"

namespace game {

void LanguageDropDown::Start() {
    engine::Dropdown* d = languageDropdown.Get();
    if (!d) {
        engine::log::Warning("LanguageDropDown on " + gameObject()->name() + ": no dropdown to pick the language with.");
        return;
    }
    if (!LocalizationManager::Instance)
        engine::log::Warning("LanguageDropDown: no LocalizationManager; the dropdown shows English.");
    ShowCurrentLanguage();
    // Listening only now keeps the initial selection from switching any language.
    valueHook_ = {d->onValueChanged, [this](int index) { ChangeLanguage(index); }};
}

void LanguageDropDown::OnEnable() {
    // A page kept between showings (the pause panel's) may have missed a switch made on the other page;
    // showing a stale language would also make picking the current one a no-op. The first showing is
    // left to Start.
    if (valueHook_.Active()) ShowCurrentLanguage();
}

void LanguageDropDown::ShowCurrentLanguage() {
    engine::Dropdown* d = languageDropdown.Get();
    if (!d) return;
    LocalizationManager* m = LocalizationManager::Instance.Get();
    d->SetValueWithoutNotify(m && m->currentLanguage != LocalizationManager::kEnglish ? 1 : 0);
    d->RefreshShownValue();
}

void LanguageDropDown::ChangeLanguage(int index) {
    LocalizationManager* m = LocalizationManager::Instance.Get();
    if (!m) {
        engine::log::Warning("LanguageDropDown: no LocalizationManager; the language stays as it is.");
        return;
    }
    m->SetLanguage(index == 0 ? LocalizationManager::kEnglish : LocalizationManager::kSimplifiedChinese, true);
}

}  // namespace game
