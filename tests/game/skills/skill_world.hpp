#pragma once
// A bare headless world with the game's modules and layers (no scene content) for the skill families'
// tests: objects made with world().CreateObject are live at once, and time moves in fixed frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/progress/player_base_stats.hpp"
#include "harness/harness.hpp"

namespace skill_test {

class SkillWorld : public ::testing::Test {
protected:
    SkillWorld() {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = [](engine::World& w) { content::InstallModules(w, true); }});
    }
    ~SkillWorld() override {
        h.reset();
    }
    engine::World& w() { return h->world(); }
    engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) { return w().CreateObject(name, parent); }

    // An angle in [0, 360).
    static float Wrapped(float degrees) {
        float a = std::fmod(degrees, 360.f);
        return a < 0 ? a + 360.f : a;
    }
    // The distance between two angles the short way round.
    static float AngleGap(float a, float b) {
        float d = Wrapped(a - b);
        return d > 180.f ? 360.f - d : d;
    }

    std::unique_ptr<test::Harness> h;
};

}  // namespace skill_test
