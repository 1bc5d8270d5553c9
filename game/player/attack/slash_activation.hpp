#pragma once
// The main melee slash: a child of the melee attack switched on per attack. Every enemy whose collider
// starts to overlap it is hit once (no cooldown) and always pushed away from the attack; an
// interruption-resisted enemy is skipped. Its authored animation calls PlayAttackSound, AddAttackCount
// (switches on the first extraAttackAmount extra slashes) and Inactive (switches the slash off).
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/combat/element_type.hpp"
#include "game/player/attack/general_attack_from_player.hpp"

namespace game {

class PlayerBaseStats;
class PlayerMeleeAtt;

class SlashActivation : public engine::ComponentT<SlashActivation> {
public:
    std::shared_ptr<engine::AudioClip> attackSound;
    DamageMultiplierType damageMultiplierType = DamageMultiplierType::Attack;
    float damageMultiplier = 1;
    float knockBackDistance = 1;
    float knockBackDuration = 0.2f;
    PlayerBaseStats* PBS = nullptr;  // SharedStats() when left unset
    ElementType attackElement = ElementType::Physical;
    engine::Ref<PlayerMeleeAtt> playerMeleeAtt;
    bool shouldKnockBack = false;
    bool isTravellerAtt = false;
    std::vector<engine::Ref<engine::GameObject>> extraAttacks;  // each carries a GeneralAttackFromPlayer

    static void DeclareOperations(engine::Operations<SlashActivation>& ops);

    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Animation events.
    void PlayAttackSound();
    void AddAttackCount();
    void Inactive();

    float CalculateKnockBackDistance(float mass) const {
        return knockBackDistance * GeneralAttackFromPlayer::MassFactor(mass);
    }
    // Hits landed since the character was created (for logs and tests).
    int hitCount() const { return hits_.value; }

private:
    PlayerBaseStats& Stats() const;
    engine::RuntimeOnly<int> hits_;
    engine::RuntimeOnly<bool> warnedExtra_;
};

}  // namespace game
