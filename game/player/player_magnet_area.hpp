#pragma once
// The character's pickup-magnet area: a circle trigger (tag "ExpMagnet", layer "Magnet") whose radius
// is the authored radius x PBS.magnetAreaRadius x (1 + extraMagnetAreaRadiusMultiplier). Pickups fly to
// the player when it touches them. The element-resonance recount calls UpdateMagnetArea after it
// changes the bonus, possibly before the area's first frame.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/physics/circle_collider2d.hpp"

namespace game {

class PlayerBaseStats;

class PlayerMagnetArea : public engine::ComponentT<PlayerMagnetArea> {
public:
    PlayerBaseStats* PBS = nullptr;  // authored; without it the area logs its error and keeps its radius
    engine::RuntimeOnly<engine::Ref<engine::CircleCollider2D>> circleCollider;  // its own, taken on first use

    void Start() override;
    // Re-derives the radius from the current stat and bonus.
    void UpdateMagnetArea();
    // The radius the collider had when the area first looked at it: the base of every update.
    float authoredRadius() const { return authoredRadius_.value; }

private:
    // Takes the collider and its authored radius once; false (with the error logged once) when the
    // collider or the stats are missing.
    bool EnsureCollider();
    engine::RuntimeOnly<float> authoredRadius_;
    engine::RuntimeOnly<bool> ready_;
    engine::RuntimeOnly<bool> failed_;
};

}  // namespace game
