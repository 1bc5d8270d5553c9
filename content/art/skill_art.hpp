#pragma once
// The skills' pictures, painted once per process: card icons that read at a glance (the glyph says
// the kind of skill, the colour its element) and the sprites the skills put into the world.
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"
#include "game/combat/element_type.hpp"

namespace content {

// The glyph on a skill's icon.
enum class SkillGlyph { Strike, Shot, Orbit, Beam, Bloom, Heal, Decoy, Field };

// A 32 x 32 icon: element-coloured badge with the kind's glyph. Named "SkillIcon_<name>".
engine::SpriteRef SkillIcon(const std::string& name, SkillGlyph glyph, game::ElementType element);

// World sprites (16 pixels per unit unless noted).
engine::SpriteRef SlashSprite(game::ElementType element);       // a wide crescent, facing +x
engine::SpriteRef BoltSprite(game::ElementType element);        // a glowing dart flying along +x
engine::SpriteRef SummonSprite(game::ElementType element);      // a four-pointed orb
engine::SpriteRef BeamSprite(game::ElementType element);        // a long band starting at its left edge
engine::SpriteRef ChargeRingSprite();                           // a white ring for the radial charge fill
engine::SpriteRef EmittingMarkSprite();                         // a small star that spins while the beam fires
engine::SpriteRef AreaSprite(game::ElementType element, bool heal);  // a ground disc (heal: with rising sparkles)
engine::SpriteRef DecoySprite();                                // the bramble figure, feet at the pivot
engine::SpriteRef ExplosionSprite();                            // a fiery burst
engine::SpriteRef FlowerSprite();                               // the lightning flower, stem at the pivot

}  // namespace content
