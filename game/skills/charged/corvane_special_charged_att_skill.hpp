#pragma once
// The charged beam. While the aiming stick is held (or automatic attack is on) a charge ring fills in
// ticks of 0.04 s of game time; when it is full the beam fires along the aim for the level's emitting
// time while the ring counts the time down, then the beam's "Fade" animation plays and its end event
// (through CorvaneAttAnimEvent) lets the next charge begin. With the stick released the ring drains and
// the skill falls back to rest. The beam object carries the player hitbox, which does all the damage.
//
// The skill aims by turning its own object: straight to the stick's angle while held, otherwise (in
// automatic mode) by a short tween toward the target that always goes the shorter way round.
//
//   Idle -> Charging      automatic: 0.08 s after the first stamp; manual: the stick is held
//   Charging -> Emitting  a tick that fills the ring (energy >= 1)
//   Charging -> Idle      a draining tick that empties it (energy <= 0)
//   Emitting -> Fading    emittingTimeLimit seconds after the start
//   Fading -> Charging or Idle   the end of the "Fade" animation (Charging when held)
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/ui/image.hpp"
#include "game/skills/charged/corv_charged_att_level_data.hpp"
#include "game/skills/leveled_skill.hpp"

namespace game {

class AutoTargetingSystem;
class VirtualNormalAttackJoystick;

class CorvaneSpecialChargedAttSkill
    : public LeveledSkill<CorvaneSpecialChargedAttSkill, CorvChargedAttLevelData, game::SkillType::ATTACK,
                          FirstLevelTable<CorvChargedAttLevelData>> {
public:
    enum class SkillState { Idle = 0, Charging = 1, Emitting = 2, Fading = 3 };

    static constexpr float chargeDecayRate = 0.02f;  // energy lost per tick while the charge is not held

    std::string skillDescriptionKey;  // not read: description keys are built from skillNameKey
    engine::Ref<engine::GameObject> chargedAttParentObject;  // shown from a charge's start to the end of the fade
    engine::Ref<engine::GameObject> attMainObject;           // the beam with its hitbox; shown while emitting and fading
    engine::Ref<engine::GameObject> emittingMarkGroup;       // shown while emitting
    engine::Ref<engine::GameObject> emittingMarkIcon;        // spins while emitting
    engine::Ref<engine::GameObject> rechargeCircleGroup;     // the charge ring
    engine::Ref<engine::Image> rechargeCircleImage;          // energy while charging, time left while emitting
    engine::Ref<engine::Animator> attAnimator;               // the beam's animator, state "Fade"
    engine::Ref<AutoTargetingSystem> autoTargetingSystem;
    engine::RuntimeOnly<float> currentRechargeEnergy;  // full at 1
    engine::RuntimeOnly<bool> isEmitting;
    float rechargeUpdateTime = 0.04f;  // seconds between charge ticks
    engine::RuntimeOnly<float> nextRechargeUpdateTime;
    float chargeStartThreshold = 0.08f;  // delay of an automatic charge after its stamp
    engine::RuntimeOnly<float> chargeStartTime;  // 0: not stamped; never set back to 0
    engine::RuntimeOnly<float> emittingStartTime;
    engine::RuntimeOnly<float> emittingTimeLimit;
    engine::RuntimeOnly<engine::Ref<VirtualNormalAttackJoystick>> attackJoystick;  // found on the first frame
    engine::Vec2 lastAttackDirection{1, 0};  // not read
    engine::RuntimeOnly<SkillState> currentState;

    static void DeclareOperations(engine::Operations<CorvaneSpecialChargedAttSkill>& ops);

    // Puts the beam to rest, then level 1 and its record.
    void ActivateSkill() override;

    void Start() override;
    void Update() override;

    // Resizes the beam and sets its multiplier from the current level's record.
    void ApplySkillLevelData() override;
    // The state change: exit action of the current state, then the entry action of the new one.
    void SetState(SkillState next);
    // The end of the fade (the "Fade" animation's last event, through CorvaneAttAnimEvent).
    void FadeToIdle();

    // The stick exists and is held.
    bool IsHeld() const;
    // The shorter-way step from angle `from` to angle `to`, in (-180, 180].
    static float ShortestTurn(float fromDegrees, float toDegrees);

private:
    // One frame of the state switch, in automatic or manual mode.
    void Step(float now, bool automatic);
    void Aim(bool automatic);
    void ChargeTick(float now, bool automatic);
    void BeginEmitting(float now);
    void UpdateRingCountdown(float now);
    void TurnTowardStick();
    void TurnTowardTarget();
    void SetRingFill(float fill);
    engine::Routine EmittingCountdown(float seconds);

    engine::RuntimeOnly<engine::TweenHandle> markSpin_;
    engine::RuntimeOnly<engine::RoutineHandle> emitting_;
};

}  // namespace game
