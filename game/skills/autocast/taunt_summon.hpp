#pragma once
// The decoy. Set down by its skill, it grows in, then every 0.5 s of game time draws every untaunted
// enemy within detectCircleRadius to itself, suffers the attacks of touching enemies (each one's attack
// at contact and every second after), enemy projectiles and damage zones, and explodes once (Fyrel,
// multiplier x (attack + the run's bonus) to each collider's enemy in explosionRadius, never critical,
// knocking back) when its hit points run out or at the first half-second step at or past its life
// time. 0.1 s after the explosion it is gone.
//
// When it goes it releases the enemies still taunted within detectCircleRadius (whoever taunted them)
// and also every enemy it taunted itself that is still aimed at it, wherever that enemy has walked, so
// no enemy is left following a decoy that no longer exists.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/combat/i_damageable.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class BasicEnemy;
class PlayerBaseStats;

class TauntSummon : public engine::ComponentT<TauntSummon>, public IDamageable {
public:
    static constexpr float kTauntInterval = 0.5f;
    static constexpr float kContactInterval = 1.f;

    PlayerBaseStats* PBS = nullptr;  // the shared stats when left unset
    engine::Ref<engine::GameObject> detectCircleCenter;  // centre of the taunt circle; shrinks away at the end
    engine::Ref<engine::SpriteRenderer> summonSprite;
    float detectCircleRadius = 0;  // set by Initialize: 2 x size
    float explosionRadius = 0;     // set by Initialize: 2 x size
    int attackTargetLimit = 0;     // not read by the decoy
    float damageMultiplier = 0;
    float maxHealth = 0;
    float currentHealth = 0;
    float lifeTime = 0;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Animator> summonAnim;  // "SummonGetHit" on every hit
    engine::Ref<engine::GameObject> particalEffect;  // the explosion's effect template
    std::shared_ptr<engine::AudioClip> explodeSFX, startSFX;
    engine::Color startColor = engine::Color::White();  // not read
    engine::Color endColor{1, 0.3f, 0.3f, 1};

    struct ContactEntry {
        engine::ObjectId collider;
        engine::RoutineHandle routine;
    };
    engine::RuntimeOnly<std::vector<ContactEntry>> damageCoroutines;  // one per touching enemy collider
    engine::RuntimeOnly<std::vector<engine::Ref<BasicEnemy>>> tauntedEnemies;  // whom this decoy taunted

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDestroy() override;

    // Called once by the skill right after it creates the decoy.
    void Initialize(float size, float damageMultiplier, float maxHealth, float lifeTime);
    // The decoy's only damage entry: contact routines, enemy projectiles and damage zones.
    void TakeDamage(const Hit& hit) override;  // only the damage counts
    void Explode();

    bool hasExploded() const { return exploded_.value; }
    // The explosion's damage to each enemy, from the stats at this moment.
    float ExplosionDamage() const;

private:
    void TauntEnemies();
    void RemoveTauntFromAllEnemies();
    engine::Routine SkillLifeCycle();
    engine::Routine ApplyDamageOverTime(float damage, engine::ObjectId collider);
    PlayerBaseStats& Stats() const;

    engine::RuntimeOnly<bool> exploded_;
    engine::RuntimeOnly<std::vector<engine::Collider2D*>> hits_;  // reused by every circle query
};

}  // namespace game
