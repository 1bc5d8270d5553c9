#pragma once
// A player hitbox that flies: launched along its own right-hand axis, it ramps from a tenth of its
// speed to full speed over 0.4 s of game time, hits like the hitbox base and passes through enemies.
// It ends when an animation event or a derived class calls DestroySelf.
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/player/attack/general_attack_from_player.hpp"

namespace game {

class GeneralAttackProjectileFromPlayer : public engine::ComponentT<GeneralAttackProjectileFromPlayer, GeneralAttackFromPlayer> {
public:
    static constexpr float kRampSeconds = 0.4f;

    float projectileSpeed = 5;  // full speed, world units per second
    engine::RuntimeOnly<engine::Ref<engine::Rigidbody2D>> rb;  // taken at creation

    static void DeclareOperations(engine::Operations<GeneralAttackProjectileFromPlayer>& ops);

    void Awake() override;

    // Launch: sound, speed and multiplier, uniform scale, then the speed ramp.
    void Initialize(float speed, float damageMultiplier, float size);
    engine::Routine AccelerateToSpeed(float targetSpeed);
    // Stops its routines and tweens and destroys the object.
    void DestroySelf();

    // Marks the projectile as stopped: a ramp still running leaves the velocity alone from then on.
    void StopFlying();
    bool isStopped() const { return stopped_.value; }

protected:
    engine::RuntimeOnly<engine::RoutineHandle> ramp_;
    engine::RuntimeOnly<bool> stopped_;
};

}  // namespace game
