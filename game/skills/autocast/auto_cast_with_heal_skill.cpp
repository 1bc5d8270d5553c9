#include "game/skills/autocast/auto_cast_with_heal_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/enemies/basic_enemy.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"

namespace game {

void AutoCastWithHealSkill::DeclareOperations(engine::Operations<AutoCastWithHealSkill>& ops) {
    ops.Add<&AutoCastWithHealSkill::DoHeal>("DoHeal");
    ops.Add<&AutoCastWithHealSkill::DestroySelf>("DestroySelf");
}

PlayerBaseStats& AutoCastWithHealSkill::Stats() const { return PBS ? *PBS : PlayerBaseStats::Shared(); }

void AutoCastWithHealSkill::Awake() { audioPlayer = gameObject()->GetComponent<engine::AudioSource>(); }

void AutoCastWithHealSkill::Start() {
    // Played on the area's own source at the saved effect volume, so no cooldown or pitch change applies.
    if (auto* source = audioPlayer.Get(); source && releaseSound) source->PlayOneShot(*releaseSound, Stats().sfxVolume);
}

float AutoCastWithHealSkill::Damage() const {
    const GameManager* gm = GameManager::instance.Get();
    return damageMultiplier * (Stats().maxHealth + (gm ? gm->extraHP : 0.f));
}

void AutoCastWithHealSkill::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!doDamage || !other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag("Enemy")) return;
    if (auto* enemy = go->GetComponent<BasicEnemy>()) enemy->TakeDamage(Damage(), elementType, false, true);
}

void AutoCastWithHealSkill::DoHeal() {
    if (!doHeal) return;
    if (auto* gm = GameManager::instance.Get()) gm->HealPlayer(healAmount);
}

void AutoCastWithHealSkill::DestroySelf() { engine::world().Destroy(gameObject()); }

}  // namespace game
