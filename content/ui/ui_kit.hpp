#pragma once
// Small builders for authored UI: canvases, panels, labels, bars and buttons placed by anchor. They only
// create objects and set fields; behaviour stays in the components.
#include <string>

#include "engine/core/binding.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"

namespace content::ui {

// Anchor points of the parent rect.
inline constexpr engine::Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCenter{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

// The game's UI palette.
namespace palette {
inline constexpr engine::Color kPanel{0.08f, 0.09f, 0.14f, 0.92f};
inline constexpr engine::Color kPanelEdge{0.45f, 0.52f, 0.78f, 1};
inline constexpr engine::Color kDim{0.02f, 0.02f, 0.05f, 0.62f};
inline constexpr engine::Color kText{0.95f, 0.96f, 1, 1};
inline constexpr engine::Color kSubtle{0.70f, 0.74f, 0.86f, 1};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.36f, 1};
inline constexpr engine::Color kButton{0.22f, 0.30f, 0.58f, 1};
inline constexpr engine::Color kHealth{0.86f, 0.22f, 0.30f, 1};
inline constexpr engine::Color kHealthTrail{1.0f, 0.78f, 0.62f, 1};
inline constexpr engine::Color kExp{0.35f, 0.82f, 0.98f, 1};
inline constexpr engine::Color kBarBack{0.05f, 0.05f, 0.09f, 0.85f};
inline constexpr engine::Color kHudPlate{0.03f, 0.04f, 0.08f, 0.62f};  // behind heads-up texts
}  // namespace palette

engine::GameObject* Canvas(engine::World& w, const std::string& name, int sortOrder, engine::GameObject* parent = nullptr);
// A UI object with a rect placed at an anchor of its parent (anchor = pivot).
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                         engine::Vec2 size);
// A node stretched over its whole parent.
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name);
engine::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                     engine::Vec2 size, engine::Color color, const engine::SpriteRef& sprite = nullptr);
engine::Label* Text(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                    engine::Vec2 size, const std::string& text, float fontSize,
                    engine::TextAlignment align = engine::TextAlignment::Center, engine::Color color = palette::kText);
// A horizontal fill bar (an image whose fill amount shows a fraction).
engine::Image* Bar(engine::GameObject* parent, const std::string& name, engine::Color color, const engine::SpriteRef& sprite);
// A button with a rounded background and a caption; the caption label is the button's child "Label".
engine::Button* TextButton(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                           engine::Vec2 size, const std::string& caption, float fontSize = 40.f);
// Binds a click to a named operation of the target (checked now: an unknown name throws).
void OnClick(engine::Button* button, engine::GameObject* target, const std::string& operation, engine::OperationArg arg = {});

// Shared UI sprites (rounded panels, bars, a soft circle), made once.
const engine::SpriteRef& RoundedSprite();
const engine::SpriteRef& BarSprite();
const engine::SpriteRef& CircleSprite();

}  // namespace content::ui
