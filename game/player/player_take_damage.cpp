/*
 * Turns enemy contact into repeated damage and runs the short invincibility. A tagged enemy
 * entering the trigger gets an entry in damageCoroutines and its own ApplyDamageOverTime routine,
 * which hits, plays feedback and knocks enemies back until the matching exit stops it. The
 * invincibility is a separate routine that switches layer and material and later restores them.
 */
#include "game/player/player_take_damage.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/combat/element_type.hpp"
#include "game/combat/i_contact_attacker.hpp"
#include "game/combat/i_damageable.hpp"
#include "game/names.hpp"
#include "game/player/i_player_run.hpp"

namespace game {

void PlayerTakeDamage::Start() {
    playerSprite = gameObject()->GetComponent<engine::SpriteRenderer>();
    damageCoroutines.reserve(16);
    nearby_.reserve(64);
}

PlayerTakeDamage::ContactEntry* PlayerTakeDamage::FindContact(engine::ObjectId collider) {
    for (ContactEntry& e : damageCoroutines)
        if (e.collider == collider) return &e;
    return nullptr;
}

void PlayerTakeDamage::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject() || !other->gameObject()->CompareTag(names::kEnemyTag)) return;
    IContactAttacker* enemy = other->gameObject()->GetComponent<IContactAttacker>();
    // A collider that already has an entry is ignored, so one touch cannot run two damage
    // routines.
    if (!enemy || FindContact(other->Id())) return;
    // The enemy's attack counts as it is at the touch.
    damageCoroutines.push_back({other->Id(), {}});
    engine::RoutineHandle h = StartRoutine(ApplyDamageOverTime(enemy->ContactAttack(), other));
    // The entry is found again by id instead of through a kept pointer, since the vector may
    // change while the routine starts.
    if (ContactEntry* e = FindContact(other->Id())) e->routine = h;
}

void PlayerTakeDamage::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || !other->gameObject() || !other->gameObject()->CompareTag(names::kEnemyTag)) return;
    std::vector<ContactEntry>& list = damageCoroutines;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!(list[i].collider == other->Id())) continue;
        engine::RoutineHandle h = list[i].routine;
        // The last entry fills the gap, which avoids shifting the rest; the order of contacts
        // carries no meaning.
        list[i] = list.back();
        list.pop_back();
        StopRoutine(h);
        return;
    }
}

engine::Routine PlayerTakeDamage::ApplyDamageOverTime(float damage, engine::Collider2D*) {
    // Has no end of its own: OnTriggerExit2D stops it through the stored handle. The wait comes
    // after the hit, so the first one lands without delay.
    while (true) {
        if (IPlayerRun* run = IPlayerRun::Current()) run->DamagePlayer(damage);
        if (engine::FeedbackPlayer* fb = playerGetHitFeedback.Get()) fb->PlayFeedbacks();
        KnockbackEnemies();
        co_await engine::WaitSeconds(kContactInterval);
    }
}

void PlayerTakeDamage::KnockbackEnemies() {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
    if (!physics) return;
    const engine::Vec3 self = transform().position();
    std::vector<engine::Collider2D*>& hits = nearby_;
    physics->OverlapCircle(self.xy(), knockbackRadius, hits);
    for (engine::Collider2D* c : hits) {
        engine::GameObject* go = c->gameObject();
        if (!go || !go->CompareTag(names::kEnemyTag)) continue;
        if (IDamageable* enemy = go->GetComponent<IDamageable>()) enemy->TakeDamage({0.f, ElementType::Physical, false, true});
        engine::Vec3 p = go->transform().position();
        engine::Vec3 d = p - self;
        float length = d.Length();
        // An enemy exactly on the player has no direction, so it gets zero and stays in place
        // instead of dividing by 0. Otherwise, with the player at (0, 0) and an enemy at (1.2,
        // 1.6), the length is 2, the direction (0.6, 0.8) and the target (2.4, 3.2).
        engine::Vec3 dir = length > 1e-5f ? d * (1.f / length) : engine::Vec3{};
        engine::Tweens::Move(go->transform(), {p.x + dir.x * knockbackDistance, p.y + dir.y * knockbackDistance, 0.f},
                             knockbackDuration)
            .SetEase(engine::Ease::OutQuad);
    }
}

void PlayerTakeDamage::TriggerPlayerInvincibleProtect() {
    // The old routine must stop first, or it would restore the normal layer in the middle of the
    // new protection. Requests at 0 s and 0.4 s thus end together at 1.0 s.
    StopRoutine(invincible_);
    if (gameObject()->activeInHierarchy()) invincible_ = StartRoutine(InvincibleRoutine());
}

void PlayerTakeDamage::SetLayer(int layer) {
    if (layer < 0) return;
    gameObject()->SetLayer(layer);
    if (auto* other = playerObject.Get()) other->SetLayer(layer);
}

void PlayerTakeDamage::ApplyMaterial(const engine::SpriteMaterial& m) {
    if (engine::SpriteRenderer* sr = playerSprite.Get()) sr->material = m;
}

engine::Routine PlayerTakeDamage::InvincibleRoutine() {
    // Covers a request that arrives before Start has fetched the sprite.
    if (!playerSprite) playerSprite = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (invincibleSpriteMaterial) ApplyMaterial(*invincibleSpriteMaterial);
    SetLayer(engine::world().NameToLayer(names::kInvinciblePlayerLayer));
    // Scaled time: a choice panel holding time at 0 does not use the protection up.
    co_await engine::WaitSeconds(kInvincibleSeconds);
    if (defaultSpriteMaterial) ApplyMaterial(*defaultSpriteMaterial);
    SetLayer(engine::world().NameToLayer(names::kPlayerLayer));
}

}  // namespace game
