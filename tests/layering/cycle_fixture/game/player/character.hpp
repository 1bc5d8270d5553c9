#pragma once
// A folder that includes one above it: the check must name this include.
#include "game/run/run.hpp"
