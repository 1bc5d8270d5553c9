#pragma once
// The ranged normal attack's projectile. Every enemy it touches takes a hit (no cooldown, no exception
// for interruption-resisted enemies, no push); after enemyPassLimit hits it stops, switches its
// collider off and fades. One that reaches nobody stops and fades after lifeTime seconds, still able
// to hit while it fades. The fade animation's last event gives it back to the attack that fired it (it
// is switched off to be fired again, and readies itself as a new one when switched on), or destroys it
// when nothing fired it.
#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/player/attack/general_attack_projectile_from_player.hpp"

namespace game {

class PlayerRangedAtt;

class PlayerNormalRangedProjectile
    : public engine::ComponentT<PlayerNormalRangedProjectile, GeneralAttackProjectileFromPlayer> {
public:
    int enemiesHit = 0;
    int enemyPassLimit = 1;
    float lifeTime = 5;
    engine::RuntimeOnly<engine::Ref<engine::Animator>> animator;  // taken at creation
    engine::RuntimeOnly<engine::Ref<engine::Collider2D>> col;     // taken at creation

    static void DeclareOperations(engine::Operations<PlayerNormalRangedProjectile>& ops);

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void Initialize(engine::Vec2 direction, float speed, float damageMultiplier, float size, int enemyPassLimit);
    engine::Routine LifetimeCountdown();
    // Animation event at the end of the fade.
    void OnFadeAnimationEnd();

    // The attack this copy is fired from and goes back to, and the template it is a copy of.
    void PooledBy(PlayerRangedAtt* attack, engine::GameObject* prefab);
    engine::GameObject* pooledFrom() const { return prefab_.Get(); }

private:
    void StopAndFade(bool colliderOff);

    engine::RuntimeOnly<engine::Ref<PlayerRangedAtt>> attack_;
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> prefab_;
    engine::RuntimeOnly<engine::Ref<engine::SpriteRenderer>> sprite_;  // taken at creation
    engine::RuntimeOnly<engine::Color> authoredColor_;  // the sprite's colour, which the fade takes away
};

}  // namespace game
