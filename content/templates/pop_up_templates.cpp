#include "content/templates/pop_up_templates.hpp"

#include <string>

#include "content/art/element_art.hpp"
#include "content/templates/element_effects.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/names.hpp"
#include "game/popups/damage_pop_up.hpp"
#include "game/popups/element_interaction_pop_up.hpp"
#include "game/popups/heal_pop_up.hpp"

namespace content {
namespace {

using engine::Color;

// Above the world's sprites, below the screen UI (world canvases always draw first).
constexpr int kPopUpSortOrder = 50;
constexpr float kWorldUnitsPerCanvasUnit = 0.01f;  // 100 canvas units to a world unit
// A black ring round the glyphs, about 4 pixels at 720 lines: it stands at 4.5:1 or more on the meadow,
// the sand path and the white bursts whatever the text's own colour.
constexpr float kOutlineWidth = 7.f;

// A template object with a world-space canvas and the label it draws over its whole rect. One object,
// not a canvas with a child for its label: a fight switches hundreds of these on and off a second,
// each the copy its pool handed back longest ago, so every object of the tree costs its lines from memory.
engine::Label* TextCanvas(engine::World& w, const std::string& name, const std::string& tag, engine::Vec2 size,
                          float fontSize, Color color) {
    engine::GameObject* root = w.CreateTemplate(name);
    root->SetTag(tag);
    const int ui = w.NameToLayer(game::names::kUILayer);
    if (ui >= 0) root->SetLayer(ui);
    root->AddComponent<engine::RectTransform>()->sizeDelta = size;
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->mode = engine::CanvasMode::WorldSpace;
    canvas->sortOrder = kPopUpSortOrder;
    canvas->worldUnitsPerCanvasUnit = kWorldUnitsPerCanvasUnit;

    auto* label = root->AddComponent<engine::Label>();
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->wordWrap = false;
    label->raycastTarget = false;
    label->outlineWidth = kOutlineWidth;
    label->outlineColor = Color{0, 0, 0, 1};
    return label;
}

}  // namespace

engine::GameObject* BuildDamagePopUpTemplate(engine::World& w) {
    engine::Label* label = TextCanvas(w, game::names::kDamageTextPool, game::names::kDamageTextPool, {320, 90}, 54, Color::White());
    engine::GameObject* root = label->gameObject();
    auto* pop = root->AddComponent<game::DamagePopUp>();
    pop->damageText = label;
    // One hue per element, bright enough to read over the ground and each other.
    element_art::AuthorElementColors(*pop);
    return root;
}

engine::GameObject* BuildElementInteractionPopUpTemplate(engine::World& w) {
    engine::Label* label = TextCanvas(w, game::names::kInteractionTextPool, game::names::kInteractionTextPool, {420, 90}, 46, Color::White());
    engine::GameObject* root = label->gameObject();
    auto* pop = root->AddComponent<game::ElementInteractionPopUp>();
    pop->interactionText = label;
    pop->UseReactionTable(ElementEffectsTable::Shipped().reactions);  // label keys and colours
    return root;
}

engine::GameObject* BuildHealPopUpTemplate(engine::World& w) {
    engine::Label* label = TextCanvas(w, "HealText", "Untagged", {320, 90}, 50, Color::Hex(0x6dff8a));
    engine::GameObject* root = label->gameObject();
    root->AddComponent<game::HealPopUp>()->healAmountText = label;
    return root;
}

}  // namespace content
