/*
 * Passes the element set by the reaction on to entering enemies, using a list of ids, emptied at
 * spawn, to refuse second hits.
 */
#include "game/elements/swirl_effect_attack.hpp"

#include <algorithm>

#include "game/elements/element_colors.hpp"
#include "game/combat/i_damageable.hpp"

namespace game {

void SwirlEffectAttack::DeclareOperations(engine::Operations<SwirlEffectAttack>& ops) {
    ops.Add<&SwirlEffectAttack::ResetSwirlEffect>("ResetSwirlEffect");
}

void SwirlEffectAttack::Awake() {
    GeneralAttackFromPlayer::Awake();
    // A starting capacity, not a limit: a 65th enemy makes the vector grow.
    triggeredEnemies.reserve(64);  // room for a crowd, made once
}

void SwirlEffectAttack::OnObjectSpawn() {
    ReactionEffectAttack::OnObjectSpawn();
    // The pooled object keeps its list between uses; without this, enemies hit by an earlier swirl
    // would be skipped.
    triggeredEnemies.clear();
}

void SwirlEffectAttack::OnTriggerEnter2D(engine::Collider2D* other) {
    IDamageable* enemy = EnteringEnemy(other);
    // Resisting enemies leave before the list is touched, so they are never recorded.
    if (!enemy || enemy->IsInterruptionResisted()) return;
    const engine::ObjectId id = engine::Ref<IDamageable>(enemy).Id();
    if (std::find(triggeredEnemies.begin(), triggeredEnemies.end(), id) != triggeredEnemies.end()) return;
    enemy->TakeDamage({levelAdjustedDamage, attackElement, false, false});
    triggeredEnemies.push_back(id);
}

void SwirlEffectAttack::ResetSwirlEffect() {
    ReturnToPoolOrHide();
    // The reaction writes its element after the spawn call returns, so this reset cannot overwrite
    // the next swirl's element.
    attackElement = ElementType::Physical;
}

engine::Color SwirlEffectAttack::GetElementColor(ElementType element) const {
    return ElementColorOf(*this, element);
}

}  // namespace game
