#include "game/pickups/collectable_pickup.hpp"

#include "engine/core/log.hpp"
#include "engine/core/log_channels.hpp"
#include "engine/tween/tweens.hpp"
#include "game/names.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/player/i_player_run.hpp"

namespace game {
namespace {
constexpr float kArmDelay = 0.1f;
constexpr float kPullSeconds = 0.1f;
}  // namespace

void CollectablePickup::Start() {
    if (hasInitialized) return;
    cd2D = gameObject()->GetComponent<engine::Collider2D>();
    if (auto* c = cd2D.Get()) c->SetEnabled(false);
    FirstActivation();
    if (FollowsCharacter()) FindCharacter();
    Invoke("EnableCollider", kArmDelay);
    hasInitialized = true;
}

void CollectablePickup::OnEnable() {
    // Cleared before the early return, so the first activation starts uncollected too.
    collected_ = false;
    if (!hasInitialized) return;  // the first activation is set up on the first frame
    if (auto* c = cd2D.Get()) c->SetEnabled(false);
    LaterActivation();
    if (FollowsCharacter()) FindCharacter();
    Invoke("EnableCollider", kArmDelay);
}

void CollectablePickup::OnDisable() {
    // A tween left running could still move the pickup or call Arrive after it was switched off.
    for (engine::TweenHandle& t : tweens_) t.Kill(false);
    tweens_.clear();
}

void CollectablePickup::Own(engine::TweenHandle tween) {
    std::erase_if(tweens_, [](const engine::TweenHandle& t) { return !t.IsActive(); });
    tweens_.push_back(tween);
}

void CollectablePickup::FindCharacter() {
    // The run manager knows the spawned character: no search per pickup.
    const IPlayerRun* run = IPlayerRun::Current();
    PlayerMovementController* pmc = run ? run->Character() : nullptr;
    target = pmc ? pmc->gameObject() : nullptr;
}

void CollectablePickup::EnableCollider() {
    if (auto* c = cd2D.Get()) c->SetEnabled(true);
}

bool CollectablePickup::PlayerIsDead() {
    const IPlayerRun* run = IPlayerRun::Current();
    return run && run->IsPlayerDead();
}

void CollectablePickup::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(names::kExpMagnetTag)) return;
    if (PlayerIsDead()) return;
    TouchedByMagnet(other->gameObject());
    MoveToPlayer();
}

void CollectablePickup::MoveToPlayer() {
    engine::GameObject* to = target.Get();
    if (!to || PlayerIsDead()) return;
    // In flight the pickup needs its trigger no more.
    if (auto* c = cd2D.Get()) c->SetEnabled(false);
    engine::Ref<engine::GameObject> self = gameObject();
    Own(engine::Tweens::Move(transform(), to->transform().position(), kPullSeconds)
            .SetEase(engine::Ease::InCubic)
            .OnComplete([this, self] {
                if (self) Arrive();
            }));
}

void CollectablePickup::Arrive() {
    // The run is settled at death: what arrives afterwards would count on the display but never be
    // banked, so it stays where it is.
    if (collected_ || !target || PlayerIsDead()) return;
    collected_ = true;
    // The level-up channel (SkillSelectionPanel::LogLevelUp, in game/skills above this folder).
    if (engine::log::Enabled(engine::log::Channel::LevelUp)) engine::log::Info("Collected " + gameObject()->name());
    Collect();
}

}  // namespace game
