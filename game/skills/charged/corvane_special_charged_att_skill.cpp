/*
 * Runs a charge-and-fire beam as a four-state machine. Update passes the scaled time and the
 * automatic flag to Step, which charges, aims and counts the ring down, while SetState does the
 * showing, hiding and tweening at each change. Two changes come from outside Step: the
 * EmittingCountdown routine ends the firing, and FadeToIdle, called from the animation, ends the
 * fade. A beam's start time and limit must be stored before it enters Emitting, because the entry
 * action already reads them.
 */
#include "game/skills/charged/corvane_special_charged_att_skill.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/input/virtual_normal_attack_joystick.hpp"
#include "game/skills/skill_log.hpp"

namespace game {

namespace {

using State = CorvaneSpecialChargedAttSkill::SkillState;

// Compared with a squared length, so a vector shorter than 0.00001 counts as no direction; atan2
// would turn a zero vector into angle 0 and swing the beam there.
constexpr float kZeroDirectionSq = 1e-10f;

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* g = o.Get()) g->SetActive(on);
}

float WrapDegrees(float a) {
    // fmod keeps the sign of its input: -90 stays -90 and then becomes 270. A tiny negative angle
    // can round up to exactly 360 in the addition, so the last line turns that into 0 and the
    // result stays in [0, 360).
    float w = std::fmod(a, 360.f);
    if (w < 0) w += 360.f;
    return w >= 360.f ? 0.f : w;
}

float AngleOf(engine::Vec2 v) { return std::atan2(v.y, v.x) * engine::mathf::kRad2Deg; }

}  // namespace

void CorvaneSpecialChargedAttSkill::DeclareOperations(engine::Operations<CorvaneSpecialChargedAttSkill>& ops) {
    ops.Add<&CorvaneSpecialChargedAttSkill::FadeToIdle>("FadeToIdle");
}

// ---- ISkill

void CorvaneSpecialChargedAttSkill::ActivateSkill() {
    SetState(State::Idle);
    LeveledSkill::ActivateSkill();
}

// An upgrade during a beam changes its size and multiplier at once, while its firing time stays
// the one copied in BeginEmitting.
void CorvaneSpecialChargedAttSkill::ApplySkillLevelData() {
    const CorvChargedAttLevelData* r = ClampedRecord();
    engine::GameObject* beam = attMainObject.Get();
    if (!r || !beam) return;
    beam->transform().SetLocalScale({r->size, r->size, r->size});
    if (auto* hit = beam->GetComponent<GeneralAttackFromPlayer>()) hit->damageMultiplier = r->damageMultiplier;
}

// ---- frame

void CorvaneSpecialChargedAttSkill::Start() {
    attackJoystick = engine::world().FindObjectOfType<VirtualNormalAttackJoystick>();
}

bool CorvaneSpecialChargedAttSkill::IsHeld() const {
    const VirtualNormalAttackJoystick* stick = attackJoystick.Get();
    return stick && stick->isAttacking;
}

void CorvaneSpecialChargedAttSkill::Update() {
    const AutoTargetingSystem* targeting = autoTargetingSystem.Get();
    if (!targeting) return;
    const float now = engine::Time::time();
    Step(now, targeting->isAutoAttackEnabled);
}

void CorvaneSpecialChargedAttSkill::Step(float now, bool automatic) {
    switch (currentState.value) {
        case State::Idle:
            if (automatic) {
                // The stamp is never cleared, so only the very first rest waits out the delay.
                if (chargeStartTime.value == 0) chargeStartTime = now;
                if (now >= chargeStartTime.value + chargeStartThreshold) SetState(State::Charging);
            } else if (IsHeld()) {
                chargeStartTime = now;
                SetState(State::Charging);
            }
            break;
        case State::Charging:
            if (now >= nextRechargeUpdateTime.value) {
                ChargeTick(now, automatic);
                // Counted from this frame, not from the planned time, so there is at most one tick
                // per frame and late ones are not made up: frames of 0.1 s give one tick each.
                nextRechargeUpdateTime = now + rechargeUpdateTime;
            }
            Aim(automatic);
            break;
        case State::Emitting:
            UpdateRingCountdown(now);
            Aim(automatic);
            break;
        case State::Fading: break;
    }
}

void CorvaneSpecialChargedAttSkill::Aim(bool automatic) {
    // A held stick always wins; in automatic mode the beam otherwise follows the target.
    if (automatic && !IsHeld()) TurnTowardTarget();
    else TurnTowardStick();
}

void CorvaneSpecialChargedAttSkill::ChargeTick(float now, bool automatic) {
    if (IsHeld() || automatic) {
        const CorvChargedAttLevelData* r = ClampedRecord();
        currentRechargeEnergy = currentRechargeEnergy.value + (r ? r->rechargeAmountPerUnitTime : 0.f);
        SetRingFill(currentRechargeEnergy.value);
        if (currentRechargeEnergy.value >= 1.f && !isEmitting.value) BeginEmitting(now);
    } else {
        currentRechargeEnergy = currentRechargeEnergy.value - chargeDecayRate;
        SetRingFill(currentRechargeEnergy.value);
        if (currentRechargeEnergy.value <= 0.f) SetState(State::Idle);
    }
}

void CorvaneSpecialChargedAttSkill::BeginEmitting(float now) {
    isEmitting = true;
    emittingStartTime = now;
    const CorvChargedAttLevelData* r = ClampedRecord();
    emittingTimeLimit = r ? r->emittingTimeLimit : 0.f;
    SetState(State::Emitting);
    emitting_ = StartRoutine(EmittingCountdown(emittingTimeLimit.value));
}

engine::Routine CorvaneSpecialChargedAttSkill::EmittingCountdown(float seconds) {
    co_await engine::WaitSeconds(seconds);
    SetState(State::Fading);
}

// Shows the share of firing time left: with a limit of 2 s, the fill is 0.75 half a second after
// the start.
void CorvaneSpecialChargedAttSkill::UpdateRingCountdown(float now) {
    const float limit = emittingTimeLimit.value;
    // A limit of 0 or less would divide by zero; such a beam shows an empty ring for its one frame.
    SetRingFill(limit > 0 ? (limit - (now - emittingStartTime.value)) / limit : 0.f);
}

void CorvaneSpecialChargedAttSkill::SetRingFill(float fill) {
    if (auto* img = rechargeCircleImage.Get()) img->SetFillAmount(fill);
}

// ---- aiming

void CorvaneSpecialChargedAttSkill::TurnTowardStick() {
    const VirtualNormalAttackJoystick* stick = attackJoystick.Get();
    if (!stick || !stick->isAttacking) return;
    const engine::Vec2 v = stick->GetInputVector();
    if (v.x * v.x + v.y * v.y < kZeroDirectionSq) return;
    // A tween left from automatic aiming would go on writing its own rotation over the stick's
    // angle.
    engine::Tweens::Kill(gameObject(), false);
    transform().SetLocalRotation({AngleOf(v), false});
}

// From 350 to 10 the difference of -340 wraps to a step of 20; from 10 to 350 it is 340, which
// becomes -20. Exactly half a turn stays +180.
float CorvaneSpecialChargedAttSkill::ShortestTurn(float fromDegrees, float toDegrees) {
    float d = WrapDegrees(toDegrees - fromDegrees);
    if (d > 180.f) d -= 360.f;
    return d;
}

void CorvaneSpecialChargedAttSkill::TurnTowardTarget() {
    const engine::Vec2 dir = autoTargetingSystem->GetAttackDirection();
    if (dir.x * dir.x + dir.y * dir.y < kZeroDirectionSq) return;
    engine::Transform& t = transform();
    const float b = WrapDegrees(t.localRotation().z);
    // Replaces the previous frame's tween with a fresh 0.1 s one from the current angle, so two
    // never compete for the rotation. From 350 toward 10 the new tween ends at 370.
    engine::Tweens::Kill(gameObject(), false);
    // The tween starts from the turn of the current angle nearest its end, so it never unwinds whole
    // turns the object made before and never goes the long way round 0/360.
    t.SetLocalRotation({b, false});
    engine::Tweens::Rotate(t, b + ShortestTurn(b, AngleOf(dir)), 0.1f, engine::RotateMode::Shortest).SetEase(engine::Ease::Linear);
}

// ---- states

void CorvaneSpecialChargedAttSkill::SetState(SkillState next) {
    // Exit action of the state being left.
    switch (currentState.value) {
        case State::Idle:
        case State::Charging: break;
        case State::Emitting:
            Show(emittingMarkGroup, false);
            markSpin_.Kill();
            break;
        case State::Fading:
            // Hidden before the entry action runs, so a fade that goes straight to Charging can
            // show the parent again below.
            Show(attMainObject, false);
            Show(chargedAttParentObject, false);
            currentRechargeEnergy = 0;
            SetRingFill(0);
            break;
    }
    // Set before the entry actions, since Idle may call SetState again: the inner call must leave
    // from Idle, not repeat the old state's exit action.
    currentState = next;
    const float now = engine::Time::time();
    if (SkillLogEnabled()) {
        static const char* const kNames[] = {"Idle", "Charging", "Emitting", "Fading"};
        char line[128];
        std::snprintf(line, sizeof line, "Beam %s at %.2f s, facing %.0f degrees", kNames[static_cast<int>(next)], now,
                      WrapDegrees(transform().localRotation().z));
        engine::log::Info(line);
    }
    engine::GameObject* ring = rechargeCircleGroup.Get();
    switch (next) {
        case State::Idle:
            Show(chargedAttParentObject, false);
            Show(rechargeCircleGroup, false);
            if (ring) ring->transform().SetLocalScale({1, 1, 1});
            // Has to stay last in this case: when the inner call returns the state is already
            // Charging, and hiding the parent or ring after it would undo its entry action.
            if (IsHeld()) SetState(State::Charging);
            break;
        case State::Charging:
            currentRechargeEnergy = 0;
            SetRingFill(0);
            Show(rechargeCircleGroup, true);
            Show(chargedAttParentObject, true);
            nextRechargeUpdateTime = now + rechargeUpdateTime;
            break;
        case State::Emitting:
            Show(emittingMarkGroup, true);
            Show(attMainObject, true);
            if (ring) {
                engine::Transform* rt = &ring->transform();
                engine::Tweens::Scale(*rt, 1.5f, 0.1f).OnComplete([rt] { engine::Tweens::Scale(*rt, 1.3f, 0.2f); });
            }
            if (auto* icon = emittingMarkIcon.Get())
                markSpin_ = engine::Tweens::RotateBy(icon->transform(), 360.f, 1.2f)
                                .SetEase(engine::Ease::Linear)
                                .SetLoops(-1, engine::LoopType::Incremental);
            UpdateRingCountdown(now);
            break;
        case State::Fading:
            // Restarted from its start: the second and every later fade must play the whole clip again.
            if (auto* anim = attAnimator.Get()) anim->Play("Fade", 0.f);
            if (ring) {
                engine::Tweens::Kill(ring, false);
                engine::Tweens::Scale(ring->transform(), 1.f, 0.1f);
            }
            break;
    }
}

void CorvaneSpecialChargedAttSkill::FadeToIdle() {
    // Lets ChargeTick fire again; while this is set, a full ring starts no beam.
    isEmitting = false;
    currentRechargeEnergy = 0;
    SetRingFill(0);
    SetState(IsHeld() ? State::Charging : State::Idle);
}

}  // namespace game
