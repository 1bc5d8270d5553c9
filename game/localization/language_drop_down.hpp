#pragma once
// The dropdown with which the player picks the language: index 0 English, index 1 Simplified Chinese.
// Its two labels are fixed (each language names itself), so no LocalizedDropdown rebuilds them. Each
// showing selects the language that is current then.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/dropdown.hpp"

namespace game {

class LanguageDropDown : public engine::ComponentT<LanguageDropDown> {
public:
    engine::Ref<engine::Dropdown> languageDropdown;

    void OnEnable() override;
    void Start() override;

    // Index 0 makes "English" current, any other index "简体中文"; the choice is saved.
    void ChangeLanguage(int index);

private:
    // Selects the current language without reporting a change.
    void ShowCurrentLanguage();
    engine::Subscription<int> valueHook_;
};

}  // namespace game
