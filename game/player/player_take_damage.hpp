#pragma once
// The character's damage receiver: its animator (the run manager plays the hit and death states on
// it) and the short invincibility that the level-up flow grants around a skill choice.
#include "engine/anim/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace game {

class PlayerTakeDamage : public engine::ComponentT<PlayerTakeDamage> {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> playerObject;  // the second object whose layer is switched

    // 0.6 s of invincibility from now; a newer request replaces a running one.
    void TriggerPlayerInvincibleProtect();

private:
    engine::Routine InvincibleRoutine();
    void SetLayer(const char* layerName);
    engine::RoutineHandle invincible_;
};

}  // namespace game
