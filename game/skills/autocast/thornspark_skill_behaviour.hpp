#pragma once
// The lightning-flower field. For its life time it strikes, every attackInterval seconds of game time
// starting at once, up to attackTargetLimitAtSameTime enemies inside its circle (in the physics query's
// order, each enemy once however many colliders it has): multiplier x (attack + the run's bonus) as
// Voltic damage, never critical, knocking back, then a chain from lightningStartPosition to the enemy
// and a flash on it, both from the effect pools. A strike whose pools hand out nothing still deals
// its damage. Then the field fades and shrinks for 0.1 s and is gone.
//
// An interval that is not above 0 (or not finite) would strike every frame and never end; it is
// replaced by 0.8 s with a warning, so the field still ends at its life time.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class BasicEnemy;
class PlayerBaseStats;

class ThornsparkSkillBehaviour : public engine::ComponentT<ThornsparkSkillBehaviour> {
public:
    static constexpr float kDefaultAttackInterval = 0.8f;

    PlayerBaseStats* PBS = nullptr;  // the shared stats when left unset
    engine::Ref<engine::GameObject> lightningStartPosition;  // where every chain starts
    engine::Ref<engine::GameObject> detectCircleCenter;      // centre of the strike circle; scaled to the size
    engine::Ref<engine::SpriteRenderer> bottleSprite;        // faded to alpha 1
    engine::Ref<engine::SpriteRenderer> areaSprite;          // faded to alpha 0.6
    float detectCircleRadius = 0;       // set by Initialize: 3 x size
    float skillLifeTime = 0;            // set by Initialize
    int attackTargetLimitAtSameTime = 0;  // set by Initialize
    float attackInterval = kDefaultAttackInterval;
    float damageMultiplier = 0;         // set by Initialize
    std::shared_ptr<engine::AudioClip> attackSFX;

    // Called once by the skill right after it creates the field.
    void Initialize(float size, float damageMultiplier, int targetLimit, float lifeTime);
    // One strike.
    void DetectAndAttackTargets();

    // The damage of one strike on each enemy, from the stats at this moment.
    float StrikeDamage() const;
    int strikeCount() const { return strikes_.value; }

private:
    engine::Routine SkillLifeCycle();
    PlayerBaseStats& Stats() const;

    engine::RuntimeOnly<std::vector<engine::Collider2D*>> hits_;  // reused by every strike
    engine::RuntimeOnly<std::vector<BasicEnemy*>> targets_;
    engine::RuntimeOnly<int> strikes_;
};

}  // namespace game
