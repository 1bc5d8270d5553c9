/*
 * Makes a template object for each entry in a name table and returns them in table order. A
 * template is a root with the player tag, layer, movement and damage components, plus a child that
 * draws a small figure painted on the spot.
 */
#include "content/characters.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/player/player_take_damage.hpp"

namespace content {

std::vector<engine::GameObject*> BuildCharacterTemplates(engine::World& w) {
    // Simple stand-ins until the characters' own art and controllers are authored.
    const engine::Color colours[] = {engine::Color::Hex(0x41a6f6), engine::Color::Hex(0xef7d57),
                                     engine::Color::Hex(0x8b5a2b), engine::Color::Hex(0x8f4fd6),
                                     engine::Color::Hex(0x38b764)};
    const char* names[] = {"Isvel", "Kasrin", "Dorran", "Mirel", "Tavia"};
    std::vector<engine::GameObject*> out;
    // The count has to match both tables, since i picks a colour and a name together.
    for (int i = 0; i < 5; ++i) {
        engine::PixelImage img(16, 24);
        engine::PaintRoundedRect(img, 3, 4, 10, 18, 4, colours[i]);
        engine::PaintCircle(img, {8, 6}, 4, engine::Color::Hex(0xf4c29a));
        engine::GameObject* root = w.CreateTemplate(names[i]);
        root->SetTag("Player");
        root->SetLayer(w.NameToLayer("Player"));
        root->AddComponent<game::PlayerMovementController>();
        engine::GameObject* sprite = w.CreateObject("Sprite", root);
        auto* sr = sprite->AddComponent<engine::SpriteRenderer>();
        // At 16 pixels a unit the 24-pixel figure is 1.5 units tall; the pivot sits 1.2 pixels
        // above its bottom edge.
        sr->sprite = engine::MakeSprite(std::string("character/") + names[i], img, 16.f, {0.5f, 0.05f});
        root->AddComponent<game::PlayerTakeDamage>();
        out.push_back(root);
    }
    return out;
}

}  // namespace content
