#pragma once
// Keeps a dropdown's option labels showing the texts of a list of keys (one per option, in order),
// rebuilt on every language change with the selection kept where it still fits.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/dropdown.hpp"

namespace game {

class LocalizationManager;

class LocalizedDropdown : public engine::ComponentT<LocalizedDropdown> {
public:
    engine::Ref<engine::Dropdown> dropdown;
    std::vector<std::string> localizationKeys;

    LocalizedDropdown() = default;
    // A copy starts unsubscribed: the original's handler is the original's.
    LocalizedDropdown(const LocalizedDropdown& o) : ComponentT(o), dropdown(o.dropdown), localizationKeys(o.localizationKeys) {}

    void Start() override;
    void OnDestroy() override;

    void UpdateDropdownOptions();

private:
    engine::Ref<LocalizationManager> manager_;
    engine::EventToken token_ = 0;
    std::vector<std::string> texts_;  // reused between rebuilds
};

}  // namespace game
