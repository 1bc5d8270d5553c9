/*
 * Puts a second pool of points in front of an enemy's hit points. While hasShield is set,
 * TakeDamage spends hits on the shield; after the break it hands them to BasicEnemy. Arm restores
 * the shield at the start and after each death, so a reused enemy begins its next life covered.
 */
#include "game/enemies/shield_enemy.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/audio/sfx_player.hpp"

namespace game {

void ShieldEnemy::Start() {
    BasicEnemy::Start();
    Arm();
}

void ShieldEnemy::AfterDeath() { Arm(); }

void ShieldEnemy::Arm() {
    hasShield = true;
    currentShieldHP = maxShieldHP;
    // Undoes what the last life left behind: the break switches the shield's object off, and a hit
    // may have left the flash material on it.
    if (engine::SpriteRenderer* sr = shieldSR.Get()) {
        sr->gameObject()->SetActive(true);
        sr->sprite = maxShieldSprite;
        sr->material = defaultSpriteMaterial;
    }
}

bool ShieldEnemy::IsShieldImmuneTo(ElementType element) const {
    for (ElementType e : shieldImmuneElements)
        if (e == element) return true;
    return false;
}

void ShieldEnemy::UpdateShieldStatus() {
    engine::SpriteRenderer* sr = shieldSR.Get();
    if (!sr) return;
    const float m = maxShieldHP, c = currentShieldHP;
    // With a maximum of 100, the full sprite shows above 66, the middle one above 33 and the last
    // one from 33 down.
    sr->sprite = c > 0.66f * m ? maxShieldSprite : c > 0.33f * m ? midShieldSprite : minShieldSprite;
}

void ShieldEnemy::PlayOnSource(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = localAudioSource.Get();
    if (!source || !clip) return;
    const SFXPlayer* sfx = SFXPlayer::instance.Get();
    source->PlayOneShot(*clip, sfx ? sfx->sfxVolume : 1.f);
}

void ShieldEnemy::TakeDamage(const Hit& hit) {
    float damage = hit.damage;
    const ElementType damageType = hit.element;
    const bool shouldKnockBack = hit.shouldKnockBack;
    if (!hasShield) {
        BasicEnemy::TakeDamage(hit);
        return;
    }
    if (!canReceiveAttack) return;
    // A hit without damage only pushes: it takes the long knockback, whatever
    // canGetKnockBackWithShield says, and starts no reaction or flash.
    if (damage == 0.f) {
        if (shouldKnockBack) LongKnockbackRoutine();
        return;
    }
    // An immune element shows a popup of 0 and ends here, so it causes neither a reaction nor a
    // knockback.
    if (IsShieldImmuneTo(damageType)) {
        ShowDamagePopup(0, damageType, true, false);
        return;
    }
    if (damageType != ElementType::Physical) {
        // Reactions fire through the shield; a damage factor they set waits for the first hit on hit points.
        newInputElement = damageType;
        HandleElementReaction();
    }
    currentShieldHP -= damage;
    PlayOnSource(shieldHitSound);
    // Ends the earlier flash first; otherwise its last step would put the default material back in
    // the middle of the new flash.
    StopRoutine(flash_);
    if (gameObject()->activeInHierarchy()) flash_ = StartRoutine(ShieldGetHitRoutinue());
    UpdateShieldStatus();
    if (currentShieldHP <= 0.f) {
        // The points beyond the shield's last are lost, not carried to the hit points.
        PlayOnSource(shieldBreakSound);
        hasShield = false;
        if (LogEnemies()) engine::log::Info("Shield broken on " + LogName());
        if (engine::SpriteRenderer* sr = shieldSR.Get()) sr->gameObject()->SetActive(false);
        // Called after hasShield is cleared and after this hit's reaction, so what a subclass
        // changes here affects later hits only.
        OnShieldBroken();
    }
    if (shouldKnockBack && canGetKnockBackWithShield) ShortKnockbackRoutine();
}

engine::Routine ShieldEnemy::ShieldGetHitRoutinue() {
    if (engine::SpriteRenderer* sr = shieldSR.Get()) sr->material = shieldGetHitSpriteMaterial;
    co_await engine::WaitSeconds(kFlashSeconds);
    if (engine::SpriteRenderer* sr = shieldSR.Get()) sr->material = defaultSpriteMaterial;
}

}  // namespace game
