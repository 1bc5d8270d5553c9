#include "game/skills/summon/self_rotation.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace game {

void SelfRotation::Update() {
    engine::Transform& t = transform();
    engine::Rotation r = t.localRotation();
    r.z += selfRotationSpeed * engine::Time::deltaTime();
    // Kept inside one turn so a long run never loses precision in the angle.
    if (r.z >= 360.f || r.z <= -360.f) r.z = std::fmod(r.z, 360.f);
    t.SetLocalRotation(r);
}

}  // namespace game
