#pragma once
// The abstract base of the two normal attacks (PlayerMeleeAtt, PlayerRangedAtt). Each frame it decides
// whether to attack: by the aiming stick while it is deflected and attacking is allowed, otherwise at
// the automatic target when automatic attack is on. After every attack it waits normalAttackInterval
// seconds of game time before the next, and tells each registered attachment skill about the attack.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/player/attack/i_attack_attachment.hpp"

namespace game {

class AutoTargetingSystem;
class VirtualNormalAttackJoystick;

class PlayerBaseAtt : public engine::Component {
public:
    // Attachment skills notified on every attack, in registration order, no duplicates. Runtime: the
    // character is copied fresh into each scene and the skills register when they are activated.
    engine::RuntimeOnly<std::vector<engine::Ref<IAttackAttachment>>> activeAttackAttachments;
    engine::Ref<AutoTargetingSystem> autoTargetingSystem;
    std::shared_ptr<engine::AudioClip> attackSound;
    engine::RuntimeOnly<bool> canDoNextAttack;  // true from the first frame
    float normalAttackInterval = 1;  // seconds from one attack until the next may start
    engine::RuntimeOnly<engine::Ref<VirtualNormalAttackJoystick>> attackJoystick;  // the scene's aiming stick
    engine::Vec2 lastAttackDirection{1, 0};

    void Start() override;
    void Update() override;

    // One attack: aim, turn the attack (and the attachments), release it, then OnPlayerAttack().
    virtual void ClickToAttack(bool isManual) = 0;
    void OnPlayerAttack();
    engine::Routine AttackInterval();
    void AutoAttack();
    void ActivateAttackAttachmentSkill(IAttackAttachment* skill);

    // Attacks made since the character was created (for logs and tests).
    int attackCount() const { return attackCount_.value; }
    // AURAFALL_LOG_ATTACKS=1: every attack, hit and projectile is logged (the end-to-end checks read it).
    static bool LogAttacks();

protected:
    // The aim of this attack: the stick (stored normalised as the last direction) or the last direction.
    engine::Vec2 Aim(bool isManual);
    // Turns the attack's own object and every registered attachment's object to the aim's angle.
    void TurnTo(engine::Vec2 aim);
    static float AngleOf(engine::Vec2 v);

private:
    void FindAttackJoystick();
    engine::RuntimeOnly<engine::RoutineHandle> interval_;
    engine::RuntimeOnly<int> attackCount_;
};

}  // namespace game
