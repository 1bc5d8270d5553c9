/*
 * Lets a trigger entry through by the other object's tag, then calls the bound operations in list
 * order.
 */
#include "engine/physics/trigger_events.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"

namespace engine {

void TriggerEvents::OnTriggerEnter2D(Collider2D* other) {
    if (!other || (!requiredTag.empty() && !other->gameObject()->CompareTag(requiredTag))) return;
    for (const OperationBinding& b : onEnter) b.Call();
}

}  // namespace engine
