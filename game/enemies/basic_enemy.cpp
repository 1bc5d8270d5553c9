#include "game/enemies/basic_enemy.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/enemies/enemy_pool_manager.hpp"
#include "game/names.hpp"
#include "game/pickups/drop_pool_manager.hpp"
#include "game/pickups/exp_gem.hpp"
#include "game/pickups/orvel_collectable.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/popups/damage_pop_up.hpp"
#include "game/player/i_player_run.hpp"
#include "game/services.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/image.hpp"
#include "game/elements/element_effect_spawner.hpp"
#include "game/combat/element_reaction.hpp"
#include "game/elements/swirl_effect_attack.hpp"
#include "game/elements/voltic_charged_chain_vfx.hpp"
#include "game/popups/element_interaction_pop_up.hpp"

namespace game {
namespace {

constexpr float kTargetSearchDelay = 0.5f;  // unscaled seconds
constexpr float kDropJitter = 0.5f;
constexpr const char* kDamageTextPool = names::kDamageTextPool;
// Parameter index not looked up yet (-1 means the animator has no such parameter).
constexpr int kNotLookedUp = -2;

void WarnOnce(bool& flag, const std::string& message) {
    if (flag) return;
    flag = true;
    engine::log::Warning(message);
}

}  // namespace

// One warning per world for each missing stage service: a stage without them would otherwise write one
// line per hit or per death. Kept by the world's game data, so a fresh world warns afresh.
struct BasicEnemy::ServiceWarnings {
    bool noDamageText = false;
    bool noDrops = false;
    bool noEnemyPool = false;
    // The drop kinds a manager could not hand out: asked once, warned once, skipped from then on.
    engine::ObjectId dropManagerSeen{};
    bool dropKindMissing[3] = {false, false, false};
};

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
    serviceWarnings_ = &Data().Keep<ServiceWarnings>();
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

engine::GameObject* BasicEnemy::PlayerCharacter() {
    // The run manager keeps the character it spawned; asking it costs nothing, unlike a search by tag.
    const IPlayerRun* run = IPlayerRun::Current();
    PlayerMovementController* character = run ? run->Character() : nullptr;
    return character ? character->gameObject() : nullptr;
}

engine::Routine BasicEnemy::LocateTargetRoutine() {
    co_await engine::WaitUnscaled(kTargetSearchDelay);
    if (engine::GameObject* player = PlayerCharacter()) target = player;
}

// ---------------------------------------------------------------------------------------------------
// Walking

void BasicEnemy::FixedUpdate() {
    TickPauses();
    const IPlayerRun* run = IPlayerRun::Current();
    const bool playerDead = run && run->IsPlayerDead();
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

void BasicEnemy::TakeDamage(const Hit& hit) {
    float damage = hit.damage;
    const ElementType damageType = hit.element;
    const bool isCrit = hit.isCrit, shouldKnockBack = hit.shouldKnockBack;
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
        if (shouldKnockBack) LongKnockbackRoutine();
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
        ShortKnockbackRoutine();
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
    // The body dies away in its death clip; its shadow and aura icons must not float on without it.
    if (engine::GameObject* shadow = shadowObject.Get()) shadow->SetActive(false);
    StopMergeDisplay();
    UpdateSingleElementIcons();
}

// A pause is a due time rather than a routine: hits come by the hundred a second in a full field, and
// a routine per hit would allocate its frame every time. Each pause still ends on its own, so where
// pauses overlap the first to end lets the enemy walk again, as separate timers would.
void BasicEnemy::StartPause(float seconds) {
    isKnockedBack = true;
    auto& ends = pauseEnds_;
    const float end = engine::Time::time() + seconds;
    if (pauseCount_.value < kMaxPauses) {
        ends[pauseCount_.value++] = end;
        return;
    }
    // More pauses at once than the enemy keeps: the one that would end last gives way.
    int latest = 0;
    for (int i = 1; i < kMaxPauses; ++i)
        if (ends[i] > ends[latest]) latest = i;
    if (end < ends[latest]) ends[latest] = end;
}

void BasicEnemy::ExpirePauses() {
    const float now = engine::Time::time();
    auto& ends = pauseEnds_;
    for (int i = 0; i < pauseCount_.value;) {
        if (ends[i] <= now) {
            isKnockedBack = false;
            ends[i] = ends[--pauseCount_.value];
        } else {
            ++i;
        }
    }
}

void BasicEnemy::ShortKnockbackRoutine() { StartPause(SHORT_KNOCKBACK_DURATION); }
void BasicEnemy::LongKnockbackRoutine() { StartPause(LONG_KNOCKBACK_DURATION); }

bool BasicEnemy::LogEnemies() {
    return engine::log::Enabled(engine::log::Channel::Enemies);
}

std::string BasicEnemy::LogName() const {
    return gameObject()->name() + "#" + std::to_string(gameObject()->Id().index);
}

void BasicEnemy::ShowDamagePopup(float damage, ElementType elementType, bool isImmune, bool isCrit) {
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools || !pools->HasPool(kDamageTextPool)) {
        WarnOnce(serviceWarnings_.value->noDamageText, "No \"DamageText\" pool in the stage; enemies show no damage numbers.");
        return;
    }
    engine::GameObject* text = pools->SpawnFromPool(kDamageTextPool, transform().position(), engine::Rotation{});
    DamagePopUp* popUp = text ? text->GetComponent<DamagePopUp>() : nullptr;
    if (!popUp) return;
    if (LogEnemies()) {
        const std::string shown = isImmune ? std::string("immune") : std::to_string(static_cast<int>(damage));
        engine::log::Info("Damage number " + shown + " (element " + std::to_string(static_cast<int>(elementType)) + ") on " +
                          LogName());
    }
    if (isImmune) popUp->SetImmune();
    else popUp->SetDamage(damage, elementType, isCrit);
}

// ===================================================================================================
// Element step: the aura, the reaction table, freezing and the lightning charge. A hit of any element
// but Physical and Null comes here before its damage is applied (Null is no element and has no icon).

namespace {

constexpr float kMergeSeconds = 0.4f;
constexpr float kChargeDelay = 0.04f;
constexpr float kChargeRest = 0.9f;
constexpr float kChargeBaseDamage = 15.f;
constexpr const char* kLabelPool = names::kInteractionTextPool;

// AURAFALL_LOG_REACTIONS=1 writes every reaction to the log (the end-to-end check reads it).
bool LogReactions() {
    return engine::log::Enabled(engine::log::Channel::Reactions);
}

std::string PointText(engine::Vec3 p) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.x, p.y);
    return buf;
}

std::vector<engine::Collider2D*>& ChargeQueryBuffer() {
    static std::vector<engine::Collider2D*> buffer = [] {
        std::vector<engine::Collider2D*> b;
        b.reserve(64);
        return b;
    }();
    return buffer;
}

}  // namespace

void BasicEnemy::HandleElementReaction() {
    const ElementType hit = newInputElement;
    if (!HasAuraStep(hit)) return;
    if (currentBaseElement == ElementType::Null) {
        if (!SticksAsAura(hit)) return;  // Terral and Zephal leave nothing on a bare enemy
        currentBaseElement = hit;
        newInputElement = ElementType::Null;
        UpdateSingleElementIcons();
        return;
    }
    if (currentBaseElement == hit) return;

    // The old aura and the incoming element slide together while the table decides.
    if (engine::GameObject* single = singleCurrentBaseElementIcon.Get()) single->SetActive(false);
    SetElementIcon(doubleElementIcon1.Get(), currentBaseElement);
    SetElementIcon(doubleElementIcon2.Get(), hit);
    if (engine::GameObject* icon = doubleElementIcon1.Get()) icon->SetActive(true);
    if (engine::GameObject* icon = doubleElementIcon2.Get()) icon->SetActive(true);
    StopMergeDisplay();
    InteractMergingAnimation();
    CheckAndExecuteElementReaction();
}

void BasicEnemy::UseReactionTable(const ReactionTable& table) {
    reactionTable = &table;
    swirlCooldown = table.Kind(ElementReaction::Swirl).cooldown;
    overloadCooldown = table.Kind(ElementReaction::Overloaded).cooldown;
    superconductCooldown = table.Kind(ElementReaction::Superconduct).cooldown;
    volticChargedCooldown = table.Kind(ElementReaction::VolticCharged).cooldown;
}

void BasicEnemy::CheckAndExecuteElementReaction() {
    const ElementType aura = currentBaseElement;
    // Only an enemy made without the content (a test's) has no table; its world keeps the built-in one.
    const ReactionOutcome outcome =
        LookUpReaction(aura, newInputElement, isImmunedToFrozen,
                       reactionTable ? *reactionTable : Data().Table<&ReactionTable::BuiltIn>());
    if (outcome.reaction == ElementReaction::None) return;

    const float now = engine::Time::time();
    float* lastTime = nullptr;
    float cooldown = 0;
    switch (outcome.reaction) {
        case ElementReaction::Swirl: lastTime = &lastSwirlTime, cooldown = swirlCooldown; break;
        case ElementReaction::Overloaded: lastTime = &lastOverloadTime, cooldown = overloadCooldown; break;
        case ElementReaction::Superconduct: lastTime = &lastSuperconductTime, cooldown = superconductCooldown; break;
        case ElementReaction::VolticCharged: lastTime = &lastVolticChargedTime, cooldown = volticChargedCooldown; break;
        default: break;
    }
    // A reaction still cooling down drops the incoming element: no label, aura and stamps unchanged.
    if (lastTime && now - *lastTime < cooldown) return;

    newInputElement = ElementType::Null;
    if (LogReactions())
        engine::log::Info(std::string("Reaction ") + ReactionName(outcome.reaction) + " on " + gameObject()->name() +
                          " (aura " + std::to_string(static_cast<int>(aura)) + ")");
    switch (outcome.reaction) {
        case ElementReaction::Frozen:
            ShowElementInteractionPopUp(outcome.reaction);
            StartRoutine(FrozenReaction());  // its first step makes the aura Glacil at once
            return;
        case ElementReaction::Melt:
            takeDamageMultiplier = outcome.damageFactor;
            ShowElementInteractionPopUp(outcome.reaction);
            if (isFrozen) DeFrozen();
            currentBaseElement = initialBaseElement;
            return;
        case ElementReaction::Vaporize:
            takeDamageMultiplier = outcome.damageFactor;
            ShowElementInteractionPopUp(outcome.reaction);
            currentBaseElement = initialBaseElement;
            return;
        case ElementReaction::Swirl: TriggerSwirlEffect(aura); break;
        case ElementReaction::Overloaded: TriggerOverloadEffect(); break;
        case ElementReaction::Superconduct: TriggerSuperconductEffect(); break;
        case ElementReaction::VolticCharged: TriggerVolticChargedReaction(); break;
        case ElementReaction::None: return;
    }
    ShowElementInteractionPopUp(outcome.reaction);
    *lastTime = engine::Time::time();
    currentBaseElement = initialBaseElement;
}

void BasicEnemy::ShowElementInteractionPopUp(ElementReaction reaction) {
    engine::GameObject* go = SpawnElementEffect(kLabelPool, transform().position());
    ElementInteractionPopUp* label = go ? go->GetComponent<ElementInteractionPopUp>() : nullptr;
    if (label) label->ShowReaction(reaction);
}

engine::Routine BasicEnemy::FrozenReaction() {
    isFrozen = true;
    if (engine::GameObject* sprite = enemySpriteObject.Get())
        if (auto* renderer = sprite->GetComponent<engine::SpriteRenderer>()) renderer->color = frozenColor;
    cannotMove = true;
    if (engine::Rigidbody2D* body = rb.Get()) {
        body->SetVelocity({});
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    gameObject()->SetLayer(engine::world().NameToLayer(ATT_FROM_PLAYER_LAYER));
    if (engine::Animator* a = anim.Get()) a->SetEnabled(false);  // stops in its current pose
    currentBaseElement = ElementType::Glacil;
    RefreshAuraIconsAfterMerge();

    const unsigned thawsBefore = thawCount_;
    co_await engine::WaitSeconds(FROZEN_DURATION);
    // A melt, or an earlier freeze ending, thawed the enemy meanwhile: this freeze is over already.
    if (thawCount_ != thawsBefore) co_return;
    DeFrozen();
}

void BasicEnemy::DeFrozen() {
    isFrozen = false;
    ++thawCount_.value;  // every freeze still waiting now ends without thawing again
    if (engine::Animator* a = anim.Get()) a->SetEnabled(true);
    currentBaseElement = initialBaseElement;
    newInputElement = ElementType::Null;
    RefreshAuraIconsAfterMerge();
    // A dead enemy stays tinted, kinematic and out of the enemies' layer; its death clip runs now.
    if (currentHP <= 0.f) return;
    cannotMove = false;
    if (engine::GameObject* sprite = enemySpriteObject.Get())
        if (auto* renderer = sprite->GetComponent<engine::SpriteRenderer>()) renderer->color = engine::Color::White();
    gameObject()->SetLayer(engine::world().NameToLayer(ENEMY_LAYER));
    if (engine::Rigidbody2D* body = rb.Get()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void BasicEnemy::TriggerSwirlEffect(ElementType element) {
    engine::GameObject* go = SpawnElementEffect(names::kSwirlPool, transform().position());
    if (!go) return;
    if (auto* swirl = go->GetComponent<SwirlEffectAttack>()) {
        swirl->attackElement = element;
        if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) renderer->color = swirl->GetElementColor(element);
    }
}

void BasicEnemy::TriggerOverloadEffect() { SpawnElementEffect(names::kOverloadPool, transform().position()); }

void BasicEnemy::TriggerSuperconductEffect() { SpawnElementEffect(names::kSuperconductPool, transform().position()); }

void BasicEnemy::TriggerVolticChargedReaction() {
    if (canReceiveVolticCharge) StartRoutine(VolticChargedRoutine());
}

engine::Routine BasicEnemy::VolticChargedRoutine() {
    canReceiveVolticCharge = false;
    co_await engine::WaitSeconds(kChargeDelay);

    TakeDamage({kChargeBaseDamage + float(CurrentRunLevel() - 1), ElementType::Voltic, false, true});
    const engine::Vec3 here = transform().position();
    SpawnElementEffect(names::kHitFlashPool, here);

    // The first enemy in reach with an Undril aura that is not charging takes the next hop.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find()) {
        std::vector<engine::Collider2D*>& found = ChargeQueryBuffer();
        physics->OverlapCircle({here.x, here.y}, volticChargedSearchRadius, found);
        BasicEnemy* link = nullptr;
        for (engine::Collider2D* c : found) {
            BasicEnemy* other = c->gameObject()->GetComponent<BasicEnemy>();
            if (other && other->currentBaseElement == ElementType::Undril && other->canReceiveVolticCharge) {
                link = other;
                break;
            }
        }
        found.clear();
        if (link) {
            const engine::Vec3 there = link->transform().position();
            if (LogReactions())
                engine::log::Info("Charge hops from " + gameObject()->name() + " " + PointText(here) + " to " +
                                  link->gameObject()->name() + " " + PointText(there));
            if (engine::GameObject* line = SpawnElementEffect(names::kChainVfxPool, here))
                if (auto* chain = line->GetComponent<VolticChargedChainVFX>()) chain->Setup(here, there);
            SpawnElementEffect(names::kHitFlashPool, there);
            link->TriggerVolticChargedReaction();
        }
    }

    co_await engine::WaitSeconds(kChargeRest);
    canReceiveVolticCharge = true;
}

void BasicEnemy::SetElementIcon(engine::GameObject* icon, ElementType element) {
    if (!icon || !HasElementIcon(element)) return;
    const size_t index = static_cast<size_t>(element);
    if (index >= elementIcons.size()) return;
    if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = elementIcons[index];
}

void BasicEnemy::UpdateSingleElementIcons() {
    engine::GameObject* single = singleCurrentBaseElementIcon.Get();
    if (!canReceiveAttack) {
        // Dying (from the killing hit until back in the pool): no icon, whatever a thaw or the end of
        // a merge display asks for.
        if (single) single->SetActive(false);
        if (engine::GameObject* icon = doubleElementIcon1.Get()) icon->SetActive(false);
        if (engine::GameObject* icon = doubleElementIcon2.Get()) icon->SetActive(false);
        return;
    }
    if (single) single->SetActive(initialBaseElement != ElementType::Null || currentBaseElement != ElementType::Null);
    if (engine::GameObject* icon = doubleElementIcon1.Get()) icon->SetActive(false);
    if (engine::GameObject* icon = doubleElementIcon2.Get()) icon->SetActive(false);
    if (currentBaseElement != ElementType::Null) SetElementIcon(single, currentBaseElement);
    else if (initialBaseElement != ElementType::Null) SetElementIcon(single, initialBaseElement);
}

void BasicEnemy::RefreshAuraIconsAfterMerge() {
    // The freeze and the thaw come out of a reaction whose two icons are still sliding together; the
    // display's end shows the aura they left, so cutting the display short here would hide it at once.
    if (mergeTween1_.IsActive() || mergeTween2_.IsActive()) return;
    UpdateSingleElementIcons();
}

void BasicEnemy::StopMergeDisplay() {
    // A display restarted before its end would otherwise leave its tweens pulling the icons.
    mergeTween1_.Kill();
    mergeTween2_.Kill();
}

void BasicEnemy::InteractMergingAnimation() {
    // The two icons slide together over kMergeSeconds of game time; the end of the slide ends the
    // display. Tweens rather than a routine: a crowd merges on nearly every hit, and a tween record
    // is reused where a routine would be allocated.
    engine::GameObject* icon1 = doubleElementIcon1.Get();
    engine::GameObject* icon2 = doubleElementIcon2.Get();
    auto place = [](engine::GameObject* icon, engine::Vec2 p) {
        if (icon) icon->transform().SetLocalPosition({p.x, p.y, icon->transform().localPosition().z});
    };
    place(icon1, doubleElementIconInitialPosition1);
    place(icon2, doubleElementIconInitialPosition2);
    if (icon1) mergeTween1_ = engine::Tweens::LocalMove(icon1->transform(), {0, 0, icon1->transform().localPosition().z}, kMergeSeconds);
    if (icon2) mergeTween2_ = engine::Tweens::LocalMove(icon2->transform(), {0, 0, icon2->transform().localPosition().z}, kMergeSeconds);
    engine::TweenHandle& last = icon1 ? static_cast<engine::TweenHandle&>(mergeTween1_) : mergeTween2_;
    if (icon1 || icon2) last.OnComplete([this] { EndMergeDisplay(); });
    else EndMergeDisplay();
}

void BasicEnemy::EndMergeDisplay() {
    mergeTween1_.Kill();
    mergeTween2_.Kill();
    engine::GameObject* icon1 = doubleElementIcon1.Get();
    engine::GameObject* icon2 = doubleElementIcon2.Get();
    if (icon1) {
        icon1->SetActive(false);
        icon1->transform().SetLocalPosition({doubleElementIconInitialPosition1.x, doubleElementIconInitialPosition1.y,
                                             icon1->transform().localPosition().z});
    }
    if (icon2) {
        icon2->SetActive(false);
        icon2->transform().SetLocalPosition({doubleElementIconInitialPosition2.x, doubleElementIconInitialPosition2.y,
                                             icon2->transform().localPosition().z});
    }
    UpdateSingleElementIcons();
}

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
    if (engine::GameObject* player = PlayerCharacter()) target = player;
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
        WarnOnce(serviceWarnings_.value->noDrops, "No drop pool manager in the stage; slain enemies drop nothing.");
        return nullptr;
    }
    ServiceWarnings& seen = *serviceWarnings_.value;
    if (!(drops->Id() == seen.dropManagerSeen)) {
        seen.dropManagerSeen = drops->Id();
        seen.dropKindMissing[0] = seen.dropKindMissing[1] = seen.dropKindMissing[2] = false;
    }
    if (seen.dropKindMissing[kind]) return nullptr;
    const engine::Vec3 at = transform().position();
    const float jx = engine::Random::Range(-kDropJitter, kDropJitter);
    const float jy = engine::Random::Range(-kDropJitter, kDropJitter);
    engine::GameObject* drop = drops->GetFromPoolOrCreate(type, {at.x + jx, at.y + jy, at.z}, engine::Rotation{});
    // The manager has warned about the unknown drop; later deaths skip it quietly.
    if (!drop) seen.dropKindMissing[kind] = true;
    return drop;
}

void BasicEnemy::DropRewards() {
    if (engine::GameObject* gem = TakeDrop(0, names::kExpGemPool))
        if (ExpGem* exp = gem->GetComponent<ExpGem>()) exp->SetExpAndColor(CalculateExpDrop());
    if (engine::GameObject* coin = TakeDrop(1, names::kOrvelPool))
        if (OrvelCollectable* orvel = coin->GetComponent<OrvelCollectable>()) orvel->orvelToAdd = CalculateOrvelDrop();
    if (engine::Random::Value() < sMagnetDropProbability) TakeDrop(2, names::kSuperMagnetPool);
}

void BasicEnemy::OnEnemyDie() {
    DropRewards();

    engine::GameObject* go = gameObject();
    go->SetLayer(engine::world().NameToLayer(ENEMY_LAYER));
    if (engine::Rigidbody2D* body = rb.Get()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    cannotMove = false;
    isKnockedBack = false;
    pauseCount_ = 0;
    canReceiveAttack = true;
    canReceiveVolticCharge = true;
    if (engine::GameObject* shadow = shadowObject.Get()) shadow->SetActive(true);
    if (engine::GameObject* sprite = enemySpriteObject.Get())
        if (auto* renderer = sprite->GetComponent<engine::SpriteRenderer>()) renderer->color = engine::Color::White();
    if (engine::Animator* a = anim.Get()) a->SetEnabled(true);
    currentBaseElement = initialBaseElement;
    newInputElement = ElementType::Null;
    UpdateSingleElementIcons();
    // A push still running would drag the object, fielded again from the pool, back from the spawn ring.
    engine::Tweens::Kill(go);

    if (EnemyPoolManager* pools = EnemyPoolManager::instance.Get()) {
        // The pool that fielded the enemy filed its key on it; one that no pool fielded (placed by hand)
        // goes back under its name less "(Clone)", worked out once.
        if (poolKey_.empty()) poolKey_ = PoolKeyOf(go->name());
        pools->ReturnToPool(poolKey_, go);
    } else {
        WarnOnce(serviceWarnings_.value->noEnemyPool, "No enemy pool manager in the stage; slain enemies stay where they fell.");
    }
    AfterDeath();
}

}  // namespace game
