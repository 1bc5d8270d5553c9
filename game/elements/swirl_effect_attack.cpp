#include "game/elements/swirl_effect_attack.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/elements/element_colors.hpp"
#include "game/elements/element_effect_spawner.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/pooling/pool_manager.hpp"

namespace game {

void SwirlEffectAttack::DeclareOperations(engine::Operations<SwirlEffectAttack>& ops) {
    ops.Add<&SwirlEffectAttack::ResetSwirlEffect>("ResetSwirlEffect");
}

void SwirlEffectAttack::Awake() {
    GeneralAttackFromPlayer::Awake();
    triggeredEnemies.reserve(64);  // room for a crowd, made once
}

void SwirlEffectAttack::OnObjectSpawn() {
    GeneralAttackFromPlayer::OnEnable();
    levelAdjustedDamage = fixedBaseDMG + float(CurrentRunLevel() - 1);
    triggeredEnemies.clear();
}

void SwirlEffectAttack::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Enemy")) return;
    BasicEnemy* enemy = other->gameObject()->GetComponent<BasicEnemy>();
    if (!enemy || enemy->isInterruptionResisted) return;
    const engine::ObjectId id = enemy->Id();
    if (std::find(triggeredEnemies.begin(), triggeredEnemies.end(), id) != triggeredEnemies.end()) return;
    enemy->TakeDamage(levelAdjustedDamage, attackElement, false, false);
    triggeredEnemies.push_back(id);
}

void SwirlEffectAttack::ResetSwirlEffect() {
    if (PoolManager* pool = PoolManager::Instance.Get()) pool->ReturnToPool(gameObject());
    else gameObject()->SetActive(false);
    attackElement = ElementType::Physical;
}

engine::Color SwirlEffectAttack::GetElementColor(ElementType element) const {
    return ElementColorOf(*this, element);
}

}  // namespace game
