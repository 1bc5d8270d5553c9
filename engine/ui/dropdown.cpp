/*
 * Holds the options and the chosen index, and builds the open list from ordinary UI objects each
 * time Show runs. The list object lives under the root canvas, not under the dropdown, so Hide has
 * to remove it explicitly, on disable and destroy too. Item and blocker buttons report back
 * through a Ref to the dropdown. The index is clamped whenever it is set, and the caption is
 * refreshed after every change to the options or the index.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

int Dropdown::Clamp(int index) const {
    if (options_.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // The index stays as it was; after an empty list it is 0, so the caption shows the first
    // option added.
    RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    // Clamping comes before the comparison: with three options and index 2 selected, SetValue(9)
    // becomes 2 and raises nothing.
    int v = Clamp(index);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    onValueChanged.Raise(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamp(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Label* caption = captionText.Get();
    if (!caption) return;
    caption->SetText(options_.empty() ? std::string() : options_[size_t(Clamp(value_))]);
}

void Dropdown::OnPointerClick(const PointerData& d) {
    if (d.cancelled || !interactable) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !interactable || options_.empty()) return;
    auto* self = gameObject()->GetComponent<RectTransform>();
    Canvas* canvas = self ? self->rootCanvas() : nullptr;
    if (!canvas) return;
    GameObject* root = canvas->gameObject();
    UIRect r = self->rect();
    UISystem* ui = UISystem::Get();
    RectFrame rootFrame = canvas->RootFrame(ui ? ui->ScreenSize() : Vec2{1920, 1080});
    // Rects already include the canvas scale, while sizes and anchored positions set below are
    // inherited by children that get scaled again, so the scale is divided out. A zero scale
    // yields 0 instead of a division by zero.
    auto unscale = [](float v, float s) { return s != 0.f ? v / s : 0.f; };
    Vec2 at{unscale(r.x - rootFrame.rect.x, rootFrame.scale.x), unscale(r.y - rootFrame.rect.y, rootFrame.scale.y)};
    float width = unscale(r.width, rootFrame.scale.x);
    float rowHeight = itemHeight > 0.f ? itemHeight : unscale(r.height, rootFrame.scale.y);
    float textSize = fontSize > 0.f ? fontSize : (captionText ? captionText->fontSize() : rowHeight * 0.5f);

    // Last child of the canvas object: drawn over everything else in the canvas.
    RectTransform* list = RectTransform::CreateObject(gameObject()->name() + " List", root);
    // Filling the canvas makes the panel's bottom-left anchor coincide with the canvas corner that
    // the dropdown's position was measured from.
    list->Stretch();
    list_ = list->gameObject();
    Ref<Dropdown> me(this);

    // Created before the panel, so it draws beneath it and the pointer reaches the items first.
    // Its clear image still catches clicks because raycastTarget defaults to true.
    RectTransform* blocker = RectTransform::CreateObject("Blocker", list->gameObject());
    blocker->Stretch();
    blocker->gameObject()->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->gameObject()->AddComponent<Button>()->onClick.Subscribe([me] {
        if (Dropdown* d = me.Get()) d->Hide();
    });

    RectTransform* panel = RectTransform::CreateObject("Options", list->gameObject());
    panel->anchorMin = panel->anchorMax = {0, 0};
    panel->sizeDelta = {width, rowHeight * float(options_.size())};
    // Below the dropdown, unless the list would run off the bottom of the screen: then above it.
    if (at.y - panel->sizeDelta.y < 0.f) {
        panel->pivot = {0, 0};
        panel->SetAnchoredPosition({at.x, at.y + unscale(r.height, rootFrame.scale.y)});
    } else {
        panel->pivot = {0, 1};
        panel->SetAnchoredPosition(at);
    }
    panel->gameObject()->AddComponent<Image>()->SetColor(listColor);

    for (size_t i = 0; i < options_.size(); ++i) {
        RectTransform* item = RectTransform::CreateObject("Item " + std::to_string(i), panel->gameObject());
        item->anchorMin = item->anchorMax = item->pivot = {0, 1};
        item->sizeDelta = {width, rowHeight};
        // Rows hang from the panel's top-left corner: with a height of 30, row 2 sits at y = -60.
        item->SetAnchoredPosition({0, -rowHeight * float(i)});
        auto* bg = item->gameObject()->AddComponent<Image>();
        bg->SetColor(int(i) == value_ ? selectedItemColor : itemColor);
        auto* button = item->gameObject()->AddComponent<Button>();
        button->targetGraphic = bg;
        // Copied into the handler by value, so each row keeps its own number after the loop moves
        // on.
        int index = static_cast<int>(i);
        button->onClick.Subscribe([me, index] {
            if (Dropdown* d = me.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        RectTransform* textRect = RectTransform::CreateObject("Label", item->gameObject());
        textRect->Stretch({textSize * 0.5f, 0}, {textSize * 0.5f, 0});
        auto* label = textRect->gameObject()->AddComponent<Label>();
        label->SetText(options_[i]);
        label->SetFontSize(textSize);
        label->SetColor(itemTextColor);
        label->alignment = TextAlignment::Left;
        label->wordWrap = false;
    }
}

void Dropdown::Hide() {
    GameObject* list = list_.Get();
    // Cleared before the object is torn down, so IsExpanded is false at once and a repeated Hide
    // returns early.
    list_ = nullptr;
    if (!list) return;
    list->SetActive(false);
    World::Current().Destroy(list);
}

void Dropdown::OnDisable() { Hide(); }
void Dropdown::OnDestroy() { Hide(); }

}  // namespace engine
