#pragma once
// Keeps the text label on its own object showing the text of one localization key, and follows every
// language change.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/ui/label.hpp"

namespace game {

class LocalizationManager;

class LocalizedText : public engine::ComponentT<LocalizedText> {
public:
    std::string key;

    void Start() override;

    // Sets the label from the key in the current language.
    void UpdateText();

private:
    engine::RuntimeOnly<engine::Ref<engine::Label>> label_;
    engine::RuntimeOnly<engine::Ref<LocalizationManager>> manager_;
    engine::Subscription<> languageHook_;
};

}  // namespace game
