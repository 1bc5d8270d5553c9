#pragma once
// The stage's enemies in pixel art. Every look faces left (an enemy turns by mirroring its sprite
// object) and stands on its feet pivot. Each look has a walk cycle, a hit flash and a death that sinks
// and fades; the silhouettes differ at a glance: a slime, an imp of flame, a bat, a horned beetle, a
// spark wisp, a stone brute and a horned ogre.
#include <string>
#include <vector>

#include "engine/render/sprite.hpp"

namespace content {

struct EnemyFrames {
    std::vector<engine::SpriteRef> walk, hit, death;
};

// The frames of a look by its name ("Slime", "Imp", "Bat", "Beetle", "Wisp", "Brute", "Ogre", "Archer"); an
// unknown look falls back to the slime, with a warning.
EnemyFrames EnemyLookFrames(const std::string& look);
// An enemy arrow in flight (frame 0) and fading after its hit (frames 1, 2); it points along -x.
std::vector<engine::SpriteRef> EnemyArrowFrames();
// The shield of the shielded enemies: whole, cracked, nearly broken.
std::vector<engine::SpriteRef> EnemyShieldSprites();
// The names EnemyLookFrames knows.
const std::vector<std::string>& EnemyLooks();

}  // namespace content
