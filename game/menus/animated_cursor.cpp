#include "game/menus/animated_cursor.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

void AnimatedCursor::Awake() {
    // The kept cursor is switched off after its first frame, so a search of live objects would miss
    // it: the static handle remembers it whether shown or hidden.
    engine::ClaimKeepFirst(instance, this, true);
}

void AnimatedCursor::Start() { gameObject()->SetActive(false); }

}  // namespace game
