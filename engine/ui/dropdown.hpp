#pragma once
// A dropdown: a list of option strings and the selected index, shown in its caption label. A click
// opens a list of the options below it (above it when there is no room below; on top of everything in
// its canvas, with an invisible blocker behind it); picking an option selects it and closes the list,
// a click anywhere else closes it. Indices out of range are clamped to the options (0 when there
// are none). Setting the value raises onValueChanged only when the index changes;
// SetValueWithoutNotify never raises it. ClearOptions resets the index to 0 without notifying.
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/runtime_only.hpp"

namespace engine {

class Dropdown : public ComponentT<Dropdown>, public IPointerHandler {
public:

    Ref<Label> captionText;
    bool interactable = true;
    // The open list's look; itemHeight and fontSize 0 take the dropdown's height and the caption's size.
    float itemHeight = 0.f;
    float fontSize = 0.f;
    Color listColor{0.12f, 0.13f, 0.17f, 0.96f};
    Color itemColor{0.2f, 0.22f, 0.28f, 1.f};
    Color selectedItemColor{0.33f, 0.38f, 0.5f, 1.f};
    Color itemTextColor = Color::White();
    RuntimeOnly<Event<int>> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    void SetOptions(std::vector<std::string> options);

    int value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the selected option's text in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's object (none when closed), for tests and styling.
    GameObject* listObject() const { return list_.Get(); }

    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerData&) override;

private:
    int Clamp(int index) const;
    std::vector<std::string> options_;
    int value_ = 0;
    RuntimeOnly<Ref<GameObject>> list_;
};

}  // namespace engine
