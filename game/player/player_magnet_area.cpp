#include "game/player/player_magnet_area.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/combat/run_bonuses.hpp"

namespace game {

bool PlayerMagnetArea::EnsureCollider() {
    if (ready_.value) return true;
    if (failed_.value) return false;
    circleCollider = gameObject()->GetComponent<engine::CircleCollider2D>();
    if (!circleCollider || !PBS) {
        failed_ = true;
        engine::log::Error("CircleCollider2D or PlayerBaseStats is missing! (" + gameObject()->name() + ")");
        return false;
    }
    authoredRadius_ = circleCollider->radius();
    ready_ = true;
    return true;
}

void PlayerMagnetArea::Start() { UpdateMagnetArea(); }

void PlayerMagnetArea::UpdateMagnetArea() {
    // The resonance recount may come before the first frame (a run reset), so the collider and its
    // authored radius are fetched on first use.
    if (!EnsureCollider()) return;
    const RunBonuses* run = RunBonuses::Current();
    const float bonus = run ? run->extraMagnetAreaRadiusMultiplier : 0.f;
    circleCollider->SetRadius(authoredRadius_.value * PBS->UsableMagnetAreaRadius() * (1.f + bonus));
}

}  // namespace game
