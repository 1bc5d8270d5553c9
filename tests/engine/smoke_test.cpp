/*
 * Builds an empty world, runs one frame and destroys it.
 */
#include <gtest/gtest.h>
#include "engine/core/world.hpp"
TEST(Smoke, World) { engine::World w; w.Frame(0.016f); }
