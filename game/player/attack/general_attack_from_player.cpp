#include "game/player/attack/general_attack_from_player.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "game/names.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/player/i_player_run.hpp"
#include "game/services.hpp"

namespace game {

void GeneralAttackFromPlayer::DeclareOperations(engine::Operations<GeneralAttackFromPlayer>& ops) {
    ops.Add<&GeneralAttackFromPlayer::DeactivateSelf>("DeactivateSelf");
}

namespace {
// Every arrow and slash copy looks for the character when it starts: the run manager's handle saves a
// search over the scene each time; without a run manager (or its character) the scene is searched.
PlayerMovementController* FindPlayer() {
    if (const IPlayerRun* run = IPlayerRun::Current())
        if (PlayerMovementController* p = run->Character(); p && p->isActiveAndEnabled()) return p;
    return engine::world().FindObjectOfType<PlayerMovementController>();
}
}  // namespace

PlayerBaseStats& GeneralAttackFromPlayer::Stats() const { return StatsOr(PBS); }

void GeneralAttackFromPlayer::Awake() {
    audioPlayer = gameObject()->GetComponent<engine::AudioSource>();
    // Room for a crowd, so the tables do not grow while a fight goes on: a beam laid across a packed
    // crowd (300 or 1,000) has between 17 and 32 enemies inside it at once, and the stamps keep one
    // for every enemy it has ever hit, which the stage's pools hold about 320 of (pooled enemies keep
    // their identity from one life to the next).
    lastDamageTime.reserve(320);
    activeDamageCoroutines.reserve(32);
}

void GeneralAttackFromPlayer::Start() {
    playerMovement = FindPlayer();
}

void GeneralAttackFromPlayer::OnEnable() {
    PlayReleaseSound();
    // Read anew at each activation, so a reused hitbox takes on the element chosen since it was
    // last shown.
    ApplyTravellerElement();
}

void GeneralAttackFromPlayer::OnDisable() {
    // The engine stops the routines of a switched-off object; their entries go with them, so a hitbox
    // shown again starts ticking on the enemies that are inside it then.
    activeDamageCoroutines.clear();
}

void GeneralAttackFromPlayer::PlayReleaseSound() {
    if (!shouldPlayReleaseSound || !attackSound) return;
    if (engine::AudioSource* source = audioPlayer.Get()) source->PlayOneShot(*attackSound, Stats().sfxVolume);
}

void GeneralAttackFromPlayer::ApplyTravellerElement() {
    if (!isTravellerNormalAtt) return;
    attackElement = Stats().travellerCurrentElement;
    if (auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>())
        sprite->color = Stats().travellerCurrentAttElementColor;
}

IDamageable* GeneralAttackFromPlayer::EnemyOf(engine::Collider2D* other) {
    if (!other) return nullptr;
    engine::GameObject* go = other->gameObject();
    if (!go || !go->CompareTag(names::kEnemyTag) || !go->activeInHierarchy()) return nullptr;
    return go->GetComponent<IDamageable>();
}

void GeneralAttackFromPlayer::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(names::kEnemyTag) || !other->gameObject()->activeInHierarchy()) return;
    engine::GameObject* enemy = other->gameObject();
    if (canDoContinuousDMG && !HasContinuousEntry(enemy)) {
        // The routine's first step hits at once; the call below then falls inside the cooldown.
        activeDamageCoroutines.push_back({enemy->Id(), {}});
        engine::RoutineHandle h = StartRoutine(ApplyContinuousDamage(other));
        for (ContinuousEntry& e : activeDamageCoroutines)
            if (e.enemy == enemy->Id()) e.routine = h;
    }
    ApplyDamage(other);
}

void GeneralAttackFromPlayer::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || !other->gameObject() || !other->gameObject()->CompareTag(names::kEnemyTag)) return;
    RemoveContinuous(other->gameObject()->Id(), true);
}

bool GeneralAttackFromPlayer::HasContinuousEntry(const engine::GameObject* enemy) const {
    if (!enemy) return false;
    for (const ContinuousEntry& e : activeDamageCoroutines)
        if (e.enemy == enemy->Id()) return true;
    return false;
}

void GeneralAttackFromPlayer::RemoveContinuous(engine::ObjectId enemy, bool stop) {
    std::vector<ContinuousEntry>& list = activeDamageCoroutines;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!(list[i].enemy == enemy)) continue;
        // Copied out first, because the next line overwrites the entry with the last one. The
        // order of the list carries no meaning, so this saves shifting the rest.
        engine::RoutineHandle h = list[i].routine;
        list[i] = list.back();
        list.pop_back();
        // Stopped only after the entry is gone, so the list is already consistent by then.
        if (stop) StopRoutine(h);
        return;
    }
}

GeneralAttackFromPlayer::HitStamp* GeneralAttackFromPlayer::FindStamp(engine::ObjectId enemy) {
    for (HitStamp& s : lastDamageTime)
        if (s.enemy == enemy) return &s;
    return nullptr;
}

// Reads the stamps that ApplyDamage leaves, so only hits that went through count, and only those
// of this hitbox.
bool GeneralAttackFromPlayer::WasHitWithin(const engine::GameObject* enemy, float seconds) const {
    if (!enemy) return false;
    for (const HitStamp& s : lastDamageTime)
        if (s.enemy == enemy->Id()) return engine::Time::time() - s.time < seconds;
    return false;
}

void GeneralAttackFromPlayer::ApplyDamage(engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    engine::GameObject* go = other->gameObject();
    const float now = engine::Time::time();
    HitStamp* stamp = FindStamp(go->Id());
    if (stamp && now - stamp->time < kHitCooldown) return;

    IDamageable* enemy = go->GetComponent<IDamageable>();
    engine::Rigidbody2D* body = other->attachedRigidbody();
    if (!enemy || !body || enemy->IsInterruptionResisted() || !go->activeInHierarchy()) return;

    float damage = CalculateDamage();
    const bool isCrit = DetermineCrit();
    damage = ApplyCritFactor(Stats(), damage, isCrit);
    // The skills' hitboxes (summons, attachments, the beam) name themselves, so a check can tell who hit;
    // the line is made before the hit, which may end the enemy.
    // The skills' channel (SkillLogEnabled, in game/skills above this folder).
    if (engine::log::Enabled(engine::log::Channel::Skills))
        engine::log::Info(gameObject()->name() + " hits " + go->name() + " for " + std::to_string(damage) +
                          (isCrit ? " (critical)" : ""));
    enemy->TakeDamage({damage, attackElement, isCrit, shouldKnockBack});
    if (shouldKnockBack) ApplyKnockBack(other, body);

    // The enemy's death may have recycled things; look the stamp up again.
    if ((stamp = FindStamp(go->Id()))) stamp->time = now;
    else lastDamageTime.push_back({go->Id(), now});
}

engine::Routine GeneralAttackFromPlayer::ApplyContinuousDamage(engine::Collider2D* other) {
    // Handles are held across the waits because the enemy may be destroyed between two ticks. The
    // id is kept apart, since it is still needed for the removal when the handles read as none.
    engine::Ref<engine::GameObject> enemy = other->gameObject();
    engine::Ref<engine::Collider2D> collider = other;
    const engine::ObjectId id = other->gameObject()->Id();
    while (enemy && enemy->activeInHierarchy() && collider) {
        ApplyDamage(collider.Get());
        co_await engine::WaitSeconds(kContinuousInterval);
    }
    // Passes false because the routine is ending by itself here and needs no stopping.
    RemoveContinuous(id, false);
}

namespace {
AttackerStats AttackerStatsOf(const PlayerBaseStats& stats) {
    return {stats.baseAttack, stats.maxHealth, stats.damageResistanceRate, stats.critRate, stats.critDamage};
}
}  // namespace

float GeneralAttackFromPlayer::StatDamage(const PlayerBaseStats& stats, DamageMultiplierType type, float multiplier) {
    return DamageRules::StatDamage(AttackerStatsOf(stats), type, multiplier);
}

bool GeneralAttackFromPlayer::RollCrit(const PlayerBaseStats& stats) {
    return DamageRules::RollCrit(AttackerStatsOf(stats));
}

float GeneralAttackFromPlayer::ApplyCritFactor(const PlayerBaseStats& stats, float damage, bool isCrit) {
    return DamageRules::ApplyCritFactor(AttackerStatsOf(stats), damage, isCrit);
}

float GeneralAttackFromPlayer::CalculateDamage() { return StatDamage(Stats(), damageMultiplierType, damageMultiplier); }

bool GeneralAttackFromPlayer::DetermineCrit() { return RollCrit(Stats()); }

float GeneralAttackFromPlayer::MassFactor(float mass) { return DamageRules::MassFactor(mass); }

void GeneralAttackFromPlayer::PushAway(engine::Transform& enemy, engine::Vec2 origin, float distance, float duration) {
    engine::Vec3 from = enemy.position();
    engine::Vec2 direction = (from.xy() - origin).Normalized();
    engine::Vec2 to = from.xy() + direction * distance;
    // The end point is fixed when the push starts, so later steps of the player do not bend it.
    // The z it aims for is 0, whatever the enemy's was.
    engine::Tweens::Move(enemy, {to.x, to.y, 0.f}, duration).SetEase(engine::Ease::OutQuad);
}

void GeneralAttackFromPlayer::ApplyKnockBack(engine::Collider2D* other, engine::Rigidbody2D* enemyBody) {
    // Without a player there is nothing to push away from.
    PlayerMovementController* player = playerMovement.Get();
    // Start may have found no character, so the search is repeated here and its result kept for
    // the next hit.
    if (!player) player = (playerMovement = FindPlayer()).Get();
    if (!player || !other || !enemyBody) return;
    PushAway(other->gameObject()->transform(), player->transform().position().xy(),
             CalculateKnockBackDistance(enemyBody->mass()), knockBackDuration);
}

// Registered by name in DeclareOperations. Switching off runs OnDisable, which drops the
// continuous entries.
void GeneralAttackFromPlayer::DeactivateSelf() { gameObject()->SetActive(false); }

}  // namespace game
