/*
 * Runs the attack cycle that derived attacks plug into through ClickToAttack. An update picks
 * stick or automatic aim, the derived attack uses Aim and TurnTo, and OnPlayerAttack then closes
 * the canDoNextAttack gate until a timed routine reopens it. The last direction is shared by both
 * ways of aiming, so an automatic attack without a target reuses the latest one.
 */
#include "game/player/attack/player_base_att.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/core/world.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/input/virtual_normal_attack_joystick.hpp"
#include "game/player/i_player_run.hpp"

namespace game {

void PlayerBaseAtt::Start() {
    canDoNextAttack = true;
    FindAttackJoystick();
}

void PlayerBaseAtt::FindAttackJoystick() {
    attackJoystick = engine::world().FindObjectOfType<VirtualNormalAttackJoystick>();
}

void PlayerBaseAtt::Update() {
    // Without a targeting system manual attacks do not run either.
    if (!autoTargetingSystem) return;
    // The stick may be switched off when the character's first frame runs (its canvas comes up with
    // the character), so look again for as long as there is none.
    if (!attackJoystick) FindAttackJoystick();
    VirtualNormalAttackJoystick* stick = attackJoystick.Get();
    const IPlayerRun* run = IPlayerRun::Current();
    if (stick && stick->isAttacking && run && run->CanPlayerNormalAttack() && canDoNextAttack) {
        ClickToAttack(true);
        // The stick takes precedence: a manual attack ends this update before the automatic one is
        // considered.
        return;
    }
    if (autoTargetingSystem->isAutoAttackEnabled && canDoNextAttack) AutoAttack();
}

void PlayerBaseAtt::AutoAttack() {
    AutoTargetingSystem* ats = autoTargetingSystem.Get();
    if (!ats) return;
    const engine::Vec2 direction = ats->GetAttackDirection();
    // A zero direction means no target or one at the same spot; the previous aim is kept because
    // zero has no usable angle.
    if (direction.SqrLength() >= 1e-10f) lastAttackDirection = engine::Vec2{direction.x, direction.y};
    ClickToAttack(false);
}

engine::Vec2 PlayerBaseAtt::Aim(bool isManual) {
    if (!isManual) return lastAttackDirection;
    VirtualNormalAttackJoystick* stick = attackJoystick.Get();
    engine::Vec2 aim = stick ? stick->inputVector : engine::Vec2{};
    // The stored direction is normalised but the raw stick vector is returned: (0, 0.5) is stored
    // as (0, 1). Both give the same angle, 90 degrees, in AngleOf.
    lastAttackDirection = aim.Normalized();
    return aim;
}

float PlayerBaseAtt::AngleOf(engine::Vec2 v) { return std::atan2(v.y, v.x) * engine::mathf::kRad2Deg; }

void PlayerBaseAtt::TurnTo(engine::Vec2 aim) {
    engine::Rotation r{AngleOf(aim), false};
    transform().SetRotation(r);
    for (const auto& skill : activeAttackAttachments)
        if (IAttackAttachment* s = skill.Get()) s->TurnWithAttack(r);
}

bool PlayerBaseAtt::LogAttacks() {
    return engine::log::Enabled(engine::log::Channel::Attacks);
}

void PlayerBaseAtt::OnPlayerAttack() {
    canDoNextAttack = false;
    ++attackCount_.value;
    if (LogAttacks()) {
        engine::Vec2 r = transform().right();
        engine::log::Info("Attack " + std::to_string(attackCount_.value) + " toward (" + std::to_string(r.x) + ", " +
                          std::to_string(r.y) + ")");
    }
    // An earlier wait still running would reopen the gate too soon: with an interval of 1, attacks
    // at 0 and 0.6 must reopen it at 1.6, not at 1.
    StopRoutine(interval_);
    interval_ = StartRoutine(AttackInterval());
    for (const auto& skill : activeAttackAttachments)
        if (IAttackAttachment* s = skill.Get()) s->OnAttack();
}

engine::Routine PlayerBaseAtt::AttackInterval() {
    // The interval is read as the wait begins, so a change made meanwhile applies from the next
    // attack.
    co_await engine::WaitSeconds(normalAttackInterval);
    canDoNextAttack = true;
}

void PlayerBaseAtt::ActivateAttackAttachmentSkill(IAttackAttachment* skill) {
    if (!skill) return;
    auto& list = activeAttackAttachments;
    // A skill listed twice would hear each attack twice.
    if (std::find(list.begin(), list.end(), skill) == list.end()) list.emplace_back(skill);
}

}  // namespace game
