#pragma once
// ... and the folder above that includes it back: the check must name the pair.
#include "game/player/character.hpp"
