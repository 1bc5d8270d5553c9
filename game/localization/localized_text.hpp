#pragma once
// Keeps the text label on its own object showing the text of one localization key, and follows every
// language change.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/label.hpp"

namespace game {

class LocalizationManager;

class LocalizedText : public engine::ComponentT<LocalizedText> {
public:
    std::string key;

    LocalizedText() = default;
    // A copy starts unsubscribed: the original's handler is the original's.
    LocalizedText(const LocalizedText& o) : ComponentT(o), key(o.key) {}

    void Start() override;
    void OnDestroy() override;

    // Sets the label from the key in the current language.
    void UpdateText();

private:
    engine::Ref<engine::Label> label_;
    engine::Ref<LocalizationManager> manager_;
    engine::EventToken token_ = 0;
};

}  // namespace game
