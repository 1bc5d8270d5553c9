/*
 * Builds UI objects in layers: Canvas makes a root on the UI layer, Node and Fill hang a rect
 * under a parent and copy its layer, and the image, label and button builders add their components
 * on top of those. The layer therefore passes down from the canvas as the tree is built. Children
 * are created in the current world, whereas Canvas takes its world as an argument. The shape
 * sprites are made on first use and shared, and the slicing step recognises them by comparing
 * handles.
 */
#include "content/ui/ui_kit.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/sprite_art.hpp"
#include "game/names.hpp"

namespace content::ui {
using engine::Vec2;

engine::GameObject* Canvas(engine::World& w, const std::string& name, int sortOrder, engine::GameObject* parent) {
    engine::GameObject* go = w.CreateObject(name, parent);
    go->SetLayer(w.NameToLayer(game::names::kUILayer));
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortOrder = sortOrder;
    return go;
}

// The parent must not be null, since its layer is read here. The layer is copied once, so set the
// parent's layer before adding children.
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    engine::GameObject* go = engine::world().CreateObject(name, parent);
    go->SetLayer(parent->layer());
    go->AddComponent<engine::RectTransform>()->Place(anchor, position, size);
    return go;
}

engine::GameObject* Fill(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = engine::world().CreateObject(name, parent);
    go->SetLayer(parent->layer());
    go->AddComponent<engine::RectTransform>()->Stretch();
    return go;
}

namespace {
constexpr int kRoundedBorder = 28;  // the rounded sprite's corner radius, kept at any size
constexpr int kBarBorder = 8;

// The shared rounded shapes draw nine-sliced so their corners stay round however they are stretched.
void SliceIfRounded(engine::Image* img) {
    // Matches the shared handle, not the look: another sprite with the same shape keeps its
    // default border, as does the circle. An image without a sprite is left alone.
    if (img->sprite && img->sprite == RoundedSprite()) img->sliceBorder = kRoundedBorder;
    if (img->sprite && img->sprite == BarSprite()) img->sliceBorder = kBarBorder;
}
}  // namespace

engine::Image* Panel(engine::GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                     engine::Color color, const engine::SpriteRef& sprite) {
    auto* img = Node(parent, name, anchor, position, size)->AddComponent<engine::Image>();
    img->SetColor(color);
    img->sprite = sprite;
    // Must follow the sprite assignment, because the border is chosen from the sprite already set
    // on the image.
    SliceIfRounded(img);
    return img;
}

engine::Label* Text(engine::GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                    const std::string& text, float fontSize, engine::TextAlignment align, engine::Color color) {
    auto* label = Node(parent, name, anchor, position, size)->AddComponent<engine::Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->alignment = align;
    label->SetColor(color);
    // Keeps the text from taking clicks meant for a control beneath it.
    label->raycastTarget = false;
    return label;
}

// The bar has no size of its own; it covers its parent, so the parent's rect sets its extent.
engine::Image* Bar(engine::GameObject* parent, const std::string& name, engine::Color color, const engine::SpriteRef& sprite) {
    auto* img = Fill(parent, name)->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->SetColor(color);
    img->fillMethod = engine::FillMethod::Horizontal;
    img->raycastTarget = false;
    SliceIfRounded(img);
    return img;
}

engine::Button* TextButton(engine::GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                           const std::string& caption, float fontSize) {
    engine::Image* bg = Panel(parent, name, anchor, position, size, palette::kButton, RoundedSprite());
    auto* button = bg->gameObject()->AddComponent<engine::Button>();
    // The button tints this same background image, which also stays the click area because the
    // caption ignores raycasts.
    button->targetGraphic = bg;
    button->highlightedColor = {1.15f, 1.15f, 1.2f, 1};
    auto* label = engine::world().CreateObject("Label", bg->gameObject());
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Label>();
    text->SetText(caption);
    text->SetFontSize(fontSize);
    text->SetColor(palette::kText);
    text->raycastTarget = false;
    return button;
}

void OnClick(engine::Button* button, engine::GameObject* target, const std::string& operation, engine::OperationArg arg) {
    // Appends, so earlier bindings stay and binding the same operation twice lists it twice. The
    // target needs the component offering the operation before this call.
    button->onClickBindings.push_back(engine::OperationBinding::Bind(target, operation, std::move(arg)));
}

namespace {
engine::SpriteRef MakeRounded(const std::string& name, int w, int h, float radius) {
    engine::PixelImage img(w, h);
    engine::PaintRoundedRect(img, 0, 0, static_cast<float>(w), static_cast<float>(h), radius, engine::Color::White());
    return engine::MakeSprite(name, img, 1.f);
}
}  // namespace

const engine::SpriteRef& RoundedSprite() {
    static engine::SpriteRef s = MakeRounded("ui/rounded", 64, 64, 26.f);
    return s;
}
const engine::SpriteRef& BarSprite() {
    // With a border of 8 on every side, the 33 by 17 image leaves a centre of 17 by 1 pixels to
    // stretch.
    static engine::SpriteRef s = MakeRounded("ui/bar", 33, 17, 8.f);
    return s;
}
const engine::SpriteRef& CircleSprite() {
    static engine::SpriteRef s = [] {
        engine::PixelImage img(64, 64);
        // Radius 30 around the centre of a 64 pixel image leaves a 2 pixel transparent margin at
        // each edge.
        engine::PaintCircle(img, {32, 32}, 30.f, engine::Color::White());
        return engine::MakeSprite("ui/circle", img, 1.f);
    }();
    return s;
}

}  // namespace content::ui
