#pragma once
// What the three drops share: a pickup is handed out with its trigger off and armed 0.1 s of game time
// later; when the character's magnet area (tagged "ExpMagnet") touches it, it flies to its target in
// 0.1 s, pays out on arrival and goes back to its drop pool, at most once per hand-out. Everything runs
// on scaled time, so pickups hang while a choice panel or the pause stops the clock.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/tween/tween_handle.hpp"

#include <vector>

namespace game {

class CollectablePickup : public engine::Component {
public:
    // Fetched from the pickup's own object at its first activation.
    engine::RuntimeOnly<engine::Ref<engine::Collider2D>> cd2D;
    // Where a pull flies to: the character (found through the run manager at each activation), or for
    // the super magnet the magnet area that touched it.
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> target;
    engine::RuntimeOnly<bool> hasInitialized;

    // Arms the trigger; called by name 0.1 s after each activation.
    void EnableCollider();
    // Flies to where the target stands now and collects on arrival. Does nothing without a target or
    // once the player is dead (nothing is picked up after death, nor does a pull in flight then pay); a
    // second pull while one is in flight is harmless (only one pays).
    void MoveToPlayer();

    void Start() override;
    void OnEnable() override;
    // Going back to the pool ends the pickup's own tweens: a pull still in flight would otherwise
    // drag and collect the pickup's next appearance.
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

protected:
    // The first activation's own set-up (after the trigger is switched off).
    virtual void FirstActivation() {}
    // Every later hand-out's own set-up.
    virtual void LaterActivation() {}
    // Gem and coin fly to the character; the super magnet takes the area that touched it instead.
    virtual bool FollowsCharacter() const { return true; }
    virtual void TouchedByMagnet(engine::GameObject* /*area*/) {}
    // Pays out and gives the pickup back to its pool.
    virtual void Collect() = 0;

    void FindCharacter();
    // A tween that belongs to this hand-out only (ended when the pickup is switched off).
    void Own(engine::TweenHandle tween);

private:
    static bool PlayerIsDead();
    void Arm();
    void Arrive();
    engine::RuntimeOnly<bool> collected_;  // paid out in this activation
    // By handle, not by a search over every running tween: a super magnet returns thousands at once.
    engine::RuntimeOnly<std::vector<engine::TweenHandle>> tweens_;
};

}  // namespace game
