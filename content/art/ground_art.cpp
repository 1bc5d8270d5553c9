#include "content/art/ground_art.hpp"

#include <cmath>
#include <string>

#include "content/art/meadow_art.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/camera/ground_follower.hpp"

namespace content {
namespace {
using meadow::Hash;
using engine::Color;
using engine::PixelImage;
using engine::SpriteRef;

constexpr float kPpu = 16.f;
constexpr int kMeadowRepeat = 20;  // tiles

PixelImage StoneTile(int variant) {
    PixelImage img(16, 16, Color::Hex(0x5a5f73));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t h = Hash(x, y, variant) % 100;
            Color c = h < 10 ? Color::Hex(0x4c5064) : (h < 18 ? Color::Hex(0x676d83) : Color::Hex(0x5a5f73));
            if (x == 0 || y == 0) c = Color::Hex(0x474b5f);  // mortar lines
            if (x == 15 || y == 15) c = Color::Hex(0x646a80);
            img.Set(x, y, c);
        }
    return img;
}

PixelImage Pillar() {
    PixelImage img(20, 44);
    engine::PaintEllipse(img, {10, 41}, {9, 3}, Color{0, 0, 0, 0.3f});
    engine::PaintRoundedRect(img, 2, 36, 16, 6, 2, Color::Hex(0x8a90a8));
    engine::PaintRoundedRect(img, 4, 6, 12, 32, 2, Color::Hex(0xb7bdd3));
    engine::PaintRoundedRect(img, 6, 6, 3, 32, 1, Color::Hex(0xdde2f2));
    engine::PaintRoundedRect(img, 2, 2, 16, 6, 2, Color::Hex(0x8a90a8));
    return img;
}

PixelImage Lantern() {
    PixelImage img(16, 32);
    engine::PaintRoundedRect(img, 7, 8, 2, 22, 1, Color::Hex(0x3d4052));
    engine::PaintRoundedRect(img, 4, 2, 8, 8, 2, Color::Hex(0xffcd75));
    return img;
}

// A long carpet with a gold border, laid over the courtyard from the middle to the north wall.
PixelImage Carpet() {
    PixelImage img(48, 112);
    engine::PaintRoundedRect(img, 0, 0, 48, 112, 4, Color::Hex(0xc9a227));
    engine::PaintRoundedRect(img, 3, 3, 42, 106, 3, Color::Hex(0x7a1f3d));
    engine::PaintRoundedRect(img, 7, 7, 34, 98, 2, Color::Hex(0x94284a));
    for (int y = 14; y < 100; y += 16) engine::PaintCircle(img, {24.f, static_cast<float>(y)}, 3.f, Color::Hex(0xc9a227));
    return img;
}

PixelImage Glow(Color c, int size) {
    PixelImage img(size, size);
    engine::PaintSoftGlow(img, {size * 0.5f, size * 0.5f}, size * 0.5f, c);
    return img;
}

void Place(engine::World& w, const std::string& name, const SpriteRef& sprite, engine::Vec3 at, const char* layer,
           int order = 0, bool additive = false) {
    engine::GameObject* go = w.CreateObject(name);
    go->transform().SetPosition(at);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayer = engine::RenderSystem::SortingLayer(layer);
    sr->sortingOrder = order;
    sr->material.additive = additive;
}

// Tiles cover [-halfW, halfW] x [-halfH, halfH] world units, one unit per tile. With a period the
// pattern repeats every `period` tiles both ways.
engine::GameObject* Floor(engine::World& w, const std::vector<SpriteRef>& tiles, int halfW, int halfH, int salt,
                          int period = 0) {
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    engine::GameObject* floor = w.CreateObject("Floor");
    for (int y = -halfH; y <= halfH; ++y)
        for (int x = -halfW; x <= halfW; ++x) {
            engine::GameObject* t = w.CreateObject("Tile", floor);
            t->transform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
            auto* sr = t->AddComponent<engine::SpriteRenderer>();
            sr->sprite = tiles[Hash(wrap(x), wrap(y), salt) % tiles.size()];
            sr->sortingLayer = engine::RenderSystem::SortingLayer("Ground");
        }
    return floor;
}

std::vector<SpriteRef> Tiles(const std::string& name, PixelImage (*make)(int)) {
    std::vector<SpriteRef> out;
    for (int i = 0; i < 4; ++i) out.push_back(engine::MakeSprite(name + std::to_string(i), make(i), kPpu));
    return out;
}
}  // namespace

void BuildLobbyGround(engine::World& w) {
    Floor(w, Tiles("lobby/stone", StoneTile), 14, 9, 3);
    SpriteRef pillar = engine::MakeSprite("lobby/pillar", Pillar(), kPpu, {0.5f, 0.05f});
    SpriteRef lantern = engine::MakeSprite("lobby/lantern", Lantern(), kPpu, {0.5f, 0.05f});
    SpriteRef warm = engine::MakeSprite("lobby/lantern_glow", Glow(Color::Hex(0xffcd75, 0.55f), 48), kPpu);
    Place(w, "Carpet", engine::MakeSprite("lobby/carpet", Carpet(), kPpu, {0.5f, 0.f}), {0, -1.5f, 0}, "Ground", 1);
    for (float x : {-8.f, -3.f, 3.f, 8.f}) Place(w, "Pillar", pillar, {x, 2.6f, 0}, "Default");
    for (float x : {-8.5f, 8.5f}) {
        Place(w, "Lantern", lantern, {x, -2.5f, 0}, "Default");
        Place(w, "LanternGlow", warm, {x, -1.0f, 0}, "Default", 5, true);
    }
}

void BuildStageGround(engine::World& w) {
    // The run has no edge: the meadow repeats and follows the camera in whole repeats. Half a repeat off
    // at most, it still reaches 20 units left and right of the camera and 10 above and below, past any
    // side of the view (10 by 5.6 units from its middle at 16:9).
    Floor(w, Tiles("stage/grass", meadow::GrassTile), 30, 20, 11, kMeadowRepeat)
        ->AddComponent<game::GroundFollower>()
        ->period = static_cast<float>(kMeadowRepeat);
    // Two worn paths cross at the start.
    SpriteRef path = engine::MakeSprite("stage/path", meadow::PathTile(), kPpu);
    engine::GameObject* paths = w.CreateObject("Paths");
    auto lay = [&](int x, int y) {
        engine::GameObject* t = w.CreateObject("Path", paths);
        t->transform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
        auto* sr = t->AddComponent<engine::SpriteRenderer>();
        sr->sprite = path;
        sr->sortingLayer = engine::RenderSystem::SortingLayer("Ground");
        sr->sortingOrder = 1;
    };
    // Gentle bends, one tile at a time, so the paths read as worn tracks rather than roads.
    for (int x = -30; x <= 30; ++x) lay(x, static_cast<int>(std::lround(std::sin(x * 0.18f) * 1.6f)) - 1);
    for (int y = -20; y <= 20; ++y) lay(static_cast<int>(std::lround(std::sin(y * 0.23f + 1.f) * 1.4f)), y);
    SpriteRef tree = engine::MakeSprite("stage/tree", meadow::Tree(), kPpu, {0.5f, 0.03f});
    SpriteRef rock = engine::MakeSprite("stage/rock", meadow::Rock(), kPpu, {0.5f, 0.15f});
    for (int i = 0; i < 48; ++i) {
        float x = static_cast<float>(static_cast<int>(Hash(i, 1, 5) % 58) - 29);
        float y = static_cast<float>(static_cast<int>(Hash(i, 2, 5) % 38) - 19);
        if (x > -7 && x < 7 && y > -5 && y < 5) continue;  // keep the start clear
        if (std::abs(y) < 2.5f || std::abs(x) < 2.5f) continue;  // and the paths
        Place(w, i % 4 == 0 ? "Rock" : "Tree", i % 4 == 0 ? rock : tree, {x, y, 0}, "Default");
    }
}

}  // namespace content
