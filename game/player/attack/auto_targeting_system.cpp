/*
 * Picks what automatic attacks aim at by a circle query around this object, repeated on each
 * update while automatic attack is on. The query's nearest hit is weighed against the stored
 * target, and the direction is computed from that stored target on request, so it follows the
 * target's movement between queries.
 */
#include "game/player/attack/auto_targeting_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/names.hpp"

namespace game {

void AutoTargetingSystem::Update() {
    if (isAutoAttackEnabled) UpdateTarget();
}

float AutoTargetingSystem::Distance2D(const engine::GameObject& target) const {
    return engine::Vec2::Distance(transform().position().xy(), target.transform().position().xy());
}

engine::GameObject* AutoTargetingSystem::FindClosestEnemy() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics) return nullptr;
    // The layer is stored plus one so that zero can mean unknown: layer 8 is kept as 9, and the
    // mask below shifts back to bit 8. A lookup that yields -1 stores 0 and is tried again on the
    // next call.
    if (enemyLayer_.value == 0) enemyLayer_ = engine::world().NameToLayer(names::kEnemyLayer) + 1;  // 0 = not looked up
    if (enemyLayer_.value <= 0) return nullptr;
    std::vector<engine::Collider2D*>& hits = hits_;
    physics->OverlapCircle(transform().position().xy(), searchRadius, 1u << (enemyLayer_.value - 1), hits);
    if (hits.empty()) return nullptr;
    // The first of the nearest: a linear pass keeps the query's order among ties, as a stable sort would.
    engine::Vec2 self = transform().position().xy();
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (engine::Collider2D* c : hits) {
        float d = engine::Vec2::Distance(self, c->transform().position().xy());
        // The first hit is taken whatever its distance, because bestDistance starts at 0 and
        // nothing could be below it.
        if (!best || d < bestDistance) {
            best = c->gameObject();
            bestDistance = d;
        }
    }
    return best;
}

bool AutoTargetingSystem::IsTargetValid(const engine::GameObject* target) {
    return target && target->activeInHierarchy();
}

void AutoTargetingSystem::UpdateTarget() {
    engine::GameObject* closest = FindClosestEnemy();
    if (!closest) return;  // keep the target, also one that has died since
    engine::GameObject* current = currentTarget.Get();
    // A usable target at distance 4 yields to one at 3 but not to another at 4, which prevents
    // flicker between equals. A destroyed or inactive one is replaced at any distance.
    if (IsTargetValid(current)) {
        if (closest != current && Distance2D(*closest) < Distance2D(*current)) currentTarget = closest;
    } else {
        currentTarget = closest;
    }
}

engine::Vec2 AutoTargetingSystem::GetAttackDirection() const {
    engine::GameObject* target = currentTarget.Get();
    if (!target) return {};
    engine::Vec3 d = target->transform().position() - transform().position();
    float length = d.Length();
    // Avoids dividing by almost zero when both objects coincide; the caller gets the same (0, 0)
    // as without a target. At equal depth, an offset of (3, 4) gives (0.6, 0.8).
    if (length <= 1e-5f) return {};
    return {d.x / length, d.y / length};
}

}  // namespace game
