#pragma once
// The component on every enemy of the stage. It walks toward its target in every physics step, is the
// one entry through which every player-side damage source hurts an enemy (TakeDamage), pauses its walk
// after hits that ask for knock-back, can be taunted by the player's decoy, dies, and at the end of
// its death animation drops its rewards, resets itself and goes back to its enemy pool.
//
// Enemy objects are made once by the enemy pools and reused for the whole stage. The pool raises an
// enemy's stats to the run's coefficient on every take-out (ApplyBuff), so stats never compound.
//
// Variants derive from it (ranged, shielded, the large fire slime): the first-frame set-up, the damage
// entry, the physics step and AfterDeath are virtual.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween_handle.hpp"
#include "game/combat/element_type.hpp"
#include "game/combat/i_contact_attacker.hpp"
#include "game/combat/i_damageable.hpp"
#include "game/names.hpp"

namespace game {

enum class ElementReaction : int;
struct ReactionTable;

class BasicEnemy : public engine::ComponentT<BasicEnemy>, public IDamageable, public IContactAttacker {
public:
    // ---- authored (copied with the template) and per-life state, in the order the enemy uses them
    engine::Ref<engine::GameObject> enemySpriteObject;  // turned to face the target; tinted when frozen
    engine::Ref<engine::GameObject> shadowObject;       // the ground shadow; goes with the body at death
    float moveSpeed = 2;                                // world units per second, before the multiplier
    engine::RuntimeOnly<engine::Ref<engine::Rigidbody2D>> rb;  // taken from its own object at creation
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> target;  // the player or a taunting decoy
    engine::Ref<engine::Animator> anim;
    engine::RuntimeOnly<engine::Ref<engine::AudioSource>> localAudioSource;  // taken at creation
    float moveSpeedMultiplier = 0;  // must be authored: 0 never moves
    float animMoveSpeedMultiplier = 1;
    bool cannotMove = false;  // frozen or dead
    float maxHP = 10;
    float currentHP = 10;
    float attack = 5;  // per contact tick, per arrow
    float lastAppliedBuffCoefficient = 1;
    int dropOrvel = 1;
    float dropExp = 1;
    bool isKnockedBack = false;
    bool canReceiveAttack = true;  // false from the killing hit until back in the pool
    std::vector<ElementType> immunedElements;
    ElementType initialBaseElement = ElementType::Null;

    // ---- element aura (the reaction rules fill these in the element step below)
    ElementType currentBaseElement = ElementType::Physical;
    ElementType newInputElement = ElementType::Null;
    engine::Ref<engine::GameObject> singleCurrentBaseElementIcon;
    engine::Ref<engine::GameObject> doubleElementIcon1, doubleElementIcon2;
    std::vector<engine::SpriteRef> elementIcons;  // one per ElementType value 0..7
    engine::Vec2 doubleElementIconInitialPosition1{}, doubleElementIconInitialPosition2{};
    engine::Color frozenColor{0.5f, 0.8f, 1.f, 1.f};
    float swirlCooldown = 1, lastSwirlTime = -1;
    float overloadCooldown = 1, lastOverloadTime = -1;
    float superconductCooldown = 1, lastSuperconductTime = -1;
    float volticChargedCooldown = 1, lastVolticChargedTime = -1;
    // Which pair reacts, by what factor, and the reactions' labels. Defaults to the built-in table (its
    // world's copy); the enemy templates point it at the loaded one (UseReactionTable), which the world's
    // game data keeps as long as every enemy.
    const ReactionTable* reactionTable = nullptr;
    bool canReceiveVolticCharge = true;
    float takeDamageMultiplier = 1;   // melt and vaporize set it for the current hit
    float physicalDmgResistance = 1;  // divisor of Physical damage; superconduct lowers it
    bool isFrozen = false;

    bool isInterruptionResisted = false;  // player hitboxes and slashes skip such an enemy
    bool isImmunedToFrozen = false;
    float sMagnetDropProbability = 0.006f;
    std::shared_ptr<engine::AudioClip> enemyGetHitSound;
    bool isTaunted = false;

    static constexpr float LONG_KNOCKBACK_DURATION = 0.6f;
    static constexpr float SHORT_KNOCKBACK_DURATION = 0.2f;
    static constexpr float FROZEN_DURATION = 2.f;
    static constexpr float volticChargedSearchRadius = 2.f;
    static constexpr const char* PLAYER_TAG = names::kPlayerTag;
    static constexpr const char* ATT_FROM_PLAYER_LAYER = names::kAttFromPlayerLayer;
    static constexpr const char* ENEMY_LAYER = names::kEnemyLayer;
    // Animator parameter names.
    static constexpr const char* MoveSpeedMultiplierParam = "MoveSpeedMultiplier";
    static constexpr const char* GetHitTrigger = "getHit";
    static constexpr const char* IsDeadTrigger = "isDead";

    static void DeclareOperations(engine::Operations<BasicEnemy>& ops);

    // ---- engine steps
    void Awake() override;
    // The first-frame set-up; overrides run this one first.
    void Start() override;
    void FixedUpdate() override;

    // ---- called by the player side, the reaction effects, zones and skills
    // The only damage entry. `damage` is raw (before this enemy's divisor and factor); `isCrit` only
    // changes the number; `shouldKnockBack` asks for the walking pause (the push is the attacker's).
    void TakeDamage(const Hit& hit) override;
    bool IsInterruptionResisted() const override { return isInterruptionResisted; }
    void SetPhysicalDivisor(float divisor) override { physicalDmgResistance = divisor; }
    float ContactAttack() const override { return attack; }
    // The enemy pool, on every take-out: stats to the coefficient (scaled by the ratio to the last one,
    // never compounding), hit points refilled, divisor reset, walk-animation speed sent, taunt dropped.
    void ApplyBuff(float buffCoefficient);
    // The decoy: the first decoy keeps the enemy; RemoveTaunt turns it back to the player.
    void SetTauntedBy(engine::GameObject* newTarget);
    void RemoveTaunt();
    bool IsTaunted() const { return isTaunted; }
    // The character the run manager spawned, which every enemy chases; null before there is one.
    static engine::GameObject* PlayerCharacter();
    bool IsImmuneTo(ElementType elementType) const;
    // The body's authored mass (the push distance shrinks with it); 1 without a body.
    float Mass() const;
    bool IsDead() const { return !canReceiveAttack; }

    // ---- called by the death animation's relay
    // Drops the rewards, resets the combat state, returns the enemy to its pool, then AfterDeath.
    void OnEnemyDie();
    float CalculateExpDrop() const { return dropExp; }
    int CalculateOrvelDrop() const { return dropOrvel; }

    // ---- shared with the variants
    void MoveTowardTarget();
    void SpriteFlip();
    void ShowDamagePopup(float damage, ElementType elementType, bool isImmune, bool isCrit);
    // Each call starts one walking pause (0.2 s, 0.6 s of game time); overlapping pauses each end on
    // their own, the first to end letting the enemy walk again.
    void ShortKnockbackRoutine();
    void LongKnockbackRoutine();
    // The element step of the damage entry: applies newInputElement to the aura and runs the reaction
    // table (it may set takeDamageMultiplier, freeze the enemy or spawn a reaction effect).
    void HandleElementReaction();
    void UpdateSingleElementIcons();
    // ---- the aura's reactions (called from the element step)
    // Looks the aura and newInputElement up in the reaction table; at most one reaction fires.
    void CheckAndExecuteElementReaction();
    // The floating label of one reaction: its text and colour come with the label, by reaction.
    void ShowElementInteractionPopUp(ElementReaction reaction);
    // Reacts by `table` from now on, and takes its cooldowns for the four kinds that have one.
    void UseReactionTable(const ReactionTable& table);
    // The freeze: still, tinted, kinematic, out of the enemies' layer, animator off, Glacil aura, for
    // FROZEN_DURATION of game time; DeFrozen thaws it (early by a melt) and cancels waiting freezes.
    engine::Routine FrozenReaction();
    void DeFrozen();
    void TriggerSwirlEffect(ElementType element);
    void TriggerOverloadEffect();
    void TriggerSuperconductEffect();
    // Starts this enemy's lightning charge unless one is running.
    void TriggerVolticChargedReaction();
    // The two-icon merge display, 0.4 s of game time; a new one replaces one in progress.
    void InteractMergingAnimation();
    // Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float RoundHalfToEven(float value);
    // The pool key of an object name: every "(Clone)" removed. Names a pool after a pre-placed enemy,
    // and the pool of an enemy that no pool fielded.
    static std::string PoolKeyOf(const std::string& objectName);
    // Set by the enemy pool each time it fields this enemy: the key the death gives it back under. Only
    // a different key is copied, so fielding an enemy again costs nothing.
    void SetPoolKey(std::string_view key) {
        if (std::string_view(poolKey_) != key) poolKey_.assign(key);
    }
    const std::string& poolKey() const { return poolKey_; }

    // Runs after the return to the pool. Empty here; the large slime and the shielded enemies prepare
    // their reuse in it.
    virtual void AfterDeath() {}

    // AURAFALL_LOG_ENEMIES=1: volleys, shield breaks and damage numbers go to the log, each with the
    // enemy's name and object index (the end-to-end checks read their order).
    static bool LogEnemies();
    std::string LogName() const;

protected:
    // Ends the walking pauses that are due; the physics steps of the variants call it first.
    void TickPauses() {
        if (pauseCount_.value > 0) ExpirePauses();
    }
    // The killing hit: out of the enemies' layer, kinematic, still, death clip, no more hits.
    void SetDeadState();

private:
    // The gem, the coin and sometimes the super magnet of a death, from the drop pools. A missing
    // manager or drop template is warned about once and that drop skipped; the death goes on.
    void DropRewards();
    engine::Routine LocateTargetRoutine();
    void StartPause(float seconds);
    void ExpirePauses();
    void SyncMovementAnimationSpeedMultiplier();
    void TakeComponents();
    // One drop of the kind (0 gem, 1 coin, 2 super magnet) within half a unit of the enemy, or null.
    engine::GameObject* TakeDrop(int kind, const char* type);

    static constexpr int kMaxPauses = 8;
    engine::RuntimeOnly<std::array<float, kMaxPauses>> pauseEnds_;  // due times, game seconds
    engine::RuntimeOnly<int> pauseCount_{0};
    engine::RuntimeOnly<std::string> poolKey_;  // see SetPoolKey
    engine::RuntimeOnly<int> moveSpeedParam_{-1};
    engine::RuntimeOnly<bool> firstFrameDone_{false};
    engine::RuntimeOnly<bool> hitBeforeFirstFrame_{false};
    // The world's warn-once flags about missing stage services (once a world, not once an enemy), taken at
    // creation so a death does not look them up.
    struct ServiceWarnings;
    engine::RuntimeOnly<ServiceWarnings*> serviceWarnings_{nullptr};

    // ---- element aura runtime state
    // The charge: damage after 0.04 s, a hop to one Undril aura within reach, ready again after 0.94 s.
    engine::Routine VolticChargedRoutine();
    void SetElementIcon(engine::GameObject* icon, ElementType element);
    // The aura icons, unless a merge display is running (its end shows them).
    void RefreshAuraIconsAfterMerge();
    void StopMergeDisplay();
    void EndMergeDisplay();
    engine::RuntimeOnly<engine::TweenHandle> mergeTween1_, mergeTween2_;
    // Counts thaws: a freeze routine that wakes after a thaw it did not cause leaves the enemy alone.
    engine::RuntimeOnly<unsigned> thawCount_{0u};
};

}  // namespace game
