#pragma once
// Small checks the lobby and stage interactables share: whether a trigger contact is the player, and
// showing or hiding an optional hint object (an unset one is passed over).
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/names.hpp"

namespace game {

inline bool IsPlayer(engine::Collider2D* other) { return other && other->gameObject()->CompareTag(names::kPlayerTag); }

inline void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.Get()) g->SetActive(shown);
}

}  // namespace game
