/*
 * Supplies the steps in which this skill differs from its base: arming the attack counter for a
 * level, and spawning a projectile when OnAttack finds the count due.
 */
#include "game/skills/attack/general_attach_attachment_projectile_skill.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/player/attack/general_attack_projectile_from_player.hpp"

namespace game {

void GeneralAttachAttachmentProjectileSkill::ApplySkillLevelData() {
    // One short of N, so the next attack fires: N = 4 arms at 3.
    if (const AttackAttachmentLevelData* r = CurrentRecord()) attackCount = r->requiredCountForActivation - 1;
}

void GeneralAttachAttachmentProjectileSkill::ActivateAttackAttachment(const AttackAttachmentLevelData& data) {
    LaunchProjectile(data);
}

void GeneralAttachAttachmentProjectileSkill::LaunchProjectile(const AttackAttachmentLevelData& data) {
    // With no prefab nothing launches, yet OnAttack still zeroes the count, so that firing is
    // spent.
    if (!projectilePrefab) return;
    const engine::Transform& t = transform();
    engine::GameObject* copy = engine::world().Instantiate(projectilePrefab.Get(), t.position(), t.rotation());
    if (auto* projectile = copy->GetComponent<GeneralAttackProjectileFromPlayer>()) {
        projectile->Initialize(data.projectileSpeed, data.damageMultiplier, data.skillSize);
    } else {
        engine::log::Warning("Projectile prefab does not have a GeneralAttackProjectileFromPlayer component.");
    }
}

}  // namespace game
