#pragma once
// The pixel art of the characters' normal attacks: slash sweeps drawn around the attack's centre (the
// pivot sits at the character, the art reaches forward along +x), and the projectiles with their
// special variants. Light colours, so the protagonist's element tint reads on them.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace content::attack_art {

constexpr float kPixelsPerUnit = 16.f;

struct Sweep {
    float reach;        // world units from the centre to the outer edge
    float thickness;    // share of the reach the band covers (0..1)
    float spanDegrees;  // half the opening angle
    engine::Color edge, core;
};

// Frames of an arc sweeping from one side to the other and fading out, pivot at the centre.
std::vector<engine::SpriteRef> SweepFrames(const char* name, const Sweep& sweep, int frames);
// Frames of a thrust: a long narrow blade of light that shoots forward and fades, pivot at its base.
std::vector<engine::SpriteRef> ThrustFrames(const char* name, float reach, float width, engine::Color edge,
                                            engine::Color core, int frames);
// Two flickering frames of an arrow (facing +x, pivot at its middle); the special one is larger and glows.
std::vector<engine::SpriteRef> ArrowFrames(const char* name, bool special);
// Two frames of a crackling orb; the special one is larger with a ring.
std::vector<engine::SpriteRef> OrbFrames(const char* name, engine::Color colour, bool special);

}  // namespace content::attack_art
