#pragma once
// Keeps a dropdown's option labels showing the texts of a list of keys (one per option, in order),
// rebuilt on every language change with the selection kept where it still fits.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/ui/dropdown.hpp"

namespace game {

class LocalizationManager;

class LocalizedDropdown : public engine::ComponentT<LocalizedDropdown> {
public:
    engine::Ref<engine::Dropdown> dropdown;
    std::vector<std::string> localizationKeys;

    void Start() override;

    void UpdateDropdownOptions();

private:
    engine::RuntimeOnly<engine::Ref<LocalizationManager>> manager_;
    engine::Subscription<> languageHook_;
    engine::RuntimeOnly<std::vector<std::string>> texts_;  // reused between rebuilds
};

}  // namespace game
