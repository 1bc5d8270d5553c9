/*
 * Builds a small demo meadow with a control panel, and runs what the panel controls.
 * BuildShowcaseScene paints the art into sprites, places them in three sorting layers, starts the
 * endless animations and tweens, builds the widgets and hands them to a ShowcaseController. The
 * widgets' starting values are set silently; the controller applies them when it wakes and then
 * follows the button, slider and dropdown, so its references have to be filled before that. Some
 * parts find each other by name: animation tracks their child objects, the controller the knight's
 * shadow and the button its operation.
 */
#include "content/scenes/showcase_scene.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/ui/ui_kit.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "content/art/meadow_art.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"

namespace content {
namespace {
using namespace meadow;

using engine::Color;
using engine::PixelImage;
using engine::SpriteRef;
using engine::Vec2;
using engine::Vec3;

constexpr float kPpu = 16.f;
constexpr float kGemFloat = 0.3f;  // world units the gem rises and sinks
const Vec2 kFeet{0.5f, 0.02f};

// The letters are shared by the figures drawn as text below, so changing one entry recolours each
// figure that uses it. The static palette is built on the first call and stays alive, so the
// returned reference remains valid.
const engine::Palette& Palette() {
    static const engine::Palette p = {
        {'o', Color::Hex(0x1a1c2c)}, {'H', Color::Hex(0xf0f4ff)}, {'h', Color::Hex(0xa7b0c0)},
        {'m', Color::Hex(0x5f6b80)}, {'v', Color::Hex(0x262b44)}, {'e', Color::Hex(0x73eff7)},
        {'b', Color::Hex(0x3b5dc9)}, {'B', Color::Hex(0x41a6f6)}, {'y', Color::Hex(0xffcd75)},
        {'k', Color::Hex(0x29366f)}, {'w', Color::Hex(0xf4f4f4)}, {'n', Color::Hex(0x8b5a2b)},
        {'s', Color::Hex(0xf4c29a)}, {'P', Color::Hex(0x8f4fd6)}, {'q', Color::Hex(0x5b2a86)},
        {'g', Color::Hex(0x38b764)}, {'G', Color::Hex(0xa7f070)}, {'d', Color::Hex(0x257179)},
        {'c', Color::Hex(0xb13e53)}, {'C', Color::Hex(0xef7d57)}, {'r', Color::Hex(0x5d275d)},
        {'t', Color::Hex(0x73eff7)}, {'T', Color::Hex(0xffffff)}, {'u', Color::Hex(0x3b8fd6)},
    };
    return p;
}

// Symmetric art is written as its left half.
std::vector<std::string> Mirrored(std::initializer_list<std::string_view> halves) {
    std::vector<std::string> rows;
    // The half's last character ends up twice in the middle, so widths come out even: "ro." would
    // give "ro..or".
    for (auto h : halves) rows.push_back(std::string(h) + std::string(h.rbegin(), h.rend()));
    return rows;
}
PixelImage Art(const std::vector<std::string>& rows) {
    std::vector<std::string_view> views(rows.begin(), rows.end());
    return engine::PixelArt(views, Palette());
}

PixelImage Bolt(uint32_t seed) {
    // A jagged stroke across the strip, white at the core, gold at the edge.
    PixelImage img(48, 9);
    int y = 4;
    for (int x = 0; x < 48; ++x) {
        // A new height every four columns makes the jags. The remainder gives y from 2 to 6, so
        // the gold pixels above and below stay within rows 1 to 7 of the 9. The same seed gives
        // the same stroke each time.
        if (x % 4 == 0) y = 2 + int(Hash(x, 3, int(seed)) % 5);
        img.Set(x, y - 1, Color::Hex(0xffcd75, 0.8f));
        img.Set(x, y + 1, Color::Hex(0xffcd75, 0.8f));
        img.Set(x, y, Color::Hex(0xffffff));
    }
    return img;
}

// Keeps the 12 x 10 size of the standing slime and leaves the two top rows empty, so the body
// stays on the ground when the frames swap.
PixelImage SlimeSquashed() {
    // The slime's second frame: the same body pressed flat, one frame of its bob.
    return Art({
        "............",
        "............",
        "...oooooo...",
        ".ooGGgggggo.",
        "oGGwggggggdo",
        "oggvwggvwgdo",
        "oggvvggvvgdo",
        "ogggggggggdo",
        "oddddddddddo",
        ".oooooooooo.",
    });
}

// The three frames share their size of 7 x 9 and their bottom row, so the flame stays rooted on
// the torch while its tip moves.
std::vector<PixelImage> Flames() {
    return {
        Art({
            "...c...",
            "..cC...",
            "..cCc..",
            ".cCyCc.",
            ".cCyyc.",
            "cCyTyCc",
            "cCyTyCc",
            ".cCyCc.",
            "..ccc..",
        }),
        Art({
            "....c..",
            "...Cc..",
            "..cCc..",
            ".cCyCc.",
            ".cyyCc.",
            "cCyTyCc",
            "cCyTyCc",
            ".cCyCc.",
            "..ccc..",
        }),
        Art({
            "...c...",
            "...C...",
            "..cCc..",
            "..cyc..",
            ".cCyCc.",
            ".cyTyc.",
            "cCyTyCc",
            ".cCyCc.",
            "..ccc..",
        }),
    };
}

struct Art_ {
    SpriteRef grass[4], path, tree, rock, shadow, knight, mage, slime, bat, gem, gemGlow, orbGlow, orb, sparkGlow,
        torch, torchGlow;
    std::vector<SpriteRef> bolt, slimeBob, flame;
};

// Paints the pictures anew on each call, with no lookup by name first. The slime has to be made
// before slimeBob, whose first frame reuses it.
Art_ MakeArt() {
    Art_ a;
    for (int i = 0; i < 4; ++i)
        a.grass[i] = engine::MakeSprite("showcase/grass" + std::to_string(i), GrassTile(i), kPpu, {0.5f, 0.5f});
    a.path = engine::MakeSprite("showcase/path", PathTile(), kPpu);
    a.tree = engine::MakeSprite("showcase/tree", Tree(), kPpu, {0.5f, 0.03f});
    a.rock = engine::MakeSprite("showcase/rock", Rock(), kPpu, {0.5f, 0.15f});
    a.shadow = engine::MakeSprite("showcase/shadow", Shadow(), kPpu);
    a.knight = engine::MakeSprite("showcase/knight", Art({
        ".....oooo.....",
        "....oHHhho....",
        "...oHhhhhmo...",
        "...ohvvvvmo..o",
        "...ohvevemo.ow",
        "...oohhhmoo.ow",
        "..obBBBBbbo.ow",
        ".obBBBBBbbbooo",
        ".osbBybBbbsonn",
        ".osbbyybbbsoo.",
        "..obbbbbbbo...",
        "..obbbkbbbo...",
        "...okko.okko..",
        "...okko.okko..",
        "..okkko.okkko.",
        "..oooo..oooo..",
    }), kPpu, kFeet);
    a.mage = engine::MakeSprite("showcase/mage", Art({
        ".....oo.....",
        "....oPo.....",
        "....oPPo....",
        "...oPPqo....",
        "...oPyPqo...",
        "..oPPPPPqo..",
        ".oooooooooo.",
        "...osvsvso..",
        "...ossssso..",
        "..oqPPPPPqo.",
        ".oqPPyPPPPqo",
        ".osqPPPPPqso",
        "..oqPPPPPqo.",
        "..oqPPPPPqo.",
        "..oqqPPPqqo.",
        "..ooooooooo.",
    }), kPpu, kFeet);
    a.slime = engine::MakeSprite("showcase/slime", Art({
        "....oooo....",
        "..ooGGggoo..",
        ".oGGgggggdo.",
        ".oGwgggggdo.",
        "oggggggggddo",
        "oggvwggvwgdo",
        "oggvvggvvgdo",
        "ogggggggggdo",
        ".odddddddddo",
        "..oooooooo..",
    }), kPpu, kFeet);
    // Only the left half is written; Mirrored makes each 8-character row 16 wide. The pivot is
    // central because the bat hangs in the air instead of standing.
    a.bat = engine::MakeSprite("showcase/bat", Art(Mirrored({
        "o.......",
        "ro......",
        "rro...o.",
        "rrro.occ",
        "rrrrocyc",
        "rrrrrccc",
        ".rrr.occ",
        "..r...oc",
        ".......o",
    })), kPpu, {0.5f, 0.5f});
    a.gem = engine::MakeSprite("showcase/gem", Art({
        "...ooo...",
        "..oTtto..",
        ".oTtttuo.",
        "oTtttttuo",
        "outttuuko",
        ".outtuko.",
        "..ouuko..",
        "...oko...",
        "....o....",
    }), kPpu, {0.5f, 0.5f});
    // A glow of 64 pixels spans 4 units at this scale, so the places that use it shrink it, for
    // example to 0.45 * 4 = 1.8 units for the gem.
    a.gemGlow = engine::MakeSprite("showcase/gem_glow", Glow(Color::Hex(0x73eff7, 0.9f)), kPpu);
    a.orbGlow = engine::MakeSprite("showcase/orb_glow", Glow(Color::Hex(0xc58cff, 0.9f)), kPpu);
    a.sparkGlow = engine::MakeSprite("showcase/spark_glow", Glow(Color::Hex(0xffcd75, 0.8f)), kPpu);
    PixelImage orb(8, 8);
    engine::PaintCircle(orb, {4, 4}, 3.5f, Color::Hex(0x8f4fd6));
    engine::PaintCircle(orb, {3.3f, 3.3f}, 1.6f, Color::Hex(0xf0d8ff));
    a.orb = engine::MakeSprite("showcase/orb", orb, kPpu);
    a.bolt = engine::MakeSpriteFrames("showcase/bolt", {Bolt(1), Bolt(2)}, kPpu);
    a.slimeBob = {a.slime, engine::MakeSprite("showcase/slime_squashed", SlimeSquashed(), kPpu, kFeet)};
    a.flame = engine::MakeSpriteFrames("showcase/flame", Flames(), kPpu, {0.5f, 0.f});
    a.torch = engine::MakeSprite("showcase/torch", Art({
        ".oooooo.",
        "ommmmmmo",
        "ohhhhhho",
        ".ommmmo.",
        "..onno..",
        "..onno..",
        "..onno..",
        "..onno..",
        "..onno..",
        "..onno..",
        "..onno..",
        "..onno..",
        "..onno..",
        "..onno..",
        ".oonnoo.",
        ".oooooo.",
    }), kPpu, kFeet);
    a.torchGlow = engine::MakeSprite("showcase/torch_glow", Glow(Color::Hex(0xef7d57, 0.85f)), kPpu);
    return a;
}

// Makes an object with one sprite. With a parent, at is an offset from it; without one it is a
// world position. The renderer is returned so that callers can go on to flip, tint or scale it.
engine::SpriteRenderer* Place(engine::World& w, const std::string& name, const SpriteRef& sprite, Vec3 at,
                              int layer, int order = 0, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = w.CreateObject(name, parent);
    if (parent) go->transform().SetLocalPosition(at);
    else go->transform().SetPosition(at);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

// Puts the figure in the Default layer and its shadow, as a child, in Ground with order 10, above
// the tiles' 0 and 1. The child moves with the figure, and its name, the figure's name plus "
// Shadow", is looked up again in BuildShowcaseScene, so the spellings have to match.
engine::GameObject* Character(engine::World& w, const Art_& art, const std::string& name, const SpriteRef& s, Vec3 at,
                              bool faceLeft, float shadowScale = 1.f) {
    const int ground = engine::RenderSystem::SortingLayer("Ground");
    auto* body = Place(w, name, s, at, engine::RenderSystem::SortingLayer("Default"));
    body->flipX = faceLeft;
    auto* shadow = Place(w, name + " Shadow", art.shadow, {0, 0.02f, 0}, ground, 10, body->gameObject());
    shadow->transform().SetLocalScale({shadowScale, shadowScale, 1});
    return body->gameObject();
}

// ---------------------------------------------------------------- the panel

namespace palette = ui::palette;
using ui::kTop;

// Canvas units of the 1920 x 1080 reference (two thirds of a pixel each at 1280 x 720). The panel
// hangs below the heads-up display's top row, which the run manager shows in every scene but the lobby.
constexpr Vec2 kPanelSize{600, 760};
constexpr float kInner = 520;  // the panel's width inside its padding
// These three tables and the dropdown's options share one index, 0 to 2. A new time of day needs
// an entry in each, another option in BuildPanel and a higher bound in SetTimeOfDay.
constexpr const char* kTimesOfDay[] = {"Day", "Dusk", "Night"};
constexpr Color kTimeTint[] = {{1, 1, 1, 1}, {1.f, 0.80f, 0.66f, 1}, {0.55f, 0.62f, 0.95f, 1}};
constexpr uint32_t kTimeSky[] = {0x1b1f2a, 0x2a1a22, 0x0d1020};

// A rounded rectangle filled with a vertical gradient inside a one-pixel edge; UI sprites are made at
// about their size on a 1280 x 720 window, so corners stay round instead of stretching.
SpriteRef RoundedBox(const std::string& name, int w, int h, float radius, Color top, Color bottom, Color edge) {
    // Two masks do the work: mask is the full shape, inner the same shape drawn in by 1.5 pixels.
    // Where inner is 1 the fill shows, where it is 0 the edge does, and values between blend the
    // two.
    PixelImage mask(w, h);
    engine::PaintRoundedRect(mask, 0, 0, float(w), float(h), radius, Color::White());
    PixelImage inner(w, h);
    engine::PaintRoundedRect(inner, 1.5f, 1.5f, float(w) - 3.f, float(h) - 3.f, radius - 1.5f, Color::White());
    PixelImage img(w, h);
    for (int y = 0; y < h; ++y) {
        // Runs from top at row 0 to bottom at row h - 1, so h has to be at least 2, or this
        // divides by zero.
        Color fill = engine::mathf::Lerp(top, bottom, float(y) / float(h - 1));
        for (int x = 0; x < w; ++x) {
            float a = inner.At(x, y).a;
            Color c = engine::mathf::Lerp(edge, fill, a);
            // Alpha is worked out apart from the colour: the panel gets 0.9 at its edge and 0.93
            // inside, and the outer mask takes it to 0 beyond the rounded corners.
            img.Set(x, y, c.WithAlpha(mask.At(x, y).a * engine::mathf::LerpUnclamped(edge.a, fill.a, a)));
        }
    }
    return engine::MakeSprite(name, img, 1.f);
}

SpriteRef Handle() {
    PixelImage img(36, 36);
    engine::PaintCircle(img, {18, 18}, 17.f, Color::Hex(0x1a1c2c));
    engine::PaintCircle(img, {18, 18}, 15.f, Color::Hex(0xf0f4ff));
    engine::PaintCircle(img, {18, 18}, 7.f, Color::Hex(0x41a6f6));
    return engine::MakeSprite("showcase/ui_handle", img, 1.f);
}

SpriteRef Arrow() {
    PixelImage img(14, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = y; x < 14 - y; ++x) img.Set(x, y, Color::White());
    return engine::MakeSprite("showcase/ui_arrow", img, 1.f);
}

// The rect of a widget built this frame (graphics find their rect only when they wake).
engine::RectTransform* RectOf(engine::Component* c) { return c->gameObject()->GetComponent<engine::RectTransform>(); }

engine::Label* Caption(engine::GameObject* parent, const std::string& name, float y, const std::string& text) {
    return ui::Text(parent, name, kTop, {0, y}, {kInner, 36}, text, 28, engine::TextAlignment::Left, palette::kGold);
}

struct Panel {
    engine::Button* button;
    engine::Label* clicks;
    engine::Label* bloom;
    engine::Slider* slider;
    engine::Dropdown* dropdown;
};

// Lays the widgets out by hand from top to bottom, each offset counted from the panel's top edge,
// so a taller widget means shifting those below it. The click handler and the starting values are
// not set here; BuildShowcaseScene adds them.
Panel BuildPanel(engine::World& w) {
    const Color edge = Color::Hex(0x6b7fd0, 0.9f);
    engine::GameObject* canvas = ui::Canvas(w, "Showcase UI", 20);
    auto* panel = ui::Panel(canvas, "Panel", ui::kTopRight, {-36, -130}, kPanelSize, Color::White(),
                            RoundedBox("showcase/ui_panel", 300, 380, 14.f, Color::Hex(0x1c2240, 0.93f),
                                       Color::Hex(0x0e1019, 0.93f), edge));
    panel->raycastTarget = true;  // clicks on the panel do not fall through to the meadow
    engine::GameObject* p = panel->gameObject();

    ui::Text(p, "Title", kTop, {0, -34}, {kInner, 60}, "Aurafall engine showcase", 44);
    ui::Text(p, "Subtitle", kTop, {0, -96}, {kInner, 44}, "引擎展示：按钮、滑块、下拉菜单", 30,
             engine::TextAlignment::Center, palette::kSubtle);
    ui::Panel(p, "Rule", kTop, {0, -158}, {kInner, 3}, edge.WithAlpha(0.5f));

    Panel out{};
    Caption(p, "Button Caption", -180, "Button · 按钮");
    SpriteRef buttonArt = RoundedBox("showcase/ui_button", 160, 54, 12.f, Color::Hex(0x4a6be0), Color::Hex(0x2b3f9a),
                                     Color::Hex(0x9fb4ff));
    out.button = ui::TextButton(p, "Hop Button", kTop, {-140, -226}, {240, 80}, "Hop!", 38);
    if (auto* bg = out.button->targetGraphic.Get()) {
        bg->sprite = buttonArt;
        bg->SetColor(Color::White());
    }
    out.button->pressedColor = {0.75f, 0.78f, 0.9f, 1};
    out.clicks = ui::Text(p, "Click Count", kTop, {130, -226}, {260, 80}, "Clicks: 0", 34, engine::TextAlignment::Left);

    Caption(p, "Slider Caption", -334, "Slider · 滑块");
    out.bloom = ui::Text(p, "Bloom Value", kTop, {0, -334}, {kInner, 36}, "", 28, engine::TextAlignment::Right);
    SpriteRef track = RoundedBox("showcase/ui_track", 174, 14, 7.f, Color::Hex(0x07080e, 0.9f), Color::Hex(0x161a2a, 0.9f),
                                 Color::Hex(0x3a4470));
    // An invisible rect that carries the slider, taller than the 20-unit track so that it is
    // easier to grab. Track and handle ignore raycasts, so they do not take the pointer from it.
    auto* slider = ui::Panel(p, "Bloom Slider", kTop, {0, -392}, {kInner, 44}, Color::Clear());
    auto* trackImg = ui::Panel(slider->gameObject(), "Track", ui::kCenter, {0, 0}, {kInner, 20}, Color::White(), track);
    trackImg->raycastTarget = false;
    engine::Image* fill = ui::Bar(trackImg->gameObject(), "Fill", palette::kExp, track);
    fill->fillMethod = engine::FillMethod::None;  // the slider sizes the fill's rect
    auto* handle = ui::Panel(slider->gameObject(), "Handle", ui::kLeft, {0, 0}, {52, 52}, Color::White(), Handle());
    handle->raycastTarget = false;
    RectOf(handle)->pivot = {0.5f, 0.5f};
    out.slider = slider->gameObject()->AddComponent<engine::Slider>();
    out.slider->fillRect = RectOf(fill);
    out.slider->handleRect = RectOf(handle);
    out.slider->SetRange(0.f, 2.f);

    Caption(p, "Dropdown Caption", -478, "Dropdown · 下拉菜单");
    auto* box = ui::Panel(p, "Time Of Day", kTop, {0, -522}, {kInner, 72}, Color::White(),
                          RoundedBox("showcase/ui_field", 260, 36, 9.f, Color::Hex(0x262c48), Color::Hex(0x1b2036),
                                     Color::Hex(0x5a6aa8)));
    engine::Label* shown = ui::Text(box->gameObject(), "Label", ui::kLeft, {26, 0}, {400, 72}, "", 32,
                                    engine::TextAlignment::Left);
    ui::Panel(box->gameObject(), "Arrow", ui::kRight, {-28, 0}, {21, 12}, palette::kSubtle, Arrow())->raycastTarget = false;
    out.dropdown = box->gameObject()->AddComponent<engine::Dropdown>();
    out.dropdown->captionText = shown;
    out.dropdown->listColor = Color::Hex(0x0e1019, 0.98f);
    out.dropdown->itemColor = Color::Hex(0x1c2240);
    out.dropdown->selectedItemColor = Color::Hex(0x3b5dc9);
    // Kept in the order of kTimesOfDay, because the chosen option's number is used directly as the
    // index for tint and sky.
    out.dropdown->SetOptions({kTimesOfDay[0], kTimesOfDay[1], kTimesOfDay[2]});

    ui::Panel(p, "Rule", kTop, {0, -626}, {kInner, 3}, edge.WithAlpha(0.5f));
    ui::Text(p, "Footer", kTop, {0, -644}, {kInner, 80},
             "Animator: the torch and the slime\n<color=#a7b0c0>补间动画：漂浮的宝石</color>", 26,
             engine::TextAlignment::Top, palette::kSubtle);
    return out;
}

// Wraps the clip in a controller with that one state, named after the clip, so there is nothing to
// switch between and repetition comes from the clip itself. Track paths in the clip start at go:
// "" is go, "Flame" its child.
void Animate(engine::GameObject* go, const std::shared_ptr<engine::AnimationClip>& clip) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState(clip->name(), clip);
    go->AddComponent<engine::Animator>()->SetController(std::move(controller));
}

}  // namespace

// ---------------------------------------------------------------- ShowcaseController

void ShowcaseController::DeclareOperations(engine::Operations<ShowcaseController>& ops) {
    ops.Add<&ShowcaseController::Hop>("Hop");
}

// Records where the hopper and its shadow rest, since Hop aims at these heights and not at the
// current ones; both have to be at rest at this point. Then it applies each widget's value and
// only afterwards subscribes to its changes. A missing object or widget is skipped.
void ShowcaseController::Awake() {
    log_ = engine::log::Enabled(engine::log::Channel::UI);
    if (engine::GameObject* h = hopper.Get()) groundY_ = h->transform().position().y;
    if (engine::GameObject* s = hopperShadow.Get()) {
        shadowY_ = s->transform().localPosition().y;
        shadowScale_ = s->transform().localScale().x;
    }
    // The widgets' authored values are shown once, quietly; from here on they follow the user.
    bool logging = log_;
    // SetBloom and SetTimeOfDay check log_, so switching it off keeps this first pass out of the
    // log.
    log_ = false;
    if (engine::Slider* s = bloomSlider.Get()) {
        SetBloom(s->value());
        sliderHook_ = {s->onValueChanged, [this](float v) { SetBloom(v); }};
    }
    if (engine::Dropdown* d = timeOfDay.Get()) {
        SetTimeOfDay(d->value());
        dropdownHook_ = {d->onValueChanged, [this](int i) { SetTimeOfDay(i); }};
    }
    log_ = logging;
}

// Counts and shows the click first, so it registers even when there is no hopper. The jump is one
// sequence of two halves, up and down, with the shadow's tweens joined to each half.
void ShowcaseController::Hop() {
    ++clicks_;
    if (engine::Label* l = clickLabel.Get()) l->SetText("Clicks: " + std::to_string(clicks_));
    if (log_) engine::log::Info("Showcase: hop button clicked " + std::to_string(clicks_) + " times");
    engine::GameObject* body = hopper.Get();
    if (!body) return;
    // A click in mid-air starts a new hop from where the hopper is.
    engine::Tweens::Kill(body);
    const float half = hopSeconds * 0.5f;
    engine::Transform& t = body->transform();
    // The sequence is targeted at the body so that Kill above stops all of it on the next click,
    // the shadow's tweens included.
    engine::SequenceHandle seq = engine::Tweens::NewSequence().SetTarget(body);
    // The peak is taken from the resting height, so quick clicks do not climb: from a rest at
    // -1.6, a hopHeight of 1 gives -0.6 even when the click comes in mid-air.
    seq.Append(engine::Tweens::MoveY(t, groundY_ + hopHeight, half).SetEase(engine::Ease::OutQuad));
    // In that same hop the shadow's local y goes from 0.02 to -0.98, and -0.6 - 0.98 = -1.58 is
    // the world height it started from. It stays there during the hop only as long as its ease and
    // duration equal the body's.
    engine::GameObject* shadow = hopperShadow.Get();
    // The shadow is the hopper's child: it moves down by as much as its owner rises, so it stays on the
    // ground, and shrinks while the hopper is up.
    if (shadow)
        seq.Join(engine::Tweens::LocalMoveY(shadow->transform(), shadowY_ - hopHeight, half).SetEase(engine::Ease::OutQuad))
            .Join(engine::Tweens::Scale(shadow->transform(), shadowScale_ * 0.6f, half));
    seq.Append(engine::Tweens::MoveY(t, groundY_, half).SetEase(engine::Ease::InQuad));
    if (shadow)
        seq.Join(engine::Tweens::LocalMoveY(shadow->transform(), shadowY_, half).SetEase(engine::Ease::InQuad))
            .Join(engine::Tweens::Scale(shadow->transform(), shadowScale_, half));
}

void ShowcaseController::SetBloom(float intensity) {
    if (auto* rs = engine::RenderSystem::Get()) rs->bloomIntensity = intensity;
    char text[32];
    std::snprintf(text, sizeof text, "Bloom %.2f", double(intensity));
    if (engine::Label* l = bloomLabel.Get()) l->SetText(text);
    if (log_) engine::log::Info(std::string("Showcase: ") + text);
}

void ShowcaseController::SetTimeOfDay(int index) {
    if (index < 0 || index > 2) return;
    // Overwrites the whole colour, alpha included. That is why BuildShowcaseScene leaves additive
    // sprites out of tinted: the glows have alphas of their own. An entry whose renderer is gone
    // is skipped.
    for (auto& r : tinted)
        if (engine::SpriteRenderer* s = r.Get()) s->color = kTimeTint[index];
    if (auto* rs = engine::RenderSystem::Get()) rs->camera().background = Color::Hex(kTimeSky[index]);
    if (log_) engine::log::Info(std::string("Showcase: time of day ") + kTimesOfDay[index]);
}

// ---------------------------------------------------------------- the scene

void BuildShowcaseScene(engine::World& w, bool night) {
    Art_ art = MakeArt();
    const int ground = engine::RenderSystem::SortingLayer("Ground");
    const int def = engine::RenderSystem::SortingLayer("Default");
    const int fx = engine::RenderSystem::SortingLayer("Effects");

    if (auto* rs = engine::RenderSystem::Get()) {
        // Five screen pixels per art pixel at 720 lines, and the meadow left of the panel.
        rs->camera().position = {1.5f, 0, -10};
        rs->camera().orthographicSize = 4.5f;
        // Set before the panel exists, because its slider takes its starting value from here near
        // the end.
        rs->bloomIntensity = night ? 1.2f : 0.7f;
    }

    // The grid covers x from -9.5 to 10.5 and y from -5.5 to 5.5. The camera sees 9 units in
    // height and, at 16:9, 16 across, so x from -6.5 to 9.5, and the tiles fill the view.
    engine::GameObject* tiles = w.CreateObject("Ground");
    for (int ty = -5; ty <= 5; ++ty)
        for (int tx = -9; tx <= 10; ++tx) {
            // The path steps down from left to right: row -2 runs the full width, row -1 joins it
            // left of x = -4 and row -3 right of x = 2. So (3, -3) is path and (2, -3) is grass.
            bool path = ty == -2 || (ty == -3 && tx > 2) || (ty == -1 && tx < -4);
            SpriteRef s = path ? art.path : art.grass[Hash(tx, ty, 5) % 4];
            Place(w, "Tile", s, {float(tx), float(ty), 0}, ground, path ? 1 : 0, tiles);
        }

    Place(w, "Tree", art.tree, {-5.5f, 1.3f, 0}, def);
    Place(w, "Tree", art.tree, {5.2f, 1.9f, 0}, def);
    Place(w, "Tree", art.tree, {-2.2f, 2.6f, 0}, def);
    Place(w, "Tree", art.tree, {6.4f, -3.6f, 0}, def);
    Place(w, "Rock", art.rock, {2.3f, 1.4f, 0}, def);
    Place(w, "Rock", art.rock, {-6.0f, -3.3f, 0}, def)->flipX = true;

    engine::GameObject* knight = Character(w, art, "Knight", art.knight, {-1.2f, -1.6f, 0}, false);
    engine::GameObject* mage = Character(w, art, "Mage", art.mage, {-3.0f, -0.6f, 0}, false);
    engine::GameObject* slime = Character(w, art, "Slime", art.slime, {2.0f, -1.1f, 0}, true, 0.9f);
    Character(w, art, "Slime", art.slime, {3.6f, -2.6f, 0}, true, 0.9f);
    engine::GameObject* bat = Character(w, art, "Bat", art.bat, {3.2f, 0.2f, 0}, true, 0.7f);
    // Drops the shadow to 0.9 units below the bat, which makes it read as flying.
    if (auto* sh = bat->FindChild("Bat Shadow")) sh->transform().SetLocalPosition({0, -0.9f, 0});

    // The slime the lightning strikes bobs: two frames, pressed flat for a moment.
    auto bob = std::make_shared<engine::AnimationClip>("Bob", 0.8f, true);
    // The empty path means the slime itself. It is flat from 0.5 to 0.7 seconds; without the last
    // key it would stay flat until the clip ends at 0.8.
    bob->SpriteKeys("", {{0.f, art.slimeBob[0]}, {0.5f, art.slimeBob[1]}, {0.7f, art.slimeBob[0]}});
    Animate(slime, bob);

    // A torch whose flame cycles through three frames while its light flickers.
    auto* torch = Place(w, "Torch", art.torch, {-4.4f, -1.5f, 0}, def);
    // Flame and Glow are the paths the burn clip looks up, so a rename has to be made on both
    // sides.
    Place(w, "Flame", art.flame[0], {0, 0.9f, 0}, def, 1, torch->gameObject());
    auto* torchGlow = Place(w, "Glow", art.torchGlow, {0, 1.15f, 0}, fx, 0, torch->gameObject());
    // Additive drawing brightens what lies behind instead of covering it, and the flag also keeps
    // the glow out of the time-of-day tint.
    torchGlow->material.additive = true;
    torchGlow->transform().SetLocalScale({0.6f, 0.6f, 1});
    auto burn = std::make_shared<engine::AnimationClip>("Burn", 0.36f, true);
    // Three frames of 0.12 seconds fill the 0.36-second clip exactly, and the glow's first and
    // last alpha are both 0.55, so its light does not jump when the clip repeats.
    burn->SpriteFrames("Flame", art.flame, 0.12f)
        .ColorKeys("Glow", {{0.f, Color::White().WithAlpha(0.55f)},
                            {0.12f, Color::White().WithAlpha(0.75f)},
                            {0.24f, Color::White().WithAlpha(0.45f)},
                            {0.36f, Color::White().WithAlpha(0.55f)}});
    Animate(torch->gameObject(), burn);

    // The mage's orb, hovering with its own light.
    auto* orbGlow = Place(w, "Orb Glow", art.orbGlow, {0.75f, 0.9f, 0}, fx, 0, mage);
    orbGlow->material.additive = true;
    orbGlow->color = Color::White().WithAlpha(0.55f);
    orbGlow->transform().SetLocalScale({0.4f, 0.4f, 1});
    Place(w, "Orb", art.orb, {0.75f, 0.9f, 0}, def, 1, mage);

    // An experience gem that glows and floats up and down for ever, its light breathing with it.
    engine::GameObject* gemFloat = w.CreateObject("Gem Float");
    gemFloat->transform().SetPosition({0.7f, 2.2f, 0});  // clear of the character the run manager places at the origin
    auto* gemGlow = Place(w, "Gem Glow", art.gemGlow, {0, 0, 0}, fx, 0, gemFloat);
    gemGlow->material.additive = true;
    gemGlow->color = Color::White().WithAlpha(0.6f);
    gemGlow->transform().SetLocalScale({0.45f, 0.45f, 1});
    auto* gem = Place(w, "Gem", art.gem, {0, 0, 0}, def, 2, gemFloat);
    gem->transform().SetLocalRotation({8.f, false});
    // Relative, so the parent goes from 2.2 to 2.5 and back; without that it would head for y =
    // 0.3. The glow's endless yoyo below has the same length and ease, so light and height stay in
    // step.
    engine::Tweens::LocalMoveY(gemFloat->transform(), kGemFloat, 1.1f)
        .SetRelative()
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
    engine::Tweens::Scale(gemGlow->transform(), 0.6f, 1.1f).SetEase(engine::Ease::InOutQuad).SetLoops(-1, engine::LoopType::Yoyo);

    // Lightning arcs from the orb to the slime.
    engine::GameObject* chain = w.CreateObject("Lightning");
    auto* line = chain->AddComponent<engine::LineRenderer>();
    // Fixed points worked out by hand: the mage at (-3, -0.6) plus the orb's offset (0.75, 0.9) is
    // (-2.25, 0.3), and the other end is half a unit above the slime's position. Moving either
    // figure means changing these, and for the slime the spark below as well.
    line->SetPosition(0, {-2.25f, 0.3f, 0});
    line->SetPosition(1, {2.0f, -0.6f, 0});
    line->width = 0.35f;
    line->material = {art.bolt[0], Color::Hex(0xfff2c0, 0.9f), true};
    line->sortingLayer = fx;
    auto* spark = Place(w, "Spark", art.sparkGlow, {2.0f, -0.6f, 0}, fx);
    spark->material.additive = true;
    spark->color = Color::White().WithAlpha(0.5f);
    spark->transform().SetLocalScale({0.35f, 0.35f, 1});

    Panel panel = BuildPanel(w);
    auto* controller = w.CreateObject("Showcase")->AddComponent<ShowcaseController>();
    controller->hopper = knight;
    controller->hopperShadow = knight->FindChild("Knight Shadow");
    controller->clickLabel = panel.clicks;
    controller->bloomLabel = panel.bloom;
    controller->bloomSlider = panel.slider;
    controller->timeOfDay = panel.dropdown;
    // Only this scene's sprites: the lobby's survivors keep their own colours.
    for (auto* r : w.FindObjectsOfType<engine::SpriteRenderer>(true))
        if (!r->material.additive && r->gameObject()->scene() == knight->scene()) controller->tinted.emplace_back(r);
    // Copies the renderer's bloom into the slider without raising an event; the controller shows
    // it in the label when it wakes.
    if (auto* rs = engine::RenderSystem::Get()) panel.slider->SetValueWithoutNotify(rs->bloomIntensity);
    // Index 2 is Night and 0 is Day. The controller's Awake turns the number into tint and sky.
    panel.dropdown->SetValueWithoutNotify(night ? 2 : 0);
    ui::OnClick(panel.button, controller->gameObject(), "Hop");
}

}  // namespace content
