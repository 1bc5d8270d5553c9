/*
 * Builds the on-screen controls for touch play: two joysticks, a dash button and two interact
 * buttons on one canvas, plus the manager objects that work with them and the pool of
 * after-images. The graphics are painted in code in white with varying alpha, so that each control
 * gets its colour from a tint. The canvas is left switched off, while the managers are separate
 * objects that stay active without it.
 */
#include "content/ui/touch_controls.hpp"

#include "content/ui/ui_kit.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/player/after_image_pool.hpp"
#include "game/player/input/mobile_button_manager.hpp"
#include "game/player/input/mobile_input_manager.hpp"
#include "game/player/input/virtual_movement_joystick.hpp"
#include "game/player/input/virtual_normal_attack_joystick.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Layout in reference-canvas units (1920 x 1080), from the bottom corners to each control's centre.
constexpr float kStickSize = 320;  // the background's width: the stick's radius is half of it
// The knob is smaller than the ring by 188 units, so it can move 94 from the centre before its
// edge meets the ring's edge.
constexpr float kKnobSize = 132;
constexpr Vec2 kMovementStickCentre{300, 270};
// Negative x counts leftwards from the right edge, which mirrors the movement stick across the
// screen.
constexpr Vec2 kAttackStickCentre{-300, 270};
constexpr float kDashSize = 150;
// Stands straight above the attack stick. The stick's top edge is at 270 + 160 = 430 and the
// button's lower edge at 560 - 75 = 485, so 55 units separate them.
constexpr Vec2 kDashCentre{-300, 560};
constexpr float kInteractSize = 112;
// F and Q share a column 140 apart; at 112 units each that leaves 28 between them. Their right
// edge at -464 lies just left of the attack stick's at -460.
constexpr Vec2 kInteractFCentre{-520, 470};
constexpr Vec2 kInteractQCentre{-520, 610};

// Painted once on the first call and reused by both sticks. The other sprites below work the same
// way.
const engine::SpriteRef& StickRingSprite() {
    static engine::SpriteRef sprite = [] {
        engine::PixelImage img(128, 128);
        engine::PaintCircle(img, {64, 64}, 62, Color{1, 1, 1, 0.14f});
        engine::PaintRing(img, {64, 64}, 60, 3.5f, Color{1, 1, 1, 0.55f});
        engine::PaintRing(img, {64, 64}, 40, 1.5f, Color{1, 1, 1, 0.18f});
        return engine::MakeSprite("ui/touch/stick_ring", img, 1.f);
    }();
    return sprite;
}

const engine::SpriteRef& KnobSprite() {
    static engine::SpriteRef sprite = [] {
        engine::PixelImage img(64, 64);
        // Painted from the outside in: a soft halo first, the solid disc over it, then a small
        // highlight slightly off centre that makes the knob look rounded.
        engine::PaintSoftGlow(img, {32, 32}, 32, Color{1, 1, 1, 0.35f});
        engine::PaintCircle(img, {32, 32}, 24, Color{1, 1, 1, 0.62f});
        engine::PaintCircle(img, {30, 29}, 15, Color{1, 1, 1, 0.3f});
        return engine::MakeSprite("ui/touch/knob", img, 1.f);
    }();
    return sprite;
}

const engine::SpriteRef& RoundButtonSprite() {
    static engine::SpriteRef sprite = [] {
        engine::PixelImage img(96, 96);
        engine::PaintCircle(img, {48, 48}, 46, Color{1, 1, 1, 0.32f});
        engine::PaintRing(img, {48, 48}, 45, 3, Color{1, 1, 1, 0.75f});
        return engine::MakeSprite("ui/touch/round_button", img, 1.f);
    }();
    return sprite;
}

// Two chevrons pointing right: the dash.
const engine::SpriteRef& DashGlyph() {
    // The art is 14 by 11 cells, and scaling by 4 gives a sprite of 56 by 44 pixels. Each row must
    // keep the same length, and 'w' is the one letter with a colour.
    static engine::SpriteRef sprite = engine::MakeSprite(
        "ui/touch/dash_glyph",
        engine::Upscale(engine::PixelArt({"..............", ".ww....ww.....", "..ww....ww....", "...ww....ww...",
                                          "....ww....ww..", ".....ww....ww.", "....ww....ww..", "...ww....ww...",
                                          "..ww....ww....", ".ww....ww.....", ".............."},
                                         {{'w', Color::White()}}),
                        4),
        1.f);
    return sprite;
}

// Builds one joystick: a ring that takes the presses and a knob inside it. The aiming flag chooses
// between the attack and the movement component; everything else is the same for both.
GameObject* Stick(GameObject* canvas, const char* name, Vec2 anchor, Vec2 centre, Color tint, bool aiming) {
    GameObject* area = ui::Node(canvas, name, anchor, {0, 0}, {kStickSize, kStickSize});
    auto* rect = area->GetComponent<engine::RectTransform>();
    // Centre pivot: the knob is anchored at the background's pivot, so both measure from the middle.
    rect->pivot = {0.5f, 0.5f};
    // Set after the pivot has moved to the middle, so that centre is the position of the stick's
    // middle and not of a corner.
    rect->SetAnchoredPosition(centre);
    auto* ring = area->AddComponent<engine::Image>();
    ring->sprite = StickRingSprite();
    ring->SetColor(tint);

    GameObject* knob = ui::Node(area, "Knob", ui::kCenter, {0, 0}, {kKnobSize, kKnobSize});
    auto* knobImage = knob->AddComponent<engine::Image>();
    knobImage->sprite = KnobSprite();
    knobImage->SetColor(tint);
    knobImage->raycastTarget = false;  // presses land on the background area

    // The two components are different types, and a conditional expression needs a common one:
    // casting one branch to the base class lets the other convert to it.
    game::VirtualJoystick* stick = aiming ? static_cast<game::VirtualJoystick*>(area->AddComponent<game::VirtualNormalAttackJoystick>())
                                          : area->AddComponent<game::VirtualMovementJoystick>();
    stick->backgroundRect = rect;
    stick->joystickRect = knob->GetComponent<engine::RectTransform>();
    return area;
}

// Builds a round button hung from the bottom right corner, with centre measured to its middle. The
// image is both the visible back and the graphic the button tints while pressed.
engine::Button* RoundButton(GameObject* canvas, const char* name, Vec2 centre, float size, Color tint) {
    engine::Image* back = ui::Panel(canvas, name, ui::kBottomRight, {0, 0}, {size, size}, tint, RoundButtonSprite());
    auto* rect = back->gameObject()->GetComponent<engine::RectTransform>();
    rect->pivot = {0.5f, 0.5f};
    rect->SetAnchoredPosition(centre);
    auto* button = back->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = back;
    button->pressedColor = Color{0.7f, 0.9f, 1.f, 1.f};
    return button;
}

void BuildAfterImagePool(engine::World& w) {
    GameObject* poolObject = w.CreateObject("AfterImagePool");
    // The template lives, switched off, inside the pool: it belongs to the scene like the pool does.
    GameObject* afterImage = w.CreateObject("AfterImage", poolObject);
    auto* sr = afterImage->AddComponent<engine::SpriteRenderer>();
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Default");
    sr->sortingOrder = -1;  // behind the character
    // Switched off so that the template itself never shows up in the scene as a stray image.
    afterImage->SetActive(false);
    auto* pool = poolObject->AddComponent<game::AfterImagePool>();
    pool->afterImagePrefab = afterImage;
    pool->poolSize = 10;
}

}  // namespace

// Creates everything in the world once per call. The order matters at the end: the input manager
// takes the interact buttons, so those have to exist first.
void BuildTouchControls(engine::World& w) {
    w.CreateObject("MobileButtonManager")->AddComponent<game::MobileButtonManager>();

    GameObject* canvas = ui::Canvas(w, "TouchControls", 5);
    Stick(canvas, "MovementJoystick", ui::kBottomLeft, kMovementStickCentre, Color{0.75f, 0.92f, 1.f, 1.f}, false);
    Stick(canvas, "AttackJoystick", ui::kBottomRight, kAttackStickCentre, Color{1.f, 0.78f, 0.72f, 1.f}, true);

    engine::Button* dash = RoundButton(canvas, "DashButton", kDashCentre, kDashSize, Color{0.55f, 0.95f, 1.f, 1.f});
    engine::Image* glyph = ui::Panel(dash->gameObject(), "Glyph", ui::kCenter, {4, 0}, {64, 50},
                                     Color{1, 1, 1, 0.9f}, DashGlyph());
    glyph->raycastTarget = false;

    // F and Q differ in name, place and letter alone, so one helper keeps their size and colour
    // equal.
    auto letterButton = [&](const char* name, Vec2 centre, const char* letter) {
        engine::Button* b = RoundButton(canvas, name, centre, kInteractSize, Color{1.f, 0.9f, 0.6f, 1.f});
        ui::Text(b->gameObject(), "Label", ui::kCenter, {0, 2}, {kInteractSize, kInteractSize}, letter, 52);
        return b;
    };
    engine::Button* f = letterButton("InteractF", kInteractFCentre, "F");
    engine::Button* q = letterButton("InteractQ", kInteractQCentre, "Q");
    // The character switches the controls on when it arrives.
    canvas->SetActive(false);

    // Placed outside the canvas, so it is active even while the controls are hidden. It receives
    // the two interact buttons directly.
    auto* input = w.CreateObject("MobileInputManager")->AddComponent<game::MobileInputManager>();
    input->interactButtonF = f;
    input->interactButtonQ = q;

    BuildAfterImagePool(w);
}

}  // namespace content
