#include "game/enemies/basic_enemy.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pickups/exp_gem.hpp"
#include "game/pickups/orvel_collectable.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/popups/damage_pop_up.hpp"
#include "game/run/game_manager.hpp"

namespace game {
namespace {

constexpr float kTargetSearchDelay = 0.5f;  // unscaled seconds
constexpr float kDropJitter = 0.5f;
constexpr const char* kDamageTextPool = "DamageText";
// Parameter index not looked up yet (-1 means the animator has no such parameter).
constexpr int kNotLookedUp = -2;

// One warning per process for each missing stage service: a stage without them would otherwise write
// one line per hit or per death.
bool warnedNoDamageText = false;
bool warnedNoDrops = false;
// The drop kinds a manager could not hand out: asked once, warned once, skipped from then on.
engine::ObjectId dropManagerSeen{};
bool dropKindMissing[3] = {false, false, false};
bool warnedNoEnemyPool = false;

void WarnOnce(bool& flag, const std::string& message) {
    if (flag) return;
    flag = true;
    engine::log::Warning(message);
}

}  // namespace

void BasicEnemy::ResetMissingServiceWarnings() {
    warnedNoDamageText = warnedNoDrops = warnedNoEnemyPool = false;
    dropManagerSeen = {};
    dropKindMissing[0] = dropKindMissing[1] = dropKindMissing[2] = false;
}

void BasicEnemy::DeclareOperations(engine::Operations<BasicEnemy>& ops) {
    ops.Add<&BasicEnemy::OnEnemyDie>("OnEnemyDie");
}

// ---------------------------------------------------------------------------------------------------
// Life cycle

void BasicEnemy::Awake() {
    // The body and the sound source are taken at creation, not on the first frame: an area cast in the
    // frame the enemy was fielded reaches TakeDamage before its first frame.
    TakeComponents();
    moveSpeedParam_ = kNotLookedUp;
}

void BasicEnemy::TakeComponents() {
    if (!rb) rb = gameObject()->GetComponent<engine::Rigidbody2D>();
    if (!localAudioSource) localAudioSource = gameObject()->GetComponent<engine::AudioSource>();
}

void BasicEnemy::Start() {
    if (engine::Animator* a = anim.Get()) a->SetEnabled(true);
    TakeComponents();
    // A hit taken before this first frame already counted against the hit points that the take-out
    // filled; refilling here would undo it (or raise a dying enemy's hit points above zero).
    if (!hitBeforeFirstFrame_) currentHP = maxHP;
    firstFrameDone_ = true;
    takeDamageMultiplier = 1;
    physicalDmgResistance = 1;
    currentBaseElement = initialBaseElement;
    UpdateSingleElementIcons();
    if (engine::GameObject* icon = doubleElementIcon1.Get()) {
        engine::Vec3 p = icon->transform().localPosition();
        doubleElementIconInitialPosition1 = {p.x, p.y};
    }
    if (engine::GameObject* icon = doubleElementIcon2.Get()) {
        engine::Vec3 p = icon->transform().localPosition();
        doubleElementIconInitialPosition2 = {p.x, p.y};
    }
    StartRoutine(LocateTargetRoutine());
}

engine::Routine BasicEnemy::LocateTargetRoutine() {
    co_await engine::WaitUnscaled(kTargetSearchDelay);
    if (engine::GameObject* player = engine::world().FindWithTag(PLAYER_TAG)) target = player;
}

// ---------------------------------------------------------------------------------------------------
// Walking

void BasicEnemy::FixedUpdate() {
    const GameManager* gm = GameManager::instance.Get();
    const bool playerDead = gm && gm->isPlayerDead;
    if (cannotMove || playerDead || isKnockedBack) {
        if (playerDead)
            if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity({});
        return;
    }
    MoveTowardTarget();
    SpriteFlip();
}

void BasicEnemy::MoveTowardTarget() {
    engine::GameObject* goal = target.Get();
    if (!goal) return;
    const float step = moveSpeed * moveSpeedMultiplier * engine::Time::fixedDeltaTime();
    const engine::Vec3 own3 = transform().position();
    const engine::Vec3 to3 = goal->transform().position();
    const engine::Vec2 own{own3.x, own3.y}, to{to3.x, to3.y};
    const engine::Vec2 delta = to - own;
    const float distance = delta.Length();
    engine::Vec2 next = to;
    if (!(distance == 0.f || (step >= 0.f && distance <= step))) next = own + delta * (step / distance);
    if (engine::Rigidbody2D* body = rb.Get()) body->MovePosition(next);
    SyncMovementAnimationSpeedMultiplier();
}

void BasicEnemy::SyncMovementAnimationSpeedMultiplier() {
    const float v = moveSpeed * moveSpeedMultiplier / 3.f;
    if (std::fabs(v - animMoveSpeedMultiplier) <= 0.01f) return;
    animMoveSpeedMultiplier = v;
    engine::Animator* a = anim.Get();
    if (!a) return;
    if (moveSpeedParam_ == kNotLookedUp) moveSpeedParam_ = a->ParameterIndex(MoveSpeedMultiplierParam);
    if (moveSpeedParam_ >= 0) a->SetParameter(moveSpeedParam_, v);
}

void BasicEnemy::SpriteFlip() {
    engine::GameObject* goal = target.Get();
    engine::GameObject* sprite = enemySpriteObject.Get();
    if (!goal || !sprite) return;
    const float spriteX = sprite->transform().position().x;
    const float targetX = goal->transform().position().x;
    if (std::fabs(spriteX - targetX) <= 0.1f) return;
    // The art faces left at rotation 0.
    sprite->transform().SetRotation(engine::Rotation{0.f, spriteX <= targetX});
}

float BasicEnemy::Mass() const {
    const engine::Rigidbody2D* body = rb.Get();
    if (!body) body = gameObject() ? gameObject()->GetComponent<engine::Rigidbody2D>() : nullptr;
    return body ? body->mass() : 1.f;
}

// ---------------------------------------------------------------------------------------------------
// Damage

bool BasicEnemy::IsImmuneTo(ElementType elementType) const {
    for (ElementType e : immunedElements)
        if (e == elementType) return true;
    return false;
}

float BasicEnemy::RoundHalfToEven(float value) {
    if (!std::isfinite(value)) return value;
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.f;
    return std::fmod(lower, 2.f) == 0.f ? lower : lower + 1.f;
}

void BasicEnemy::TakeDamage(float damage, ElementType damageType, bool isCrit, bool shouldKnockBack) {
    if (!canReceiveAttack) return;
    if (!firstFrameDone_) hitBeforeFirstFrame_ = true;
    if (IsImmuneTo(damageType)) {
        ShowDamagePopup(0, damageType, true, false);
        return;
    }
    if (damageType != ElementType::Physical) {
        newInputElement = damageType;
        HandleElementReaction();
    }
    if (damage == 0.f) {
        if (shouldKnockBack) StartRoutine(LongKnockbackRoutine());
        return;
    }

    if (engine::Animator* a = anim.Get()) a->SetTrigger(GetHitTrigger);
    if (engine::AudioSource* source = localAudioSource.Get(); source && enemyGetHitSound) {
        const SFXPlayer* sfx = SFXPlayer::instance.Get();
        source->PlayOneShot(*enemyGetHitSound, sfx ? sfx->sfxVolume : 1.f);
    }

    if (damageType == ElementType::Physical) damage /= physicalDmgResistance;
    damage *= takeDamageMultiplier;
    damage = RoundHalfToEven(damage);
    currentHP -= damage;
    ShowDamagePopup(damage, damageType, false, isCrit);
    takeDamageMultiplier = 1;

    if (currentHP <= 0.f) {
        SetDeadState();
    } else if (shouldKnockBack) {
        StartRoutine(ShortKnockbackRoutine());
    }
}

void BasicEnemy::SetDeadState() {
    engine::GameObject* go = gameObject();
    go->SetLayer(engine::world().NameToLayer(ATT_FROM_PLAYER_LAYER));
    if (engine::Rigidbody2D* body = rb.Get()) {
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        body->SetVelocity({});
    }
    if (engine::Animator* a = anim.Get()) {
        // Death cannot be interrupted: a pending hit trigger would pull the animator out of the death
        // clip, its last event (OnEnemyDie) would never run and the pool would be one enemy short.
        a->ResetTrigger(GetHitTrigger);
        a->SetTrigger(IsDeadTrigger);
    }
    cannotMove = true;
    canReceiveAttack = false;
}

engine::Routine BasicEnemy::KnockbackRoutine(float seconds) {
    isKnockedBack = true;
    co_await engine::WaitSeconds(seconds);
    isKnockedBack = false;
}

engine::Routine BasicEnemy::ShortKnockbackRoutine() { return KnockbackRoutine(SHORT_KNOCKBACK_DURATION); }
engine::Routine BasicEnemy::LongKnockbackRoutine() { return KnockbackRoutine(LONG_KNOCKBACK_DURATION); }

void BasicEnemy::ShowDamagePopup(float damage, ElementType elementType, bool isImmune, bool isCrit) {
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools || !pools->HasPool(kDamageTextPool)) {
        WarnOnce(warnedNoDamageText, "No \"DamageText\" pool in the stage; enemies show no damage numbers.");
        return;
    }
    engine::GameObject* text = pools->SpawnFromPool(kDamageTextPool, transform().position(), engine::Rotation{});
    DamagePopUp* popUp = text ? text->GetComponent<DamagePopUp>() : nullptr;
    if (!popUp) return;
    if (isImmune) popUp->SetImmune();
    else popUp->SetDamage(damage, elementType, isCrit);
}

// ===================================================================================================
// Element step. The aura and the reaction table live here; until the reaction rules are wired, a hit
// of any element goes straight on to the damage step.

void BasicEnemy::HandleElementReaction() {}

void BasicEnemy::UpdateSingleElementIcons() {}

// ===================================================================================================
// Stats, taunts

void BasicEnemy::ApplyBuff(float buffCoefficient) {
    if (buffCoefficient != lastAppliedBuffCoefficient) {
        const float ratio = buffCoefficient / lastAppliedBuffCoefficient;
        maxHP *= ratio;
        attack *= ratio;
        moveSpeedMultiplier *= ratio;
        lastAppliedBuffCoefficient = buffCoefficient;
    }
    currentHP = maxHP;
    physicalDmgResistance = 1;
    if (engine::Animator* a = anim.Get()) a->SetFloat(MoveSpeedMultiplierParam, moveSpeedMultiplier * moveSpeed / 3.f);
    RemoveTaunt();
}

void BasicEnemy::SetTauntedBy(engine::GameObject* newTarget) {
    if (isTaunted) return;
    isTaunted = true;
    target = newTarget;
}

void BasicEnemy::RemoveTaunt() {
    if (!isTaunted) return;
    isTaunted = false;
    if (engine::GameObject* player = engine::world().FindWithTag(PLAYER_TAG)) target = player;
}

// ---------------------------------------------------------------------------------------------------
// Death

std::string BasicEnemy::PoolKeyOf(const std::string& objectName) {
    static constexpr std::string_view kClone = "(Clone)";
    std::string key = objectName;
    for (size_t at = key.find(kClone); at != std::string::npos; at = key.find(kClone, at)) key.erase(at, kClone.size());
    return key;
}

engine::GameObject* BasicEnemy::TakeDrop(int kind, const char* type) {
    DropPoolManager* drops = DropPoolManager::instance.Get();
    if (!drops) {
        WarnOnce(warnedNoDrops, "No drop pool manager in the stage; slain enemies drop nothing.");
        return nullptr;
    }
    if (!(drops->Id() == dropManagerSeen)) {
        dropManagerSeen = drops->Id();
        dropKindMissing[0] = dropKindMissing[1] = dropKindMissing[2] = false;
    }
    if (dropKindMissing[kind]) return nullptr;
    const engine::Vec3 at = transform().position();
    const float jx = engine::Random::Range(-kDropJitter, kDropJitter);
    const float jy = engine::Random::Range(-kDropJitter, kDropJitter);
    engine::GameObject* drop = drops->GetFromPoolOrCreate(type, {at.x + jx, at.y + jy, at.z}, engine::Rotation{});
    // The manager has warned about the unknown drop; later deaths skip it quietly.
    if (!drop) dropKindMissing[kind] = true;
    return drop;
}

void BasicEnemy::DropRewards() {
    if (engine::GameObject* gem = TakeDrop(0, "ExpGem"))
        if (ExpGem* exp = gem->GetComponent<ExpGem>()) exp->SetExpAndColor(CalculateExpDrop());
    if (engine::GameObject* coin = TakeDrop(1, "OrvelCollectable"))
        if (OrvelCollectable* orvel = coin->GetComponent<OrvelCollectable>()) orvel->orvelToAdd = CalculateOrvelDrop();
    if (engine::Random::Value() < sMagnetDropProbability) TakeDrop(2, "SMagnetCollectable");
}

void BasicEnemy::OnEnemyDie() {
    DropRewards();

    engine::GameObject* go = gameObject();
    go->SetLayer(engine::world().NameToLayer(ENEMY_LAYER));
    if (engine::Rigidbody2D* body = rb.Get()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    cannotMove = false;
    isKnockedBack = false;
    canReceiveAttack = true;
    canReceiveVolticCharge = true;
    if (engine::GameObject* sprite = enemySpriteObject.Get())
        if (auto* renderer = sprite->GetComponent<engine::SpriteRenderer>()) renderer->color = engine::Color::White();
    if (engine::Animator* a = anim.Get()) a->SetEnabled(true);
    currentBaseElement = initialBaseElement;
    newInputElement = ElementType::Null;
    UpdateSingleElementIcons();
    // A push still running would drag the object, fielded again from the pool, back from the spawn ring.
    engine::Tweens::Kill(go);

    if (EnemyPoolManager* pools = EnemyPoolManager::instance.Get()) {
        pools->ReturnToPool(PoolKeyOf(go->name()), go);
    } else {
        WarnOnce(warnedNoEnemyPool, "No enemy pool manager in the stage; slain enemies stay where they fell.");
    }
    AfterDeath();
}

}  // namespace game
