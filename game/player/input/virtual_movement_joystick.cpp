#include "game/player/input/virtual_movement_joystick.hpp"

// All of the stick's behaviour is shared with the aiming stick (virtual_joystick.cpp).
