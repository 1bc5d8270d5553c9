/*
 * Builds the drop templates for the experience gem, the coin and the magnet and keeps them in the
 * world's GameData, so later calls return the same set. BuildPickupTemplates drives it all: on the
 * first call it reads the numbers from JSON over built-in defaults, has each sprite painted from
 * character grids, and passes both to Pickup for the common object. It then adds the component
 * that makes each drop what it is. The pool sizes travel with the templates, for whoever fills the
 * pools.
 */
#include "content/templates/pickups.hpp"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_bank.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/names.hpp"
#include "game/pickups/exp_gem.hpp"
#include "game/pickups/orvel_collectable.hpp"
#include "game/pickups/s_magnet_collectable.hpp"
#include "game/data/game_data.hpp"

namespace content {
namespace {
using engine::Color;
using Json = nlohmann::json;

// The initialisers are the built-in values: ReadNumbers starts from them and overwrites a member
// only when the file gives a usable one.
struct PickupNumbers {
    Color lv1{0.45f, 0.95f, 0.55f, 1}, lv2{0.35f, 0.75f, 1, 1}, lv3{1, 0.45f, 0.85f, 1};
    float gemRadius = 0.22f, orvelRadius = 0.22f, magnetRadius = 0.3f;
    int gemPool = 300, orvelPool = 300, magnetPool = 4;
};

// Any value that is missing or unusable keeps the built-in one, with a line in the log.
PickupNumbers ReadNumbers() {
    // Already complete at this point, so a file that cannot be loaded simply returns it unchanged.
    PickupNumbers n;
    const auto path = engine::platform::AssetsDir() / "pickups.json";
    const std::optional<Json> root = engine::LoadJsonObjectFile(path, {"", "the pickups use their built-in numbers."});
    if (!root) return n;
    engine::JsonReader r(*root, {.source = path.string(), .keeps = "the built-in value is used."});
    engine::JsonReader colours = r.Object("gemColors");
    // Pairs each JSON key with a pointer to its member, so one loop fills all three tints.
    for (auto [key, colour] : {std::pair{"lv1Color", &n.lv1}, std::pair{"lv2Color", &n.lv2}, std::pair{"lv3Color", &n.lv3}}) {
        float v[4];
        // A tint takes four numbers, the last being alpha. It changes as a whole or not at all:
        // `v` has no initial values and is read only after Numbers reports success.
        if (colours.Numbers(key, v)) *colour = {v[0], v[1], v[2], v[3]};
    }
    engine::JsonReader radius = r.Object("colliderRadius");
    // The lower bound of 0.01 refuses zero and negative radii, so a circle always has some area to
    // touch. The same limits hold for all three drops.
    radius.Number("ExpGem", n.gemRadius, engine::NumberRange::Between(0.01f, 5));
    radius.Number("OrvelCollectable", n.orvelRadius, engine::NumberRange::Between(0.01f, 5));
    radius.Number("SMagnetCollectable", n.magnetRadius, engine::NumberRange::Between(0.01f, 5));
    engine::JsonReader pools = r.Object("initialSize");
    // A few digits too many would have the stage make millions of copies before it opens.
    const engine::IntRange poolSize = engine::IntRange::Between(0, 1000);
    pools.Int("ExpGem", n.gemPool, poolSize);
    pools.Int("OrvelCollectable", n.orvelPool, poolSize);
    pools.Int("SMagnetCollectable", n.magnetPool, poolSize);
    return n;
}

// A faceted gem drawn in light greys so that the tint gives it its colour.
engine::SpriteRef GemSprite() {
    // Each character is one pixel, looked up in the palette below, and every row must be the same
    // length. The 8 by 8 grid becomes 16 by 16 after the upscale by 2.
    engine::PixelImage art = engine::PixelArt(
        {"...oo...", "..owwo..", ".owwlso.", "owwllsso", "olllssdo", ".olssdo.", "..osdo..", "...oo..."},
        {{'o', Color::Hex(0x1a1c2c)}, {'w', Color::Hex(0xffffff)}, {'l', Color::Hex(0xe4e8f0)},
         {'s', Color::Hex(0xb8c0cc)}, {'d', Color::Hex(0x8a94a6)}});
    return engine::MakeSprite("pickup/exp_gem", engine::Upscale(art, 2), 32.f);
}

// Unlike the gem, the coin has its final colours in its palette, since no tints are set on its
// component.
engine::SpriteRef CoinSprite() {
    engine::PixelImage art = engine::PixelArt(
        {"..oooo..", ".oggggo.", "ogwyyggo", "ogyoogdo", "ogyoogdo", "oggggddo", ".odddddo", "..oooo.."},
        {{'o', Color::Hex(0x5a3a10)}, {'g', Color::Hex(0xffcd55)}, {'w', Color::Hex(0xfff6c8)},
         {'y', Color::Hex(0xffe08a)}, {'d', Color::Hex(0xc8902b)}});
    return engine::MakeSprite("pickup/orvel", engine::Upscale(art, 2), 32.f);
}

engine::SpriteRef MagnetSprite() {
    engine::PixelImage art = engine::PixelArt(
        {"oooo..oooo", "orro..obbo", "orro..obbo", "orro..obbo", "orroooobbo", "orrrrrbbbo",
         ".orrrrbbo.", "..oooooo..", "..........", ".........."},
        {{'o', Color::Hex(0x1a1c2c)}, {'r', Color::Hex(0xe43b44)}, {'b', Color::Hex(0x41a6f6)}});
    // The glow is the canvas and is painted first, so the magnet drawn afterwards lies on top of
    // it.
    engine::PixelImage glow(28, 28);
    engine::PaintSoftGlow(glow, {14, 14}, 13.f, Color{1, 0.95f, 0.6f, 0.55f});
    // The 10 by 10 grid becomes 20 by 20 and its last two rows are blank, so the visible part is
    // 20 by 16. Placed at (4, 6) it spans 4 to 24 across and 6 to 22 down, which centres it on the
    // glow's middle at (14, 14). Changing the grid or the scale means working out this offset
    // again.
    glow.Draw(engine::Upscale(art, 2), 4, 6);
    return engine::MakeSprite("pickup/super_magnet", glow, 40.f);
}

// Makes the part all drops share; the caller adds the component with the drop's own behaviour to
// the returned root.
engine::GameObject* Pickup(engine::World& w, const char* name, const engine::SpriteRef& sprite, float radius) {
    engine::GameObject* root = w.CreateTemplate(name);
    // AuthorCollisionMatrix adds this layer to the world. While the name is unknown the index is
    // negative, and the object stays on the layer it was created with.
    if (int layer = w.NameToLayer(game::names::kPickupLayer); layer >= 0) root->SetLayer(layer);
    auto* sr = root->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Default");
    auto* circle = root->AddComponent<engine::CircleCollider2D>();
    // A trigger reports overlaps without pushing anything, so drops do not block whoever walks
    // over them.
    circle->SetIsTrigger(true);
    circle->SetRadius(radius);
    return root;
}
}  // namespace

const PickupTemplates& BuildPickupTemplates(engine::World& w) {
    // `t` refers to the kept object itself, so assigning to it at the end is what stores the
    // templates for the next call.
    PickupTemplates& t = game::GameData::Of(w).Keep<PickupTemplates>();
    if (t.expGem) return t;  // built once a world
    const PickupNumbers n = ReadNumbers();
    engine::AudioBank& sounds = engine::AudioBank::Default();

    // The template's name doubles as its pool's key, so it comes from the shared constants and not
    // from a literal.
    engine::GameObject* gem = Pickup(w, game::names::kExpGemPool, GemSprite(), n.gemRadius);
    auto* g = gem->AddComponent<game::ExpGem>();
    g->lv1Color = n.lv1;
    g->lv2Color = n.lv2;
    g->lv3Color = n.lv3;
    g->expGainSound = sounds.Get("expGainSound");

    engine::GameObject* coin = Pickup(w, game::names::kOrvelPool, CoinSprite(), n.orvelRadius);
    coin->AddComponent<game::OrvelCollectable>()->orvelGainSound = sounds.Get("orvelGainSound");

    engine::GameObject* magnet = Pickup(w, game::names::kSuperMagnetPool, MagnetSprite(), n.magnetRadius);
    magnet->AddComponent<game::SMagnetCollectable>()->magnetGainSound = sounds.Get("magnetGainSound");

    // The values go in by position and must follow the member order of PickupTemplates; two pool
    // sizes swapped would still compile. Filling everything at once, last, also means that
    // `expGem`, which the check at the top tests, is set only when the whole set is ready.
    t = {gem, coin, magnet, n.gemPool, n.orvelPool, n.magnetPool};
    return t;
}

}  // namespace content
