#pragma once
// The dropdown with which the player picks the language: index 0 English, index 1 Simplified Chinese.
// Its two labels are fixed (each language names itself), so no LocalizedDropdown rebuilds them.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/dropdown.hpp"

namespace game {

class LanguageDropDown : public engine::ComponentT<LanguageDropDown> {
public:
    engine::Ref<engine::Dropdown> languageDropdown;

    LanguageDropDown() = default;
    // A copy starts without the original's listener.
    LanguageDropDown(const LanguageDropDown& o) : ComponentT(o), languageDropdown(o.languageDropdown) {}

    void Start() override;
    void OnDestroy() override;

    // Index 0 makes "English" current, any other index "简体中文"; the choice is saved.
    void ChangeLanguage(int index);

private:
    engine::Ref<engine::Dropdown> listened_;
    engine::EventToken token_ = 0;
};

}  // namespace game
