#pragma once
// The on-screen controls of both scenes, and the objects that serve them:
//   MobileButtonManager   the persistent interaction events (the first one built survives scene loads)
//   TouchControls         a screen canvas, switched off until a character switches it on:
//     MovementJoystick    bottom left: the movement stick's background area with its knob
//     AttackJoystick      bottom right: the aiming stick
//     DashButton          above the aiming stick
//     InteractF, InteractQ  beside the dash button
//   MobileInputManager    binds the F and Q buttons to the manager's events
//   AfterImagePool        the dash trail's pool, with its after-image template as an inactive child
// Call BuildTouchControls from every scene builder.
#include "engine/core/world.hpp"

namespace content {

void BuildTouchControls(engine::World& world);

}  // namespace content
