/*
 * Paints its own pictures pixel by pixel and lays them out as a small meadow scene, by day or by
 * night. Characters come from rows of letters looked up in a palette, the rest from painted shapes
 * and hashed speckles. MakeArt turns the pictures into sprites, and BuildShowcaseScene hands those
 * to Place, directly or through Character, which adds a shadow. Nothing is random, so each build
 * gives the same layout. Night changes the background and bloom first and tints the sprites last,
 * once they all exist.
 */
#include "content/showcase_scene.hpp"

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace content {
namespace {

using engine::Color;
using engine::PixelImage;
using engine::SpriteRef;
using engine::Vec2;
using engine::Vec3;

// Pixels per world unit: a 16-pixel tile is exactly one unit wide, which is why the ground can be
// laid at whole-number positions.
constexpr float kPpu = 16.f;
// Pivot for standing characters, as a fraction of the picture: the middle of the width, just above
// the bottom edge. A character's position is therefore the spot it stands on.
const Vec2 kFeet{0.5f, 0.02f};

// Built on the first call and shared afterwards. Each letter used in the art rows needs an entry
// here; the dots that fill the empty pixels have none.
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
    // The half is followed by its own reverse, so the centre column appears twice and the width is
    // always even: "rrrrocyc" becomes "rrrrocyccycorrrr", 16 pixels from 8.
    std::vector<std::string> rows;
    for (auto h : halves) rows.push_back(std::string(h) + std::string(h.rbegin(), h.rend()));
    return rows;
}
PixelImage Art(const std::vector<std::string>& rows) {
    // The views point into the strings of rows without copying them, so rows has to stay alive
    // until PixelArt returns.
    std::vector<std::string_view> views(rows.begin(), rows.end());
    return engine::PixelArt(views, Palette());
}

// A deterministic speckle so every grass tile differs without a random source.
uint32_t Hash(int x, int y, int salt) {
    // Unsigned arithmetic wraps on overflow, and negative coordinates convert to large unsigned
    // values, so the ground loop can pass tiles such as (-9, -5). The result is never negative, so
    // a remainder of it can serve as an index.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

PixelImage GrassTile(int variant) {
    PixelImage img(16, 16, Color::Hex(0x3e8948));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A value from 0 to 99 for each pixel: 0 to 5 gives the lighter green, 6 to 10 the
            // darker one, and the rest keep the base colour.
            uint32_t h = Hash(x, y, variant) % 100;
            if (h < 6) img.Set(x, y, Color::Hex(0x4a9a55));
            else if (h < 11) img.Set(x, y, Color::Hex(0x327340));
        }
    // Blades of grass.
    for (int i = 0; i < 4; ++i) {
        // x falls in 1 to 14 and y in 3 to 14, so the blade's second pixel at y - 1 is 2 at the
        // least and stays inside the tile.
        int x = int(Hash(i, 7, variant) % 14) + 1, y = int(Hash(i, 9, variant) % 12) + 3;
        img.Set(x, y, Color::Hex(0x63c74d));
        img.Set(x, y - 1, Color::Hex(0x63c74d));
    }
    // The comma joins both Set calls into one statement, so the two flowers depend on the same
    // condition.
    if (variant == 3) img.Set(4, 5, Color::Hex(0xffcd75)), img.Set(11, 10, Color::Hex(0xf4f4f4));  // a few flowers
    return img;
}

PixelImage PathTile() {
    PixelImage img(16, 16, Color::Hex(0xc9a36b));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Same scheme as the grass, with a fixed salt: all path tiles share one picture, about
            // 8 in 100 pixels darker and 4 lighter.
            uint32_t h = Hash(x, y, 11) % 100;
            if (h < 8) img.Set(x, y, Color::Hex(0xa8845a));
            else if (h < 12) img.Set(x, y, Color::Hex(0xe0c290));
        }
    return img;
}

PixelImage Tree() {
    PixelImage img(48, 64);
    // Painted from back to front. The trunk starts at row 38 while the big dark circle reaches
    // down to row 45, so the crown covers the top of the trunk; the smaller, lighter circles then
    // build the highlight towards the upper left.
    engine::PaintRoundedRect(img, 19, 38, 10, 24, 3, Color::Hex(0x5d3a1a));
    engine::PaintRoundedRect(img, 21, 38, 4, 24, 2, Color::Hex(0x7a4f2a));
    engine::PaintCircle(img, {24, 26}, 19, Color::Hex(0x1e4d2b));
    engine::PaintCircle(img, {16, 24}, 12, Color::Hex(0x2e6b3a));
    engine::PaintCircle(img, {31, 20}, 13, Color::Hex(0x2e6b3a));
    engine::PaintCircle(img, {22, 14}, 10, Color::Hex(0x3f8f47));
    engine::PaintCircle(img, {19, 11}, 4, Color::Hex(0x63c74d));
    return img;
}

PixelImage Rock() {
    PixelImage img(24, 16);
    // Each ellipse is smaller and sits further up and left than the one before, which leaves a
    // dark rim at the lower right.
    engine::PaintEllipse(img, {12, 9}, {11, 6.5f}, Color::Hex(0x3a4050));
    engine::PaintEllipse(img, {11, 8}, {9.5f, 5.f}, Color::Hex(0x6b7385));
    engine::PaintEllipse(img, {8, 6}, {4, 2}, Color::Hex(0x98a2b5));
    return img;
}

PixelImage Shadow() {
    PixelImage img(20, 8);
    engine::PaintEllipse(img, {10, 4}, {9, 3.2f}, Color::Black().WithAlpha(0.35f));
    return img;
}

PixelImage Glow(Color c) {
    PixelImage img(64, 64);
    // The radius is half the picture's width, so the glow fills its 64 pixels, 4 world units.
    // Callers shrink it by scale: 0.4 makes it 1.6 units across.
    engine::PaintSoftGlow(img, {32, 32}, 32, c);
    return img;
}

PixelImage Bolt(uint32_t seed) {
    // A jagged stroke across the strip, white at the core, gold at the edge.
    PixelImage img(48, 9);
    int y = 4;
    for (int x = 0; x < 48; ++x) {
        // The height changes at every fourth column and holds in between, which makes the jagged
        // steps. It lies in 2 to 6, so the gold edges stay within rows 1 to 7 of the 9. The seed
        // salts the hash, giving each frame its own shape.
        if (x % 4 == 0) y = 2 + int(Hash(x, 3, int(seed)) % 5);
        img.Set(x, y - 1, Color::Hex(0xffcd75, 0.8f));
        img.Set(x, y + 1, Color::Hex(0xffcd75, 0.8f));
        img.Set(x, y, Color::Hex(0xffffff));
    }
    return img;
}

// The scene's sprites, filled by MakeArt. The four grass variants are tied to two other places:
// the loop that makes them and the remainder of 4 that picks one for each tile.
struct Art_ {
    SpriteRef grass[4], path, tree, rock, shadow, knight, mage, slime, bat, gem, gemGlow, orbGlow, orb, sparkGlow;
    std::vector<SpriteRef> bolt;
};

Art_ MakeArt() {
    Art_ a;
    for (int i = 0; i < 4; ++i)
        a.grass[i] = engine::MakeSprite("showcase/grass" + std::to_string(i), GrassTile(i), kPpu, {0.5f, 0.5f});
    a.path = engine::MakeSprite("showcase/path", PathTile(), kPpu);
    // 0.03 of 64 pixels is about 2, the empty strip below the trunk, so a tree's position is the
    // foot of its trunk.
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
    // Written as left halves for Mirrored. The pivot is the centre rather than the feet, because
    // the bat hovers.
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
    a.gemGlow = engine::MakeSprite("showcase/gem_glow", Glow(Color::Hex(0x73eff7, 0.9f)), kPpu);
    a.orbGlow = engine::MakeSprite("showcase/orb_glow", Glow(Color::Hex(0xc58cff, 0.9f)), kPpu);
    a.sparkGlow = engine::MakeSprite("showcase/spark_glow", Glow(Color::Hex(0xffcd75, 0.8f)), kPpu);
    PixelImage orb(8, 8);
    engine::PaintCircle(orb, {4, 4}, 3.5f, Color::Hex(0x8f4fd6));
    engine::PaintCircle(orb, {3.3f, 3.3f}, 1.6f, Color::Hex(0xf0d8ff));
    a.orb = engine::MakeSprite("showcase/orb", orb, kPpu);
    a.bolt = engine::MakeSpriteFrames("showcase/bolt", {Bolt(1), Bolt(2)}, kPpu);
    return a;
}

engine::SpriteRenderer* Place(engine::World& w, const std::string& name, const SpriteRef& sprite, Vec3 at,
                              int layer, int order = 0, engine::GameObject* parent = nullptr) {
    // With a parent, the position is an offset from it; without one, it is a place in the world.
    // The renderer is returned so that callers can go on to set flip, colour or blending.
    engine::GameObject* go = w.CreateObject(name, parent);
    if (parent) go->transform().SetLocalPosition(at);
    else go->transform().SetPosition(at);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

engine::GameObject* Character(engine::World& w, const Art_& art, const std::string& name, const SpriteRef& s, Vec3 at,
                              bool faceLeft, float shadowScale = 1.f) {
    const int ground = engine::RenderSystem::SortingLayer("Ground");
    auto* body = Place(w, name, s, at, engine::RenderSystem::SortingLayer("Default"));
    body->flipX = faceLeft;
    // The shadow is a child of the body and so moves with it. Order 10 on the ground layer sets it
    // apart from the tiles, which use 0 and 1. The name suffix matters too: the bat's shadow is
    // looked up by it.
    auto* shadow = Place(w, name + " Shadow", art.shadow, {0, 0.02f, 0}, ground, 10, body->gameObject());
    shadow->transform().SetLocalScale({shadowScale, shadowScale, 1});
    return body->gameObject();
}

}  // namespace

void BuildShowcaseScene(engine::World& w, bool night) {
    Art_ art = MakeArt();
    const int ground = engine::RenderSystem::SortingLayer("Ground");
    const int def = engine::RenderSystem::SortingLayer("Default");
    const int fx = engine::RenderSystem::SortingLayer("Effects");

    // Camera and bloom belong to the render system; in a world without one they are skipped and
    // the objects are still created.
    if (auto* rs = engine::RenderSystem::Get()) {
        rs->camera().position = {0, 0, -10};
        rs->camera().orthographicSize = 3.6f;
        rs->camera().background = Color::Hex(night ? 0x0d1020 : 0x1b1f2a);
        rs->bloomIntensity = night ? 1.2f : 0.7f;
    }

    engine::GameObject* tiles = w.CreateObject("Ground");
    for (int ty = -5; ty <= 5; ++ty)
        for (int tx = -9; tx <= 9; ++tx) {
            // Row -2 is path along its whole length. Row -3 joins it from x = 3 rightwards and row
            // -1 from x = -5 leftwards, so (5, -3) is path but (0, -3) is grass.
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

    Character(w, art, "Knight", art.knight, {-1.2f, -1.6f, 0}, false);
    engine::GameObject* mage = Character(w, art, "Mage", art.mage, {-3.0f, -0.6f, 0}, false);
    Character(w, art, "Slime", art.slime, {2.0f, -1.1f, 0}, true, 0.9f);
    Character(w, art, "Slime", art.slime, {3.6f, -2.6f, 0}, true, 0.9f);
    engine::GameObject* bat = Character(w, art, "Bat", art.bat, {3.2f, 0.2f, 0}, true, 0.7f);
    // Drops the shadow well below the bat so that it seems to fly: with the bat at y 0.2, the
    // shadow lies at -0.7.
    if (auto* sh = bat->FindChild("Bat Shadow")) sh->transform().SetLocalPosition({0, -0.9f, 0});

    // The mage's orb, hovering with its own light.
    auto* orbGlow = Place(w, "Orb Glow", art.orbGlow, {0.75f, 0.9f, 0}, fx, 0, mage);
    orbGlow->additive = true;
    orbGlow->color = Color::White().WithAlpha(0.55f);
    orbGlow->transform().SetLocalScale({0.4f, 0.4f, 1});
    Place(w, "Orb", art.orb, {0.75f, 0.9f, 0}, def, 1, mage);

    // An experience gem that glows.
    auto* gemGlow = Place(w, "Gem Glow", art.gemGlow, {0.4f, 0.4f, 0}, fx);
    gemGlow->additive = true;
    gemGlow->color = Color::White().WithAlpha(0.6f);
    gemGlow->transform().SetLocalScale({0.45f, 0.45f, 1});
    auto* gem = Place(w, "Gem", art.gem, {0.4f, 0.4f, 0}, def, 2);
    gem->transform().SetLocalRotation({8.f, false});

    // Lightning arcs from the orb to the slime.
    engine::GameObject* chain = w.CreateObject("Lightning");
    auto* line = chain->AddComponent<engine::LineRenderer>();
    line->SetPosition(0, {-2.25f, 0.3f, 0});
    // Half a unit above the feet of the first slime, at (2.0, -1.1), so the bolt ends on its body.
    // The spark below repeats this point.
    line->SetPosition(1, {2.0f, -0.6f, 0});
    line->width = 0.35f;
    line->material = {art.bolt[0], Color::Hex(0xfff2c0, 0.9f), true};
    line->sortingLayer = fx;
    auto* spark = Place(w, "Spark", art.sparkGlow, {2.0f, -0.6f, 0}, fx);
    spark->additive = true;
    spark->color = Color::White().WithAlpha(0.5f);
    spark->transform().SetLocalScale({0.35f, 0.35f, 1});

    // Runs after all placing, since it tints only sprites that already exist, and it searches the
    // whole world for them. The colour is replaced, not blended with the old one, so the additive
    // glows are left out to keep their own colour and alpha.
    if (night)
        for (auto* r : w.FindObjectsOfType<engine::SpriteRenderer>())
            if (!r->additive) r->color = {0.55f, 0.62f, 0.95f, 1.f};
}

}  // namespace content
