#pragma once
// A chasing enemy behind a breakable shield. While the shield stands, every damaging hit goes in full
// to the shield's points (no resistance, no reaction factor, no number, no death); the shield shows its
// strength in three sprites, flashes on each hit and breaks with its own sound, the excess lost. From
// then on the enemy takes damage like any other. The element of a hit still reaches the aura through
// the shield unless the shield is immune to it. After death the shield is re-armed for the next life.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/enemies/basic_enemy.hpp"

namespace game {

class ShieldEnemy : public engine::ComponentT<ShieldEnemy, BasicEnemy> {
public:
    static constexpr float kFlashSeconds = 0.1f;

    bool hasShield = true;
    float currentShieldHP = 500;
    float maxShieldHP = 500;
    engine::Ref<engine::SpriteRenderer> shieldSR;
    engine::SpriteRef maxShieldSprite, midShieldSprite, minShieldSprite;  // above 66 %, above 33 %, the rest
    std::vector<ElementType> shieldImmuneElements;
    bool canGetKnockBackWithShield = true;
    engine::SpriteMaterial shieldGetHitSpriteMaterial{engine::Color::White(), false, engine::SpriteVariant::WhiteSilhouette};
    engine::SpriteMaterial defaultSpriteMaterial{};
    std::shared_ptr<engine::AudioClip> shieldHitSound, shieldBreakSound;

    // The base's first-frame set-up, then the shield armed.
    void Start() override;
    void TakeDamage(const Hit& hit) override;
    // Re-arms the shield for the enemy's next life.
    void AfterDeath() override;

    bool IsShieldImmuneTo(ElementType element) const;
    void UpdateShieldStatus();

protected:
    // Told when the shield breaks, after it is hidden.
    virtual void OnShieldBroken() {}

private:
    void Arm();
    void PlayOnSource(const std::shared_ptr<engine::AudioClip>& clip);
    engine::Routine ShieldGetHitRoutinue();
    engine::RuntimeOnly<engine::RoutineHandle> flash_;
};

}  // namespace game
