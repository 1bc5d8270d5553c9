/*
 * Runs a shrine with two services, healing from a finite pool and toggling the resonance. The
 * keys, polled in Update, and the on-screen buttons, received through subscriptions, pass the same
 * three checks: player in range, player alive, and the service available. Healing changes this
 * shrine's own pool and then its fill, hints and stand sprite. Resonance is written to the stats
 * object instead, so it outlasts the player's visit and is seen by other shrines using the same
 * stats.
 */
#include "game/interactables/velkstone_behaviour.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/audio/sfx_player.hpp"
#include "game/elements/element_colors.hpp"
#include "game/interactables/interaction_checks.hpp"
#include "game/interactables/resonate_hint_behaviour.hpp"
#include "game/player/input/mobile_button_manager.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"

namespace game {

PlayerBaseStats& VelkstoneBehaviour::Stats() const { return StatsOr(PBS); }

// ---------------------------------------------------------------- engine steps

void VelkstoneBehaviour::Start() {
    // The pool is filled first because both the energy fill and the heal hint are worked out from
    // it.
    currentHealPointLeft = maxHealPoint;
    UpdateEnergyFill();
    UpdateHint();
    auto* found = engine::world().FindObjectOfType<PlayerMovementController>();
    player = found;
    if (!found) engine::log::Warning("Shrine " + gameObject()->name() + ": no player found; resonance shows no hint.");
    // The on-screen button marks are shown on every platform; the keyboard marks stay hidden.
    SetShown(windowsInteractF, false);
    SetShown(windowsInteractQ, false);
    SetShown(mobileInteractF, true);
    SetShown(mobileInteractQ, true);
    MobileButtonManager* buttons = MobileButtonManager::instance.Get();
    if (!buttons) {
        engine::log::Warning("Shrine " + gameObject()->name() + ": no on-screen buttons; only the keys work here.");
        return;
    }
    interactF_ = {buttons->OnInteractF, [this] { OnInteractF(); }};
    interactQ_ = {buttons->OnInteractQ, [this] { OnInteractQ(); }};
}

// Both callbacks capture this object, so they are dropped before it goes away.
void VelkstoneBehaviour::OnDestroy() {
    interactF_.Reset();
    interactQ_.Reset();
}

void VelkstoneBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!IsPlayer(other)) return;
    isPlayerInRange = true;
    UpdateHint();
}

void VelkstoneBehaviour::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsPlayer(other)) return;
    isPlayerInRange = false;
    UpdateHint();
}

void VelkstoneBehaviour::Update() {
    if (!isPlayerInRange || !PlayerAlive()) return;
    if (CanHeal() && engine::Input::GetKeyDown(engine::Key::F)) PerformHealing();
    if (CanResonate() && engine::Input::GetKeyDown(engine::Key::Q)) ResonateToChangeTravellerElement(hestrelElement);
}

// ---------------------------------------------------------------- the buttons

void VelkstoneBehaviour::OnInteractF() {
    if (isPlayerInRange && PlayerAlive() && CanHeal()) PerformHealing();
}

void VelkstoneBehaviour::OnInteractQ() {
    if (isPlayerInRange && PlayerAlive() && CanResonate()) ResonateToChangeTravellerElement(hestrelElement);
}

// ---------------------------------------------------------------- rules

bool VelkstoneBehaviour::PlayerAlive() const {
    // A dead player is neither healed nor switched: the run is over for it.
    GameManager* gm = GameManager::instance.Get();
    // Without a GameManager the player counts as not alive, which turns off both healing and
    // resonance.
    return gm && !gm->isPlayerDead;
}

// The cast turns a negative index into a very large number, so one comparison accepts exactly 0
// and 1; -1 is refused.
bool VelkstoneBehaviour::CanResonate() const { return static_cast<unsigned>(Stats().selectedCharacterIndex) <= 1u; }

bool VelkstoneBehaviour::CanHeal() const {
    GameManager* gm = GameManager::instance.Get();
    // Full health is the base maximum plus the run's extra: with maxHealth 100 and extraHP 20, a
    // player at 110 can still be healed.
    return gm && currentHealPointLeft > 0 && gm->currentHP < Stats().maxHealth + gm->extraHP;
}

void VelkstoneBehaviour::UpdateEnergyFill() {
    // A pool of no size reads as empty rather than dividing by it.
    const float ratio = maxHealPoint > 0 ? currentHealPointLeft / maxHealPoint : 0.f;
    // The visible fill runs from 0.07 for an empty pool to 0.93 for a full one; 50 of 100 points
    // gives 0.07 + 0.43 = 0.5.
    if (auto* fill = energyFill.Get()) fill->SetFillAmount(0.07f + 0.86f * std::clamp(ratio, 0.f, 1.f));
}

// The heal hint follows the pool and not the player's health, so it also shows at full health,
// when CanHeal refuses. Nothing here runs per frame: the hints change on entering, on leaving and
// after a heal.
void VelkstoneBehaviour::UpdateHint() {
    SetShown(interactHint, isPlayerInRange && currentHealPointLeft > 0);
    SetShown(resonateHint, isPlayerInRange && CanResonate());
}

// Callers check CanHeal first; only the manager is checked again here. That check keeps the
// missing amount above zero, so a heal can only shrink the pool.
void VelkstoneBehaviour::PerformHealing() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    const float missing = Stats().maxHealth + gm->extraHP - gm->currentHP;
    // With 30 points missing and 20 left in the pool, the player gets 20. The subtraction below
    // then leaves exactly 0, which hides the heal hint and switches the stand to its off sprite.
    const float amount = std::min(currentHealPointLeft, missing);
    gm->HealPlayer(amount);
    currentHealPointLeft -= amount;
    UpdateEnergyFill();
    UpdateHint();
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(activeSound);
    if (auto* anim = pillarAnim.Get()) anim->Play("StatuePillar-Heal", 0.f);
    if (currentHealPointLeft <= 0) ReplaceSpriteToOFF();
}

void VelkstoneBehaviour::ReplaceSpriteToOFF() {
    if (auto* stand = bottomStandImage.Get()) stand->sprite = offStandImage;
}

engine::Color VelkstoneBehaviour::GetElementColor(ElementType element) const {
    return ElementColorOf(*this, element);
}

// A toggle on the shared hasResonated flag, not on the element. If another shrine has already set
// its element, the first use here returns the attacks to Physical, and only a second use applies
// this shrine's element. Element, colour and flag change together so that they always describe the
// same state; the hint is optional and does not affect them.
void VelkstoneBehaviour::ResonateToChangeTravellerElement(ElementType element) {
    if (SFXPlayer* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(activeSound);
    PlayerMovementController* p = player.Get();
    ResonateHintBehaviour* hint = p ? p->gameObject()->GetComponentInChildren<ResonateHintBehaviour>(true) : nullptr;
    if (!CanResonate()) return;
    PlayerBaseStats& s = Stats();
    if (s.hasResonated) {
        s.travellerCurrentElement = ElementType::Physical;
        s.travellerCurrentAttElementColor = engine::Color::White();
        if (hint) hint->SetResonateState(false, element);
        s.hasResonated = false;
    } else {
        s.travellerCurrentElement = element;
        s.travellerCurrentAttElementColor = GetElementColor(element);
        if (hint) hint->SetResonateState(true, element);
        s.hasResonated = true;
    }
}

}  // namespace game
