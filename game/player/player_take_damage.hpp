#pragma once
// The character's damage receiver. An enemy that touches the contact trigger hurts the player at once
// and then every second while the touch lasts (its attack taken at the touch), each hit playing the
// hit feedback and pushing every enemy within knockbackRadius away. It also grants the short
// invincibility that the level-up flow asks for: layer "InvinciblePlayer" and the invincible look
// until 0.6 s of game time after the latest request.
#include <optional>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/feedback/feedback_player.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class PlayerTakeDamage : public engine::ComponentT<PlayerTakeDamage> {
public:
    static constexpr float kInvincibleSeconds = 0.6f;
    static constexpr float kContactInterval = 1.f;

    struct ContactEntry {
        engine::ObjectId collider;
        engine::RoutineHandle routine;
    };

    engine::Ref<engine::Animator> anim;  // the run manager plays "Player_GetHit" and the death state on it
    float knockbackRadius = 3;
    float knockbackDistance = 2;
    float knockbackDuration = 0.5f;
    engine::RuntimeOnly<engine::Ref<engine::SpriteRenderer>> playerSprite;  // this object's, taken on the first frame
    std::optional<engine::SpriteMaterial> invincibleSpriteMaterial;  // the look while invincible
    std::optional<engine::SpriteMaterial> defaultSpriteMaterial;  // restored afterwards
    engine::Ref<engine::GameObject> playerObject;  // the second object whose layer is switched
    engine::Ref<engine::FeedbackPlayer> playerGetHitFeedback;
    engine::RuntimeOnly<std::vector<ContactEntry>> damageCoroutines;  // one per touching enemy collider

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    // 0.6 s of invincibility from now; a newer request replaces a running one.
    void TriggerPlayerInvincibleProtect();
    engine::Routine InvincibleRoutine();
    engine::Routine ApplyDamageOverTime(float damage, engine::Collider2D* enemy);
    void KnockbackEnemies();

    bool isInvincible() const { return invincible_.Running(); }

private:
    void SetLayer(int layer);
    void ApplyMaterial(const engine::SpriteMaterial& m);
    ContactEntry* FindContact(engine::ObjectId collider);
    engine::RuntimeOnly<engine::RoutineHandle> invincible_;
    engine::RuntimeOnly<std::vector<engine::Collider2D*>> nearby_;
};

}  // namespace game
