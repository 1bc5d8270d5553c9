#include "content/templates/interactables.hpp"

#include <array>
#include <memory>

#include "content/art/element_art.hpp"
#include "content/ui/localize.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/core/game_object.hpp"
#include "engine/feedback/feedback_player.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/render/follow_camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "game/names.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/interactables/chests.hpp"
#include "game/interactables/craft_bench.hpp"
#include "game/interactables/resonate_hint_behaviour.hpp"
#include "game/interactables/velkstone_behaviour.hpp"
#include "game/interactables/the_gate.hpp"
#include "game/services.hpp"
#include "game/data/game_data.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::PixelImage;
using engine::SpriteRef;
using engine::Vec2;
using engine::Vec3;

constexpr float kPpu = 16.f;  // the lobby's art scale: four screen pixels to an art pixel at 720p

// Image y counts down from the top, and a later shape covers an earlier one, so the paint order is
// the depth order. 36 x 26 pixels come to 2.25 x 1.63 world units at kPpu; a new size here also
// affects how well the 2-unit-wide body box in BuildCraftBench fits.
PixelImage BenchArt() {
    PixelImage img(36, 26);
    const Color wood = Color::Hex(0x9e5b32), woodDark = Color::Hex(0x6b3a22), woodLight = Color::Hex(0xc98a4b);
    // Legs, top, and the tools laid out on it.
    engine::PaintRoundedRect(img, 4, 12, 4, 13, 1, woodDark);
    engine::PaintRoundedRect(img, 28, 12, 4, 13, 1, woodDark);
    engine::PaintRoundedRect(img, 2, 9, 32, 5, 1.5f, wood);
    engine::PaintRoundedRect(img, 2, 9, 32, 1.5f, 0.5f, woodLight);
    engine::PaintRoundedRect(img, 6, 18, 24, 2, 0.5f, woodDark);
    // An anvil and a glowing gem: the bench strengthens.
    engine::PaintRoundedRect(img, 8, 5, 10, 4, 1, Color::Hex(0x5a6988));
    engine::PaintRoundedRect(img, 11, 3, 6, 2, 0.5f, Color::Hex(0x8b9bb4));
    engine::PaintCircle(img, {25, 6}, 2.6f, Color::Hex(0x73eff7));
    engine::PaintCircle(img, {24.4f, 5.4f}, 1.0f, Color::White());
    return img;
}

// The dark opening runs from x 18 to 54, which is 36 pixels or 2.25 units. Two door leaves of 18
// pixels, the 36-pixel portal and the hinge offsets of 1.125 units in BuildTheGate all match that
// width, so these sizes have to change together.
PixelImage GateArch() {
    PixelImage img(72, 64);
    const Color stone = Color::Hex(0x8b9bb4), stoneDark = Color::Hex(0x5a6988), void_ = Color::Hex(0x181425);
    engine::PaintRoundedRect(img, 0, 4, 72, 60, 6, stoneDark);
    engine::PaintRoundedRect(img, 2, 6, 68, 58, 5, stone);
    // The doorway: a round-topped opening.
    engine::PaintRoundedRect(img, 16, 14, 40, 50, 3, stoneDark);
    engine::PaintRoundedRect(img, 16, 14, 40, 40, 20, stoneDark);
    engine::PaintRoundedRect(img, 18, 16, 36, 48, 2, void_);
    engine::PaintRoundedRect(img, 18, 16, 36, 36, 18, void_);
    // Keystone and runes.
    engine::PaintRoundedRect(img, 31, 6, 10, 9, 2, Color::Hex(0xc0cbdc));
    engine::PaintCircle(img, {36, 10.5f}, 2.2f, Color::Hex(0x73eff7));
    // The rune columns mirror each other about the arch's middle at x 36: 8.5 and 63.5 are both
    // 27.5 pixels away from it.
    for (float y : {22.f, 34.f, 46.f}) {
        engine::PaintCircle(img, {8.5f, y}, 1.6f, Color::Hex(0x41a6f6));
        engine::PaintCircle(img, {63.5f, y}, 1.6f, Color::Hex(0x41a6f6));
    }
    return img;
}

// The side decides nothing but the handle: x 15 on the left leaf and x 3 on the right, each time
// near the edge where the two leaves meet. The hinge side is set by the sprite pivots in
// BuildTheGate.
PixelImage DoorLeaf(bool left) {
    PixelImage img(18, 44);
    const Color wood = Color::Hex(0x733e39), plank = Color::Hex(0x9e5b32), iron = Color::Hex(0x3a4466);
    engine::PaintRoundedRect(img, 0, 0, 18, 44, 1, wood);
    for (float x : {2.f, 7.f, 12.f}) engine::PaintRoundedRect(img, x, 1, 4, 42, 0.5f, plank);
    for (float y : {8.f, 30.f}) engine::PaintRoundedRect(img, 0, y, 18, 3, 0.5f, iron);
    engine::PaintCircle(img, {left ? 15.f : 3.f, 22.f}, 1.8f, Color::Hex(0xfeae34));
    return img;
}

// Three nested ellipses, paler and more opaque towards the middle. BuildTheGate draws the result
// additively, so it brightens what lies behind it. The 36 x 48 pixels are 2.25 x 3 units, the size
// of the arch's opening.
PixelImage PortalArt() {
    PixelImage img(36, 48);
    engine::PaintEllipse(img, {18, 26}, {17, 22}, Color::Hex(0x3b5dc9, 0.85f));
    engine::PaintEllipse(img, {18, 26}, {12, 17}, Color::Hex(0x41a6f6, 0.9f));
    engine::PaintEllipse(img, {18, 27}, {7, 11}, Color::Hex(0xc7f4ff, 0.95f));
    return img;
}

// The position is relative to the parent, so the child moves along with it. The name matters too:
// clips address the children they animate by it.
GameObject* Child(engine::World& w, GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(at);
    return go;
}

// Within a layer the higher order is drawn in front. The gate relies on this: arch 0, portal 1,
// leaves 2, so the closed leaves cover the portal.
engine::SpriteRenderer* Sprite(GameObject* go, const SpriteRef& sprite, const char* layer = "Default", int order = 0) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayer = engine::RenderSystem::SortingLayer(layer);
    sr->sortingOrder = order;
    return sr;
}

// The bench's hint: a plate floating above it with the on-screen F mark and what F does here.
GameObject* BenchHint(engine::World& w, GameObject* bench, game::CraftBench* c) {
    GameObject* root = Child(w, bench, "InteractHint", {0, 2.1f, 0});
    const int uiLayer = w.NameToLayer(game::names::kUILayer);
    if (uiLayer >= 0) root->SetLayer(uiLayer);
    root->AddComponent<engine::RectTransform>()->sizeDelta = {300, 80};
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->mode = engine::CanvasMode::WorldSpace;
    canvas->sortOrder = 5;
    canvas->worldUnitsPerCanvasUnit = 0.01f;
    engine::Image* plate = ui::Panel(root, "Plate", ui::kCenter, {0, 0}, {300, 80}, ui::palette::kPanel, ui::RoundedSprite());
    plate->raycastTarget = false;
    engine::Image* mobile = ui::Panel(plate->gameObject(), "MobileHint", ui::kLeft, {12, 0}, {60, 60},
                                      Color{1.f, 0.86f, 0.5f, 1}, ui::CircleSprite());
    mobile->raycastTarget = false;
    ui::Text(mobile->gameObject(), "Key", ui::kCenter, {0, 0}, {60, 60}, "F", 36, engine::TextAlignment::Center,
             Color::Hex(0x262b44));
    engine::Image* keyboard = ui::Panel(plate->gameObject(), "WindowsHint", ui::kLeft, {12, 0}, {60, 60},
                                        Color::White(), ui::RoundedSprite());
    keyboard->raycastTarget = false;
    ui::Text(keyboard->gameObject(), "Key", ui::kCenter, {0, 0}, {60, 60}, "F", 36, engine::TextAlignment::Center,
             Color::Hex(0x262b44));
    Localize(ui::Text(plate->gameObject(), "Caption", ui::kRight, {-14, 0}, {210, 70}, "", 32,
                      engine::TextAlignment::Left),
             "Bench-Hint");
    c->windowsHint = keyboard->gameObject();
    c->mobileHint = mobile->gameObject();
    root->SetActive(false);
    return root;
}


// A chest 18 x 16 pixels; `lid` 0 (shut) to 3 (thrown open). The trim tells the kinds apart.
PixelImage ChestArt(int lid, Color trim) {
    PixelImage img(18, 18);
    const Color wood = Color::Hex(0x9e5b32), dark = Color::Hex(0x5d2c28), glow = Color::Hex(0xfee761, 0.9f);
    engine::PaintRoundedRect(img, 1, 9, 16, 9, 1, dark);
    engine::PaintRoundedRect(img, 2, 10, 14, 7, 1, wood);
    engine::PaintRoundedRect(img, 1, 12, 16, 1.5f, 0, trim);
    engine::PaintRoundedRect(img, 7.5f, 11, 3, 4, 0.5f, trim);
    // Painted after the body but before the lid, so the light seems to come out from under the
    // lid. Its radius grows with the opening: 6, 8 and 10 pixels for lid 1, 2 and 3.
    if (lid > 0) engine::PaintSoftGlow(img, {9, 9}, 4.f + 2.f * static_cast<float>(lid), glow);
    // Smaller y is higher up, so the lift is subtracted from the lid's three shapes. Lid 2 gives a
    // lift of 5 pixels, which moves the lid's trim from y 8 to y 3 while the body stays where it
    // is.
    const float lift = static_cast<float>(lid) * 2.5f;
    engine::PaintRoundedRect(img, 1, 4 - lift, 16, 6, 2, dark);
    engine::PaintRoundedRect(img, 2, 5 - lift, 14, 4, 1.5f, wood);
    engine::PaintRoundedRect(img, 1, 8 - lift, 16, 1.2f, 0, trim);
    return img;
}

// The kind indexes both tables below without a check, so their order must follow the values of
// ChestType. ChestTemplate, the one caller here, turns away values outside 0 to 2 first.
engine::GameObject* BuildChest(engine::World& w, game::ChestType type) {
    static const char* kNames[] = {"ExquisiteChest", "PreciousChest", "LuxuriousChest"};
    const Color trims[] = {Color::Hex(0xfeae34), Color::Hex(0xc0cbdc), Color::Hex(0xb55088)};
    const int kind = static_cast<int>(type);
    const std::string name = kNames[kind];
    engine::GameObject* chest = w.CreateTemplate(name);
    std::vector<PixelImage> frames;
    // The four pictures run from shut to thrown open. The first one doubles as the resting sprite
    // and as the source of the outlined one, so the shut lid has to stay at the front.
    for (int lid = 0; lid < 4; ++lid) frames.push_back(ChestArt(lid, trims[kind]));
    std::vector<SpriteRef> open = engine::MakeSpriteFrames("chest/" + name, frames, kPpu, {0.5f, 0.05f});
    auto* sr = Sprite(chest, open.front());
    (void)sr;
    auto* c = chest->AddComponent<game::Chests>();
    c->chestType = type;
    c->defaultSprite = open.front();
    c->outlinedSprite = engine::MakeOutlinedSprite("chest/" + name + "_outlined", *open.front(), Color::Hex(0xfee761));
    c->chestOpenSound = engine::AudioBank::Default().Get("chestOpenSound");
    // A spark over the lid while the player stands by it.
    engine::PixelImage spark(9, 9);
    engine::PaintSoftGlow(spark, {4.5f, 4.5f}, 4.5f, Color::Hex(0xfee761, 0.9f));
    engine::PaintCircle(spark, {4.5f, 4.5f}, 1.5f, Color::White());
    GameObject* hint = Child(w, chest, "InteractHint", {0, 1.4f, 0});
    Sprite(hint, engine::MakeSprite("chest/spark", spark, kPpu), "Default", 3)->material.additive = true;
    c->interactHint = hint;
    auto* reach = chest->AddComponent<engine::CircleCollider2D>();
    reach->SetRadius(0.7f);
    reach->SetOffset({0, 0.5f});
    reach->SetIsTrigger(true);
    // Opening: the lid lifts, the reward comes as it is thrown open, then the chest goes.
    auto clip = std::make_shared<engine::AnimationClip>("ChestOpen", 0.9f, false);
    // At 0.12 seconds a picture the last one appears at 0.36, just before the reward event at 0.4.
    // The removal event sits at 0.9, the very end of the clip, so shortening the clip means moving
    // that event as well. Events go by name, so a renamed handler needs its string changed here.
    clip->SpriteFrames("", open, 0.12f).Event(0.4f, "OpenChest").Event(0.9f, "ChestDestroySelf");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("ChestOpen", clip);
    auto* anim = chest->AddComponent<engine::Animator>();
    anim->SetController(controller);
    // The controller holds nothing but the opening, so a running animator could play it as soon as
    // the chest appears. It stays off, and the chest component gets it to start when needed.
    anim->SetEnabled(false);
    c->animator = anim;
    return chest;
}

PixelImage ShrinePillar(Color crystal) {
    PixelImage img(22, 44);
    const Color stone = Color::Hex(0x8b9bb4), dark = Color::Hex(0x5a6988), light = Color::Hex(0xc0cbdc);
    engine::PaintRoundedRect(img, 5, 14, 12, 30, 2, dark);
    engine::PaintRoundedRect(img, 6, 15, 10, 29, 1.5f, stone);
    engine::PaintRoundedRect(img, 6, 15, 2, 29, 0.5f, light);
    for (float y : {22.f, 30.f, 38.f}) engine::PaintRoundedRect(img, 8, y, 6, 1, 0.3f, dark);
    // The crystal on top, in the shrine's element, with a glow around it.
    engine::PaintSoftGlow(img, {11, 8}, 10.f, Color{crystal.r, crystal.g, crystal.b, 0.55f});
    engine::PaintEllipse(img, {11, 8}, {4.5f, 7.f}, crystal);
    engine::PaintEllipse(img, {9.8f, 6.5f}, {1.5f, 3.f}, Color{1, 1, 1, 0.8f});
    return img;
}

// The lit and dark stands differ in the rune colour alone. Same size and same shapes mean the
// shrine can swap one for the other without the stand shifting.
PixelImage ShrineStand(bool lit, Color crystal) {
    PixelImage img(32, 10);
    engine::PaintRoundedRect(img, 0, 2, 32, 8, 2, Color::Hex(0x3a4466));
    engine::PaintRoundedRect(img, 2, 3, 28, 5, 1.5f, Color::Hex(0x5a6988));
    Color rune = lit ? crystal : Color::Hex(0x262b44);
    for (float x : {6.f, 14.f, 22.f}) engine::PaintRoundedRect(img, x, 4.5f, 4, 2, 0.5f, rune);
    return img;
}

// The shrine's key plates: 300 x 76 canvas units at this scale are 2.4 x 0.61 world units; set beside
// the 1.4-unit-wide pillar with their tops 2.2 units up, they stay clear of the timer wherever the
// player stands in the shrine's reach. Their inner edges stand 2.5 units out, past the character's
// resonance indicator (0.64 wide, 2 units over the character) wherever the character can use the shrine.
constexpr float kKeyPlateScale = 0.008f;
constexpr float kShrinePlateOffsetX = 3.7f;
// This is the height of the plate's middle: half of 0.61 on top of 1.9 gives the 2.2 named above.
constexpr float kShrinePlateHeight = 1.9f;

// A world-space plate with a key mark (keyboard and on-screen variants) and what the key does.
GameObject* KeyPlate(engine::World& w, GameObject* parent, const std::string& name, Vec3 at, const char* key,
                     const std::string& textKey, engine::Ref<GameObject>* windowsMark, engine::Ref<GameObject>* mobileMark) {
    GameObject* root = Child(w, parent, name, at);
    const int uiLayer = w.NameToLayer(game::names::kUILayer);
    if (uiLayer >= 0) root->SetLayer(uiLayer);
    root->AddComponent<engine::RectTransform>()->sizeDelta = {300, 76};
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->mode = engine::CanvasMode::WorldSpace;
    canvas->sortOrder = 5;
    canvas->worldUnitsPerCanvasUnit = kKeyPlateScale;
    engine::Image* plate = ui::Panel(root, "Plate", ui::kCenter, {0, 0}, {300, 76}, ui::palette::kPanel, ui::RoundedSprite());
    plate->raycastTarget = false;
    engine::Image* mobile = ui::Panel(plate->gameObject(), "MobileMark", ui::kLeft, {10, 0}, {58, 58},
                                      Color{1.f, 0.86f, 0.5f, 1}, ui::CircleSprite());
    engine::Image* keyboard = ui::Panel(plate->gameObject(), "WindowsMark", ui::kLeft, {10, 0}, {58, 58},
                                        Color::White(), ui::RoundedSprite());
    for (engine::Image* mark : {mobile, keyboard}) {
        mark->raycastTarget = false;
        ui::Text(mark->gameObject(), "Key", ui::kCenter, {0, 0}, {58, 58}, key, 34, engine::TextAlignment::Center,
                 Color::Hex(0x262b44));
    }
    Localize(ui::Text(plate->gameObject(), "Caption", ui::kRight, {-12, 0}, {214, 66}, "", 30,
                      engine::TextAlignment::Left),
             textKey);
    *windowsMark = keyboard->gameObject();
    *mobileMark = mobile->gameObject();
    root->SetActive(false);
    return root;
}

}  // namespace

// The order matters in two places: the outlined sprite is derived from the normal one, and
// BenchHint writes into the component, so both of those come first. The panel is just stored for
// the component to use.
GameObject* BuildCraftBench(engine::World& w, Vec3 at, GameObject* powerUpPanel) {
    GameObject* bench = w.CreateObject("CraftBench");
    bench->transform().SetPosition(at);
    PixelImage art = BenchArt();
    SpriteRef normal = engine::MakeSprite("lobby/bench", art, kPpu, {0.5f, 0.05f});
    SpriteRef outlined = engine::MakeOutlinedSprite("lobby/bench_outlined", *normal, Color::Hex(0xfee761));
    Sprite(bench, normal);
    auto* c = bench->AddComponent<game::CraftBench>();
    c->powerUpPanel = powerUpPanel;
    c->normalSprite = normal;
    c->outlinedSprite = outlined;
    c->openPanelSound = engine::AudioBank::Default().Get("openPanelSound");
    c->interactHint = BenchHint(w, bench, c);
    // The player's reach: a circle around the bench, wider than the bench itself.
    auto* reach = bench->AddComponent<engine::CircleCollider2D>();
    // This circle is a trigger, so it reports the player without blocking. It reaches 1.5 units
    // from a point 0.6 above the bench's foot, well past the sides of the 2-unit body box.
    reach->SetRadius(1.5f);
    reach->SetOffset({0, 0.6f});
    reach->SetIsTrigger(true);
    // The bench itself stands in the way.
    GameObject* body = Child(w, bench, "Body", {0, 0.3f, 0});
    // The solid box is on a child of its own, apart from the trigger on the bench itself. It
    // covers heights 0.05 to 0.55, so the upper part of the picture does not block.
    body->AddComponent<engine::BoxCollider2D>()->SetSize({2.f, 0.5f});
    return bench;
}

// How deep the gate's doorway reaches up from its front step, in world units (its trigger's height).
constexpr float kDoorwayDepth = 1.8f;

GameObject* BuildTheGate(engine::World& w, Vec3 at) {
    GameObject* gate = w.CreateObject("TheGate");
    gate->transform().SetPosition(at);
    // The arch sorts from the back of its doorway, not its front step: a character walking into the
    // doorway stands lower than that and is drawn in front of the arch instead of vanishing behind it.
    // Its art stays where it was (the pivot moves up by as much as the object).
    GameObject* arch = Child(w, gate, "Arch", {0, kDoorwayDepth, 0});
    Sprite(arch, engine::MakeSprite("lobby/gate_arch", GateArch(), kPpu, {0.5f, kDoorwayDepth * kPpu / 64.f}));
    // The doorway's glow sorts from just in front of the arch's back line, so it stays over the arch
    // and behind a character walking in; its art stays 0.05 units up, its pivot raised to match.
    constexpr float kPortalSortDepth = kDoorwayDepth - 0.01f, kPortalBase = 0.05f, kPortalArtHeight = 48.f;
    GameObject* portal = Child(w, gate, "Portal", {0, kPortalSortDepth, 0});
    engine::SpriteRenderer* glow = Sprite(
        portal,
        engine::MakeSprite("lobby/gate_portal", PortalArt(), kPpu,
                           {0.5f, (kPortalSortDepth - kPortalBase) * kPpu / kPortalArtHeight}));
    glow->material.additive = true;
    portal->SetActive(false);
    // The leaves turn on their hinges: each one's pivot is its outer edge.
    GameObject* left = Child(w, gate, "LeftDoor", {-1.125f, 0, 0});
    GameObject* right = Child(w, gate, "RightDoor", {1.125f, 0, 0});
    auto* c = gate->AddComponent<game::TheGate>();
    c->leftDoorSR = Sprite(left, engine::MakeSprite("lobby/gate_left", DoorLeaf(true), kPpu, {0.f, 0.f}), "Default", 2);
    c->rightDoorSR = Sprite(right, engine::MakeSprite("lobby/gate_right", DoorLeaf(false), kPpu, {1.f, 0.f}), "Default", 2);
    c->defaultMaterial = {};
    c->getHitMaterial = {Color::White(), false, engine::SpriteVariant::WhiteSilhouette};
    c->volume = true;
    // The scene's camera rig, built before the gate (still dormant, hence the search among inactive ones).
    auto rigs = w.FindObjectsOfType<engine::FollowCamera>(true);
    if (!rigs.empty()) c->targetCamera = rigs.front();

    // Opening: the leaves swing aside and the portal lights; afterwards it pulses while the player walks in.
    auto idle = std::make_shared<engine::AnimationClip>("GateClosed", 0.1f, false);
    idle->ScaleKeys("LeftDoor", {{0.f, {1, 1, 1}}}).ScaleKeys("RightDoor", {{0.f, {1, 1, 1}}}).ActiveKeys("Portal", {{0.f, false}});
    auto open = std::make_shared<engine::AnimationClip>("OpenGate", 0.6f, false);
    open->ScaleKeys("LeftDoor", {{0.f, {1, 1, 1}}, {0.6f, {0.12f, 1, 1}}})
        .ScaleKeys("RightDoor", {{0.f, {1, 1, 1}}, {0.6f, {0.12f, 1, 1}}})
        .ActiveKeys("Portal", {{0.f, false}, {0.15f, true}})
        .ScaleKeys("Portal", {{0.15f, {0.3f, 0.3f, 1}}, {0.6f, {1, 1, 1}}});
    auto after = std::make_shared<engine::AnimationClip>("AfterGateOpen", 0.8f, true);
    after->ScaleKeys("LeftDoor", {{0.f, {0.12f, 1, 1}}})
        .ScaleKeys("RightDoor", {{0.f, {0.12f, 1, 1}}})
        .ActiveKeys("Portal", {{0.f, true}})
        .ScaleKeys("Portal", {{0.f, {1, 1, 1}}, {0.4f, {1.08f, 1.05f, 1}}, {0.8f, {1, 1, 1}}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("GateClosed", idle);
    controller->AddState("OpenGate", open);
    controller->AddState("AfterGateOpen", after);
    auto* anim = gate->AddComponent<engine::Animator>();
    anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;  // the entrance stops time while it plays
    anim->SetController(controller);

    // The entrance: the camera closes in on the doorway as the light swells, time stops, the stage loads.
    auto* feedback = gate->AddComponent<engine::FeedbackPlayer>();
    feedback->unscaled = true;
    feedback->AddCameraZoom(0.f, 2.f, 0.9f, engine::Ease::InOutQuad)
        .AddCameraMove(0.f, {0, 1.81f, -10}, 0.9f, engine::Ease::InOutQuad)
        .AddBloom(0.f, 8.f, 0.9f, engine::Ease::InQuad)
        .AddFlash(0.7f, Color{0.85f, 0.95f, 1.f, 0.8f}, 0.5f)
        .AddEvent(0.9f, "OnFeedbackComplete")
        .AddEvent(1.0f, "PauseGame")
        .AddEvent(1.3f, "LoadScene01");
    c->openGateFeedback = feedback;

    // The doorway: attacks that touch it open the gate; the player walking in enters.
    auto* box = gate->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2.4f, kDoorwayDepth});
    box->SetOffset({0, kDoorwayDepth / 2});
    box->SetIsTrigger(true);
    return gate;
}

GameObject* BuildVelkstone(engine::World& w, const std::string& name, Vec3 at, game::ElementType element) {
    const Color crystal = element_art::ElementColor(element);
    GameObject* shrine = w.CreateObject(name);
    shrine->transform().SetPosition(at);
    const std::string art = "shrine/" + name;
    GameObject* stand = Child(w, shrine, "Stand", {0, 0, 0});
    auto* standSr = Sprite(stand, engine::MakeSprite(art + "_stand", ShrineStand(true, crystal), kPpu, {0.5f, 0.1f}));
    GameObject* pillar = Child(w, shrine, "Pillar", {0, 0.35f, 0});
    Sprite(pillar, engine::MakeSprite(art + "_pillar", ShrinePillar(crystal), kPpu, {0.5f, 0.f}), "Default", 1);
    auto* v = shrine->AddComponent<game::VelkstoneBehaviour>();
    v->maxHealPoint = 100;
    v->hestrelElement = element;
    v->bottomStandImage = standSr;
    v->offStandImage = engine::MakeSprite(art + "_stand_off", ShrineStand(false, crystal), kPpu, {0.5f, 0.1f});
    v->activeSound = engine::AudioBank::Default().Get("activeSound");
    element_art::AuthorElementColors(*v);
    v->PBS = &game::SharedStats();

    // The pool's bar under the crystal, and the two key plates above it.
    GameObject* barRoot = Child(w, shrine, "EnergyBar", {0, -0.35f, 0});
    const int uiLayer = w.NameToLayer(game::names::kUILayer);
    if (uiLayer >= 0) barRoot->SetLayer(uiLayer);
    barRoot->AddComponent<engine::RectTransform>()->sizeDelta = {160, 22};
    auto* barCanvas = barRoot->AddComponent<engine::Canvas>();
    barCanvas->mode = engine::CanvasMode::WorldSpace;
    barCanvas->sortOrder = 4;
    barCanvas->worldUnitsPerCanvasUnit = 0.01f;
    engine::Image* back = ui::Panel(barRoot, "Back", ui::kCenter, {0, 0}, {160, 22}, ui::palette::kBarBack, ui::BarSprite());
    back->raycastTarget = false;
    v->energyFill = ui::Bar(back->gameObject(), "EnergyFill", crystal, ui::BarSprite());
    // The plates flank the pillar at crystal height rather than stacking over it: the player can stand
    // well below the shrine inside its reach, and plates above the crystal then ran into the HUD's timer.
    v->interactHint = KeyPlate(w, shrine, "InteractHint", {-kShrinePlateOffsetX, kShrinePlateHeight, 0}, "F",
                               "Shrine-Heal", &v->windowsInteractF, &v->mobileInteractF);
    v->resonateHint = KeyPlate(w, shrine, "ResonateHint", {kShrinePlateOffsetX, kShrinePlateHeight, 0}, "Q",
                               "Shrine-Resonate", &v->windowsInteractQ, &v->mobileInteractQ);

    // A heal makes the crystal swell and settle.
    auto idle = std::make_shared<engine::AnimationClip>("StatuePillar-Idle", 1.f, true);
    idle->ScaleKeys("Pillar", {{0.f, {1, 1, 1}}});
    auto heal = std::make_shared<engine::AnimationClip>("StatuePillar-Heal", 0.5f, false);
    heal->ScaleKeys("Pillar", {{0.f, {1, 1, 1}}, {0.15f, {1.12f, 1.08f, 1}}, {0.5f, {1, 1, 1}}});
    auto controller = std::make_shared<engine::AnimatorController>();
    int idleState = controller->AddState("StatuePillar-Idle", idle);
    int healState = controller->AddState("StatuePillar-Heal", heal);
    controller->AddTransition(healState, idleState).ExitTime(1.f);
    auto* anim = shrine->AddComponent<engine::Animator>();
    anim->SetController(controller);
    v->pillarAnim = anim;

    auto* area = shrine->AddComponent<engine::CircleCollider2D>();
    area->SetRadius(1.8f);
    area->SetOffset({0, 0.6f});
    area->SetIsTrigger(true);
    GameObject* base = Child(w, shrine, "Base", {0, 0.25f, 0});
    base->AddComponent<engine::BoxCollider2D>()->SetSize({1.2f, 0.5f});
    return shrine;
}

void AddResonateHint(engine::World& w, GameObject* character) {
    GameObject* root = Child(w, character, "ResonateHint", {0, 2.0f, 0});
    const int uiLayer = w.NameToLayer(game::names::kUILayer);
    if (uiLayer >= 0) root->SetLayer(uiLayer);
    root->AddComponent<engine::RectTransform>()->sizeDelta = {64, 64};
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->mode = engine::CanvasMode::WorldSpace;
    canvas->sortOrder = 3;
    canvas->worldUnitsPerCanvasUnit = 0.01f;
    auto* hint = root->AddComponent<game::ResonateHintBehaviour>();
    hint->elementSprites = element_art::AuraIcons();
    // Resonating: the icon in a bright ring. Resting: the icon dimmed.
    engine::Image* on = ui::Panel(root, "ResonateOn", ui::kCenter, {0, 0}, {64, 64}, Color{1.f, 0.92f, 0.6f, 1},
                                  ui::CircleSprite());
    engine::Image* onIcon = ui::Panel(on->gameObject(), "Icon", ui::kCenter, {0, 0}, {52, 52}, Color::White());
    engine::Image* off = ui::Panel(root, "ResonateOff", ui::kCenter, {0, 0}, {52, 52}, Color{1, 1, 1, 0.6f});
    off->variant = engine::SpriteVariant::Greyscale;
    for (engine::Image* img : {on, onIcon, off}) img->raycastTarget = false;
    hint->resonateOn = on->gameObject();
    hint->resonateOff = off->gameObject();
    hint->elementTypeImageOn = onIcon;
    hint->elementTypeImageOff = off;
    on->gameObject()->SetActive(false);
    off->gameObject()->SetActive(false);
}

engine::Ref<GameObject> ChestTemplate(engine::World& w, game::ChestType type) {
    // Built on first use and kept by the world's game data; a fresh world (a test's) builds them again.
    struct ChestTemplates {
        std::array<engine::Ref<GameObject>, 3> built;
    };
    std::array<engine::Ref<GameObject>, 3>& built = game::GameData::Of(w).Keep<ChestTemplates>().built;
    const size_t kind = static_cast<size_t>(type);
    if (kind >= built.size()) return {};
    if (!built[kind]) built[kind] = BuildChest(w, type);
    return built[kind];
}

}  // namespace content
