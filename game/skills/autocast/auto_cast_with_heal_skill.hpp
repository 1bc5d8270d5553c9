#pragma once
// The area a general auto-cast skill puts down: it plays its release sound on its first frame, hurts
// every enemy that enters it once per entry (damageMultiplier x (maximum hit points + the run's bonus),
// never critical, always knocking back), heals the player when its animation calls DoHeal and destroys
// itself when its animation calls DestroySelf. It has no timer of its own.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "game/combat/element_type.hpp"

namespace game {

class PlayerBaseStats;

class AutoCastWithHealSkill : public engine::ComponentT<AutoCastWithHealSkill> {
public:
    bool doHeal = false;
    bool doDamage = true;
    ElementType elementType = ElementType::Physical;  // of the damage
    float damageMultiplier = 0;                       // set by each cast
    float healAmount = 0;                             // set by each cast
    PlayerBaseStats* PBS = nullptr;                   // the shared stats when left unset
    std::shared_ptr<engine::AudioClip> releaseSound;
    engine::RuntimeOnly<engine::Ref<engine::AudioSource>> audioPlayer;  // the area's own, taken at creation

    static void DeclareOperations(engine::Operations<AutoCastWithHealSkill>& ops);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Animation events.
    void DoHeal();
    void DestroySelf();

    // The damage an entering enemy takes, from the stats at this moment.
    float Damage() const;

private:
    PlayerBaseStats& Stats() const;
};

}  // namespace game
