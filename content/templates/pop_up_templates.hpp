#pragma once
// The floating combat texts: each is a world-space canvas with a label and its component. The damage
// number and the reaction label are pool templates (their engine tag is their pool tag, "DamageText"
// and "EInteractionText"); the heal text is copied by the run manager for every heal.
#include "engine/core/world.hpp"

namespace content {

engine::GameObject* BuildDamagePopUpTemplate(engine::World& world);
engine::GameObject* BuildElementInteractionPopUpTemplate(engine::World& world);
engine::GameObject* BuildHealPopUpTemplate(engine::World& world);

}  // namespace content
